// The facts about the system that need no asking it: the locale name in a locale value,
// the run log's code of a Windows version, and the width of this build.
#include <cctype>

#include "platform/system.h"

namespace platform {

std::string LocaleNameFrom(std::string_view value) {
    // "de_DE.UTF-8@euro" names the locale "de_DE"; the codeset and modifier are not part of it.
    std::string_view name = value.substr(0, value.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return "";
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return "";
    return std::string(name);
}

int WindowsVersionCode(bool nt, int major, int minor, int build, bool workstation) {
    if (!nt) {
        // The 95 line: 4.0, 4.10 and 4.90.
        if (major != 4) return 200;
        if (minor == 0) return 10;
        if (minor == 10) return 30;
        if (minor == 90) return 40;
        return 200;
    }
    if (major == 3) return 5;
    if (major == 4 && minor == 0) return 20;
    if (major == 5 && minor == 0) return 50;
    if (major == 5 && minor == 1) return 60;
    // 5.2 is XP on 64-bit workstations, Server 2003 otherwise.
    if (major == 5 && minor == 2) return workstation ? 60 : 65;
    if (major == 6 && minor >= 0 && minor <= 3) {
        const int code = 70 + minor * 10;
        return workstation ? code : code + 5;
    }
    if (major == 10 && minor == 0) return build >= 22000 ? 120 : 110;
    return 200;
}

bool Is64BitBuild() {
    return sizeof(void*) == 8;
}

}  // namespace platform
