// Fuzz target for the data pack reader: any bytes open (or are refused) and every entry
// extracts (or is refused) without a crash, and never past the capacity given.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "assets/data_pack.h"

namespace {

// Large entries are extracted into a small buffer only: refused, never allocated.
constexpr uint64_t kMaxCapacity = 1 << 18;

void ExtractInto(DataPack& pack, const DataPackEntry& entry, size_t capacity) {
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[capacity + 1]);
    const int64_t n = DataPackExtractEntry(pack, entry, buffer.get(), capacity);
    if (n >= 0 && static_cast<uint64_t>(n) != entry.UnpackedLength) std::abort();
    if (n >= 0 && static_cast<size_t>(n) > capacity) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
    if (size > 0) std::memcpy(bytes.get(), data, size);
    DataPack pack;
    if (!DataPackOpenMemory(pack, bytes.get(), size)) return 0;
    const auto& entries = DataPackEntries(pack);
    for (const DataPackEntry& entry : entries) {
        if (entry.DataOffset > size) std::abort();
        if (entry.UnpackedLength <= kMaxCapacity) {
            ExtractInto(pack, entry, static_cast<size_t>(entry.UnpackedLength));
        }
        if (entry.UnpackedLength > 0) {
            ExtractInto(
                pack, entry,
                static_cast<size_t>(std::min<uint64_t>(entry.UnpackedLength - 1, kMaxCapacity)));
        }
    }
    // Lookups by name take the first match.
    if (!entries.empty()) {
        std::unique_ptr<uint8_t[]> buffer(new uint8_t[256]);
        DataPackExtract(pack, buffer.get(), 256, entries.front().Name);
    }
    DataPackClose(pack);
    return 0;
}
