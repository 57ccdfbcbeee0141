// Fuzz target for the key-value reader: any bytes parse without a crash, lookups and walks
// stay inside the entries, and what the writer makes of a file parses back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "settings/key_value_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    KeyValueFile file;
    file.OpenFromMemory(bytes);

    // Look up names the file itself uses, in other letter cases too.
    file.SelectGroup("LANGUAGE FILE");
    file.ReadString("tLangFileNAME", "");
    file.SelectGroup("settings");
    file.ReadInteger("MUSICVOLUME", 100);
    file.ExamineGroups();
    while (file.NextGroup()) {
        file.ExamineKeys();
        while (file.NextKey()) {
            file.ReadString(file.KeyName(), "");
            file.ReadInteger(file.KeyName(), 0);
            file.KeyValue();
        }
    }

    KeyValueFile again;
    again.OpenFromMemory(file.Serialise());
    if (again.Entries() != file.Entries()) __builtin_trap();

    // Writing into the parsed file keeps it well formed.
    file.SelectGroup("Settings");
    file.WriteComment(bytes.substr(0, 16));
    file.WriteString(bytes.substr(0, 8), bytes.substr(std::min<size_t>(8, size), 8));
    file.WriteInteger("Music", 1);
    again.OpenFromMemory(file.Serialise());
    // A key name taken from raw bytes may hold "=" or start with ";" or "[", so it can
    // read back differently; it must still be one line, one entry.
    if (again.Entries().size() != file.Entries().size()) __builtin_trap();
    return 0;
}
