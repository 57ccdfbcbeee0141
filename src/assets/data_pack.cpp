// Reading the data pack: the magic, the lazily read directory and the extraction of stored
// and block-compressed entries.
#include "assets/data_pack.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "assets/brieflz.h"
#include "platform/system.h"

namespace {

uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint64_t Read64(const uint8_t* p) {
    return static_cast<uint64_t>(Read32(p)) | static_cast<uint64_t>(Read32(p + 4)) << 32;
}

// Reads exactly size bytes at offset; false when the pack ends first or the read fails.
bool ReadAt(const DataPack& pack, uint64_t offset, void* out, size_t size) {
    if (offset > pack.Size || size > pack.Size - offset) return false;
    if (size == 0) return true;
    if (pack.Memory != nullptr) {
        std::memcpy(out, pack.Memory + offset, size);
        return true;
    }
    return platform::ReadFileAt(pack.Fd, out, size, offset);
}

bool CheckMagic(DataPack& pack) {
    uint8_t magic[4];
    if (!ReadAt(pack, 0, magic, 4)) return false;
    if (std::memcmp(magic, kDataPackMagicV1, 4) == 0) {
        pack.Version = 1;
    } else if (std::memcmp(magic, kDataPackMagicV2, 4) == 0) {
        pack.Version = 2;
    } else {
        return false;
    }
    return true;
}

void ReadDirectory(DataPack& pack) {
    pack.DirectoryRead = true;
    pack.Entries.clear();
    const size_t headerSize = pack.Version == 1 ? kDataPackHeaderV1 : kDataPackHeaderV2;
    uint64_t offset = 4;
    uint8_t header[kDataPackHeaderV1];
    while (ReadAt(pack, offset, header, headerSize)) {
        // No pack of ours comes near this many entries: a directory that goes on is
        // damaged (a file of zeros reads as an endless row of empty entries), and is
        // refused whole rather than read for minutes.
        if (pack.Entries.size() == kDataPackMaxEntries) {
            pack.Entries.clear();
            pack.Entries.shrink_to_fit();
            pack.DirectoryDamaged = true;
            return;
        }
        DataPackEntry entry;
        entry.UnpackedLength = Read64(header);
        entry.StoredLength = Read64(header + 8);
        // Version 1 keeps the name length in a 32-bit field; only its low half counts.
        const auto nameLength = static_cast<int16_t>(header[16] | header[17] << 8);
        // A negative name length cannot be a header: the directory ends there.
        if (nameLength < 0) break;
        entry.Name.resize(static_cast<size_t>(nameLength));
        const uint64_t nameOffset = offset + headerSize;
        if (!ReadAt(pack, nameOffset, entry.Name.data(), entry.Name.size())) break;
        entry.DataOffset = nameOffset + entry.Name.size();
        const uint64_t left = pack.Size - entry.DataOffset;
        const bool dataFits = entry.StoredLength <= left;
        pack.Entries.push_back(std::move(entry));
        // An entry whose data runs past the end is kept (extracting it fails as truncated),
        // but nothing can follow it.
        if (!dataFits) break;
        offset = pack.Entries.back().DataOffset + pack.Entries.back().StoredLength;
    }
}

bool Fail(DataPack& pack, DataPackError error) {
    pack.LastError = error;
    return false;
}

// Decodes a "1zlb" stream of stored bytes into out, which holds the entry's unpacked length.
bool DecodeStream(DataPack& pack, const uint8_t* in, size_t inSize, uint8_t* out,
                  uint64_t unpacked) {
    if (inSize < 4 || std::memcmp(in, kDataPackStreamMagic, 4) != 0) {
        return Fail(pack, DataPackError::BadStreamMagic);
    }
    if (inSize < kDataPackStreamHeader) return Fail(pack, DataPackError::Truncated);
    const uint64_t total = Read64(in + 8);
    const uint64_t blockLength = Read64(in + 16);
    if (total != unpacked) return Fail(pack, DataPackError::LengthMismatch);
    // A block length of zero would never finish.
    if (total > 0 && blockLength == 0) return Fail(pack, DataPackError::CorruptBlock);

    size_t pos = kDataPackStreamHeader;
    uint64_t done = 0;
    while (done < total) {
        const uint64_t length = std::min(blockLength, total - done);
        size_t used = 0;
        if (BlzDecodeBlock(in + pos, inSize - pos, out + done, length, &used) != length) {
            return Fail(pack, DataPackError::CorruptBlock);
        }
        pos += used;
        done += length;
    }
    return true;
}

}  // namespace

