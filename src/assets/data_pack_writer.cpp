// Writing data packs: entry headers of both versions and "1zlb" streams of BriefLZ blocks.
#include "assets/data_pack_writer.h"

#include <algorithm>
#include <cstring>

#include "assets/data_pack.h"

namespace {

// Writes v low byte first, the little-endian order the reader's Read32 expects.
void Append32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(v >> (8 * i)));
}

void Append64(std::string& out, uint64_t v) {
    Append32(out, static_cast<uint32_t>(v));
    Append32(out, static_cast<uint32_t>(v >> 32));
}

// The reader treats the name length as signed 16-bit, so 32767 is the longest name that reads
// back; a longer one would look negative and end the directory there.
constexpr size_t kMaxNameLength = 32767;

}  // namespace

// Writes 24 bytes (kDataPackStreamHeader): magic, 4 zero bytes, then the two 64-bit lengths the
// reader checks against the entry.
void DataPackAppendStreamHeader(std::string& out, uint64_t total, uint64_t blockLength) {
    out.append(kDataPackStreamMagic, 4);
    Append32(out, 0);
    Append64(out, total);
    Append64(out, blockLength);
}

// An empty result means failure: even empty data yields the 24-byte header. For example, 20000
// bytes with blockLength 8192 become blocks of 8192, 8192 and 3616 bytes.
std::string DataPackCompress(BlzEncoder& encoder, std::string_view data, size_t blockLength) {
    std::string out;
    if (blockLength == 0 || blockLength > kBlzMaxBlockLength) return out;
    DataPackAppendStreamHeader(out, data.size(), blockLength);
    const auto* in = reinterpret_cast<const uint8_t*>(data.data());
    for (size_t done = 0; done < data.size();) {
        const size_t length = std::min(blockLength, data.size() - done);
        const size_t at = out.size();
        // Each block gets its worst-case room first, then the string is cut back to the bytes
        // actually written.
        out.resize(at + BlzEncodeBound(length));
        const size_t packed =
            BlzEncodeBlock(encoder, in + done, length, reinterpret_cast<uint8_t*>(out.data()) + at,
                           BlzEncodeBound(length));
        if (packed == kBlzError) return std::string();
        out.resize(at + packed);
        done += length;
    }
    return out;
}

// Bytes restarts at the magic, so this must come before any Add, which reads Version to pick the
// header layout.
bool DataPackWriterBegin(DataPackWriter& writer, int version, size_t blockLength) {
    if ((version != 1 && version != 2) || blockLength == 0 || blockLength > kBlzMaxBlockLength) {
        return false;
    }
    writer.Version = version;
    writer.BlockLength = blockLength;
    writer.Bytes.assign(version == 1 ? kDataPackMagicV1 : kDataPackMagicV2, 4);
    return true;
}

bool DataPackWriterAddRaw(DataPackWriter& writer, std::string_view name, uint64_t unpackedLength,
                          std::string_view storedData) {
    if (name.size() > kMaxNameLength) return false;
    std::string& out = writer.Bytes;
    Append64(out, unpackedLength);
    Append64(out, storedData.size());
    // Version 1 headers take 8+8+4+4 = 24 bytes and version 2 headers take 8+8+2 = 18, matching
    // kDataPackHeaderV1 and kDataPackHeaderV2.
    if (writer.Version == 1) {
        Append32(out, static_cast<uint32_t>(name.size()));
        Append32(out, 0);
    } else {
        out.push_back(static_cast<char>(name.size()));
        out.push_back(static_cast<char>(name.size() >> 8));
    }
    out.append(name);
    out.append(storedData);
    return true;
}

bool DataPackWriterAdd(DataPackWriter& writer, std::string_view name, std::string_view data,
                       DataPackStorage storage) {
    if (name.size() > kMaxNameLength) return false;
    // Empty data is always stored, since zero stored and unpacked lengths read back as stored.
    if (storage != DataPackStorage::Stored && !data.empty()) {
        const std::string stream = DataPackCompress(writer.Encoder, data, writer.BlockLength);
        if (stream.empty()) return false;
        // Equal lengths would read back as a stored entry.
        const bool keep = storage == DataPackStorage::Compressed ? stream.size() != data.size()
                                                                 : stream.size() < data.size();
        if (keep) return DataPackWriterAddRaw(writer, name, data.size(), stream);
    }
    return DataPackWriterAddRaw(writer, name, data.size(), data);
}
