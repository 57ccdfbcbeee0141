// tandrel-pack: makes the game's data pack and looks inside one.
//   create [--version 1|2] [--block N] [--level L] OUT FILES...
//   list PACK
//   extract PACK NAME [OUT]      (OUT "-" writes to standard output)
//   verify PACK                  (decodes every entry)
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "assets/brieflz.h"
#include "assets/data_pack.h"
#include "assets/data_pack_writer.h"

namespace {

// Block lengths outside 8192..1048576 bytes are refused by `--block`. `Usage` prints these same
// bounds.
constexpr size_t kMinBlock = 8192;
constexpr size_t kMaxBlock = 1048576;

// Prints the command summary to stderr and returns 2, which callers pass straight back as the exit
// status for a malformed command line.
int Usage() {
    std::fprintf(stderr,
                 "usage: tandrel-pack create [--version 1|2] [--block N] [--level L] OUT FILES...\n"
                 "       tandrel-pack list PACK\n"
                 "       tandrel-pack extract PACK NAME [OUT]\n"
                 "       tandrel-pack verify PACK\n"
                 "block length N: %zu..%zu (default %zu); level L: %d..%d (default %d)\n",
                 kMinBlock, kMaxBlock, kDataPackDefaultBlockLength, kBlzMinLevel, kBlzMaxLevel,
                 kBlzDefaultLevel);
    return 2;
}

// Reads the whole file in 64 KiB chunks. The result is false only when the file cannot be opened
// or `ferror` reports a read error. An empty file gives true with empty content.
bool ReadFile(const std::string& path, std::string& content) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    content.clear();
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        content.append(chunk, got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

// Writes a sibling file and renames it over path, so a failed run never leaves half a pack.
bool WriteFile(const std::string& path, const void* data, size_t size) {
    // The name "-" means standard output. No temporary file is made, and the result needs both a
    // complete write and a successful flush.
    if (path == "-") return std::fwrite(data, 1, size, stdout) == size && std::fflush(stdout) == 0;
    const std::string temp = path + ".part";
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(data, 1, size, file) == size;
    // `fclose` runs even after a short write, so the handle is always released. Its own failure
    // also fails the write.
    ok = (std::fclose(file) == 0) && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    // On any failure the ".part" file is deleted. The target is left exactly as it was before the
    // run.
    if (!ok) std::remove(temp.c_str());
    return ok;
}

// Keeps only the text after the last '/'. For example, "art/ui/logo.png" gives "logo.png", and
// "art/" gives an empty string.
std::string BaseName(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// `errno` is cleared first so a range error comes only from this call. The text must be entirely
// digits in base 10, with an optional sign, and lie within low..high. Empty text, "8k" or "12 "
// all fail.
bool ParseNumber(const char* text, long long low, long long high, long long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

int Create(int argc, char** argv) {
    long long version = 2, block = kDataPackDefaultBlockLength, level = kBlzDefaultLevel;
    int i = 0;
    // Options are read in name/value pairs for as long as an argument starts with "--". The first
    // argument without that prefix is the output path, and every argument after it is an input
    // file. For `--level 9 out.pak a b`, i ends at 2, so out is "out.pak".
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
        const std::string_view option = argv[i];
        if (i + 1 >= argc) return Usage();
        // `ok` starts false, so an unknown option name is rejected just like a bad value.
        bool ok = false;
        if (option == "--version")
            ok = ParseNumber(argv[i + 1], 1, 2, version);
        else if (option == "--block")
            ok = ParseNumber(argv[i + 1], kMinBlock, kMaxBlock, block);
        else if (option == "--level")
            ok = ParseNumber(argv[i + 1], kBlzMinLevel, kBlzMaxLevel, level);
        if (!ok) {
            std::fprintf(stderr, "tandrel-pack: bad option %s %s\n", argv[i], argv[i + 1]);
            return Usage();
        }
    }
    // At least the output path must remain after the options. With zero input files, the pack is
    // written with no entries.
    if (argc - i < 1) return Usage();
    const std::string out = argv[i++];

    DataPackWriter writer;
    DataPackWriterBegin(writer, static_cast<int>(version), static_cast<size_t>(block));
    writer.Encoder.Level = static_cast<int>(level);
    std::vector<std::string> names;
    for (; i < argc; ++i) {
        // Entries are named by base name only. So "a/x.png" and "b/x.png" both become "x.png", and
        // the second one is refused below.
        const std::string name = BaseName(argv[i]);
        for (const std::string& seen : names) {
            if (seen == name) {
                // Lookups take the first match, so the second file could never be read.
                std::fprintf(stderr, "tandrel-pack: %s: a file named %s is already in the pack\n",
                             argv[i], name.c_str());
                return 1;
            }
        }
        std::string content;
        if (!ReadFile(argv[i], content)) {
            std::fprintf(stderr, "tandrel-pack: cannot read %s: %s\n", argv[i],
                         std::strerror(errno));
            return 1;
        }
        // An empty base name, such as from a path ending in '/', is refused. So is any name or
        // content that `DataPackWriterAdd` rejects.
        if (name.empty() || !DataPackWriterAdd(writer, name, content)) {
            std::fprintf(stderr, "tandrel-pack: %s: cannot add under the name \"%s\"\n", argv[i],
                         name.c_str());
            return 1;
        }
        names.push_back(name);
    }
    // Nothing reaches disk until every file has been added. Any earlier return leaves no pack
    // behind.
    if (!WriteFile(out, writer.Bytes.data(), writer.Bytes.size())) {
        std::fprintf(stderr, "tandrel-pack: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

// On failure, prints the pack's own error text for `LastError` before returning false.
bool Open(DataPack& pack, const char* path) {
    if (DataPackOpen(pack, path)) return true;
    std::fprintf(stderr, "tandrel-pack: %s: %s\n", path, DataPackErrorText(pack.LastError));
    return false;
}

int List(const char* path) {
    DataPack pack;
    if (!Open(pack, path)) return 1;
    for (const DataPackEntry& entry : DataPackEntries(pack)) {
        // Prints one line per entry: unpacked size, stored size, whether it is stored or
        // compressed, and its name.
        std::printf("%12llu %12llu %-10s %s\n",
                    static_cast<unsigned long long>(entry.UnpackedLength),
                    static_cast<unsigned long long>(entry.StoredLength),
                    entry.IsStored() ? "stored" : "compressed", entry.Name.c_str());
    }
    DataPackClose(pack);
    return 0;
}

// Extracts one entry into a fresh buffer of exactly its unpacked length.
bool ExtractEntry(DataPack& pack, const DataPackEntry& entry, std::unique_ptr<uint8_t[]>& data) {
    // This cap keeps the +1 below from wrapping `size_t`. Lengths of `SIZE_MAX` or more are
    // reported as too large before any allocation.
    if (entry.UnpackedLength > SIZE_MAX - 1) {
        pack.LastError = DataPackError::TooLarge;
        return false;
    }
    // The nothrow `new` gives null instead of throwing when memory runs out, so the failure comes
    // back as an `OutOfMemory` error.
    data.reset(new (std::nothrow) uint8_t[static_cast<size_t>(entry.UnpackedLength) + 1]);
    if (!data) {
        pack.LastError = DataPackError::OutOfMemory;
        return false;
    }
    // Succeeds only when `DataPackExtractEntry` returns zero or more. Errors from it are left in
    // `pack.LastError` for the caller to print.
    return DataPackExtractEntry(pack, entry, data.get(), entry.UnpackedLength) >= 0;
}

int Extract(const char* path, const std::string& name, std::string out) {
    DataPack pack;
    if (!Open(pack, path)) return 1;
    const DataPackEntry* found = nullptr;
    // Only the first entry with a matching name is used.
    for (const DataPackEntry& entry : DataPackEntries(pack)) {
        if (entry.Name == name) {
            found = &entry;
            break;
        }
    }
    if (found == nullptr) {
        std::fprintf(stderr, "tandrel-pack: %s: no entry \"%s\"\n", path, name.c_str());
        return 1;
    }
    // Without an explicit OUT only the base name is used: a name from the pack never
    // chooses a folder to write into.
    if (out.empty()) out = BaseName(name);
    // A name like "dir/" would otherwise produce an empty path, and "." or ".." would name a
    // folder. These need an explicit OUT.
    if (out.empty() || out == "." || out == "..") {
        std::fprintf(stderr, "tandrel-pack: give an output file for \"%s\"\n", name.c_str());
        return 1;
    }
    std::unique_ptr<uint8_t[]> data;
    if (!ExtractEntry(pack, *found, data)) {
        std::fprintf(stderr, "tandrel-pack: %s: %s: %s\n", path, name.c_str(),
                     DataPackErrorText(pack.LastError));
        return 1;
    }
    if (!WriteFile(out, data.get(), static_cast<size_t>(found->UnpackedLength))) {
        std::fprintf(stderr, "tandrel-pack: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

int Verify(const char* path) {
    DataPack pack;
    if (!Open(pack, path)) return 1;
    int failures = 0;
    // `end` holds where the last entry visited stops. If the pack has no entries it stays 4, so
    // any pack of another size is reported.
    uint64_t end = 4;
    const auto& entries = DataPackEntries(pack);
    for (const DataPackEntry& entry : entries) {
        std::unique_ptr<uint8_t[]> data;
        if (!ExtractEntry(pack, entry, data)) {
            std::fprintf(stderr, "%s: %s\n", entry.Name.c_str(), DataPackErrorText(pack.LastError));
            ++failures;
        }
        // Each entry overwrites `end`. After the loop it is the end of the last entry in list
        // order, not the largest end of all entries.
        end = entry.DataOffset + entry.StoredLength;
    }
    // The leftover-bytes check runs only when every entry decoded. Taking `min` keeps the
    // subtraction from wrapping if `end` lies past the pack's size; in that case it prints 0.
    if (failures == 0 && end != pack.Size) {
        std::fprintf(stderr, "%s: %llu bytes after the last entry are not an entry\n", path,
                     static_cast<unsigned long long>(pack.Size - std::min(end, pack.Size)));
        ++failures;
    }
    std::printf("%s: %zu entries, %d failed\n", path, entries.size(), failures);
    DataPackClose(pack);
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Each command checks its exact argument count. Any other combination, or an unknown command,
    // falls through to `Usage` and exit status 2.
    if (argc < 2) return Usage();
    const std::string_view command = argv[1];
    if (command == "create") return Create(argc - 2, argv + 2);
    if (command == "list" && argc == 3) return List(argv[2]);
    if (command == "extract" && (argc == 4 || argc == 5)) {
        // A missing OUT is passed as an empty string, which `Extract` replaces with the entry's
        // base name.
        return Extract(argv[2], argv[3], argc == 5 ? argv[4] : "");
    }
    if (command == "verify" && argc == 3) return Verify(argv[2]);
    return Usage();
}