const char* DataPackErrorText(DataPackError error) {
    switch (error) {
        case DataPackError::None:
            return "no error";
        case DataPackError::CannotOpen:
            return "cannot open the file";
        case DataPackError::NotAPack:
            return "not a data pack (wrong magic)";
        case DataPackError::NoSuchEntry:
            return "no entry of that name";
        case DataPackError::TooLarge:
            return "entry larger than the buffer";
        case DataPackError::Truncated:
            return "stored data shorter than announced";
        case DataPackError::BadStreamMagic:
            return "compressed entry with a wrong magic";
        case DataPackError::LengthMismatch:
            return "decoded length differs from the entry's";
        case DataPackError::CorruptBlock:
            return "corrupt compressed block";
        case DataPackError::OutOfMemory:
            return "out of memory";
        case DataPackError::ReadFailed:
            return "read error";
        case DataPackError::DamagedDirectory:
            return "damaged directory (too many entries)";
    }
    return "unknown error";
}

bool DataPackOpen(DataPack& pack, const std::string& path) {
    DataPackClose(pack);
    // A named pipe or a device under the pack's name is refused without waiting on it.
    const int fd = platform::OpenRegularFile(path);
    if (fd < 0) return Fail(pack, DataPackError::CannotOpen);
    const int64_t size = platform::OpenFileSize(fd);
    if (size < 0) {
        platform::CloseFile(fd);
        return Fail(pack, DataPackError::CannotOpen);
    }
    pack.Fd = fd;
    pack.Size = static_cast<uint64_t>(size);
    if (!CheckMagic(pack)) {
        DataPackClose(pack);
        return Fail(pack, DataPackError::NotAPack);
    }
    return true;
}

bool DataPackOpenMemory(DataPack& pack, const void* data, size_t size) {
    DataPackClose(pack);
    if (data == nullptr && size > 0) return Fail(pack, DataPackError::CannotOpen);
    static const uint8_t kNothing = 0;
    pack.Memory = data != nullptr ? static_cast<const uint8_t*>(data) : &kNothing;
    pack.Size = size;
    if (!CheckMagic(pack)) {
        DataPackClose(pack);
        return Fail(pack, DataPackError::NotAPack);
    }
    return true;
}

DataPack::~DataPack() {
    DataPackClose(*this);
}

void DataPackClose(DataPack& pack) {
    if (pack.Fd >= 0) platform::CloseFile(pack.Fd);
    pack.Version = 0;
    pack.Fd = -1;
    pack.Memory = nullptr;
    pack.Size = 0;
    pack.DirectoryRead = false;
    pack.DirectoryDamaged = false;
    pack.Entries.clear();
    pack.LastError = DataPackError::None;
}

const std::vector<DataPackEntry>& DataPackEntries(DataPack& pack) {
    if (pack.Version != 0 && !pack.DirectoryRead) ReadDirectory(pack);
    return pack.Entries;
}

int64_t DataPackExtract(DataPack& pack, void* buffer, size_t capacity, std::string_view name) {
    pack.LastError = DataPackError::None;
    if (pack.Version == 0) {
        Fail(pack, DataPackError::CannotOpen);
        return -1;
    }
    for (const DataPackEntry& entry : DataPackEntries(pack)) {
        if (entry.Name == name) return DataPackExtractEntry(pack, entry, buffer, capacity);
    }
    Fail(pack,
         pack.DirectoryDamaged ? DataPackError::DamagedDirectory : DataPackError::NoSuchEntry);
    return -1;
}

int64_t DataPackExtractEntry(DataPack& pack, const DataPackEntry& entry, void* buffer,
                             size_t capacity) {
    pack.LastError = DataPackError::None;
    if (pack.Version == 0) {
        Fail(pack, DataPackError::CannotOpen);
        return -1;
    }
    if (entry.UnpackedLength > capacity || entry.UnpackedLength > INT64_MAX) {
        Fail(pack, DataPackError::TooLarge);
        return -1;
    }
    if (entry.DataOffset > pack.Size || entry.StoredLength > pack.Size - entry.DataOffset) {
        Fail(pack, DataPackError::Truncated);
        return -1;
    }
    const auto unpacked = static_cast<size_t>(entry.UnpackedLength);
    if (entry.IsStored()) {
        if (!ReadAt(pack, entry.DataOffset, buffer, unpacked)) {
            Fail(pack, DataPackError::ReadFailed);
            return -1;
        }
        return static_cast<int64_t>(unpacked);
    }
    // The stored length is bounded by the file's size (checked above), so this allocation
    // is never larger than the pack itself.
    const auto storedLength = static_cast<size_t>(entry.StoredLength);
    std::unique_ptr<uint8_t[]> stored(new (std::nothrow) uint8_t[storedLength + 1]);
    if (!stored) {
        Fail(pack, DataPackError::OutOfMemory);
        return -1;
    }
    if (!ReadAt(pack, entry.DataOffset, stored.get(), storedLength)) {
        Fail(pack, DataPackError::ReadFailed);
        return -1;
    }
    if (!DecodeStream(pack, stored.get(), storedLength, static_cast<uint8_t*>(buffer),
                      entry.UnpackedLength)) {
        return -1;
    }
    return static_cast<int64_t>(unpacked);
}
