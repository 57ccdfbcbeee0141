// The data pack ("Tandrel.data"): reading entries by name out of the game's own pack file.
//
// Use:
//   DataPack pack;
//   if (!DataPackOpen(pack, path)) ...                        // missing, unreadable, not a pack
//   int64_t n = DataPackExtract(pack, buffer, capacity, "logo.png");   // -1 on failure
//   DataPackClose(pack);
//
// File layout (little-endian): the magic "1zlp" or "2zlp", then entries back to back up to
// the end of the file. An entry is a header (unpacked length, stored length, both 64-bit;
// name length, signed 16-bit; version 1 keeps it in a 32-bit field and adds 4 unused bytes),
// the UTF-8 name and the stored data. Data whose stored length equals its unpacked length is
// the file itself; anything else is a "1zlb" stream of BriefLZ blocks:
//   "1zlb", 4 unused bytes, unpacked length L (64-bit), block length B (64-bit), then the
//   blocks back to back; block k decodes to min(B, L - k*B) bytes.
//
// The directory is read on the first lookup, up to the first header that is incomplete or
// whose name length is negative; a directory longer than kDataPackMaxEntries is damaged
// and lists nothing. Names compare byte for byte; the first match wins.
// Extraction never writes past the caller's capacity, and a corrupt entry is a failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr char kDataPackMagicV1[4] = {'1', 'z', 'l', 'p'};
constexpr char kDataPackMagicV2[4] = {'2', 'z', 'l', 'p'};
constexpr char kDataPackStreamMagic[4] = {'1', 'z', 'l', 'b'};
constexpr size_t kDataPackHeaderV1 = 24;
constexpr size_t kDataPackHeaderV2 = 18;
constexpr size_t kDataPackStreamHeader = 24;
// The most entries a directory may have; Tandrel.data holds about a hundred.
constexpr size_t kDataPackMaxEntries = 4096;

// Why the last operation on a pack failed.
enum class DataPackError {
    None,
    CannotOpen,  // missing or unreadable file
    NotAPack,    // wrong magic or shorter than one
    NoSuchEntry,
    TooLarge,        // unpacked length larger than the capacity
    Truncated,       // stored data shorter than announced
    BadStreamMagic,  // compressed entry that is not a "1zlb" stream
    LengthMismatch,  // the stream announces another length than the entry
    CorruptBlock,    // a block that does not decode, or a block length of zero
    OutOfMemory,
    ReadFailed,
    DamagedDirectory,  // more entries than any pack of the game has: refused whole
};
const char* DataPackErrorText(DataPackError error);

struct DataPackEntry {
    std::string Name;
    uint64_t UnpackedLength = 0;
    uint64_t StoredLength = 0;
    uint64_t DataOffset = 0;  // from the start of the file

    bool IsStored() const { return StoredLength == UnpackedLength; }
};

struct DataPack {
    DataPack() = default;
    DataPack(const DataPack&) = delete;  // it owns a file descriptor
    DataPack& operator=(const DataPack&) = delete;
    ~DataPack();  // closes the file, on every way out of a loader

    int Version = 0;  // 1 or 2 while open, 0 when closed
    int Fd = -1;
    const uint8_t* Memory = nullptr;  // set by DataPackOpenMemory instead of Fd
    uint64_t Size = 0;
    bool DirectoryRead = false;
    bool DirectoryDamaged = false;  // it went past kDataPackMaxEntries; no entry is listed
    std::vector<DataPackEntry> Entries;
    DataPackError LastError = DataPackError::None;
};

// Opens a pack file and checks its magic. On failure the pack stays closed.
bool DataPackOpen(DataPack& pack, const std::string& path);
// Opens a pack held in memory; the bytes must outlive the pack.
bool DataPackOpenMemory(DataPack& pack, const void* data, size_t size);
void DataPackClose(DataPack& pack);

// Extracts the first entry called name into buffer. Returns the unpacked length, or -1
// (pack.LastError says why).
int64_t DataPackExtract(DataPack& pack, void* buffer, size_t capacity, std::string_view name);

// The directory in file order, read on first use; for tools and diagnostics.
const std::vector<DataPackEntry>& DataPackEntries(DataPack& pack);
// Extracts one entry of DataPackEntries; as DataPackExtract.
int64_t DataPackExtractEntry(DataPack& pack, const DataPackEntry& entry, void* buffer,
                             size_t capacity);
