// Facts about the machine for the run log, asked of Windows itself: the user's locale,
// the version (from the kernel's own report), the processor and the memory.
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <bit>
#include <cstring>
#include <vector>

#include "platform/system.h"
#include "platform/windows/wide.h"

namespace platform {

namespace {

// The kernel's own report, which no compatibility shim bends; the ordinary query where
// ntdll does not give it.
bool ReadVersion(OSVERSIONINFOEXW& version) {
    // Zeroed and sized before each query, because both calls read dwOSVersionInfoSize to learn
    // which structure they were given.
    version = {};
    version.dwOSVersionInfoSize = sizeof version;
    using RtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOEXW*);
    // RtlGetVersion is looked up at run time rather than linked, and a status of 0
    // (STATUS_SUCCESS) means the structure was filled.
    if (HMODULE ntdll = GetModuleHandleW(L"ntdll.dll")) {
        auto get = reinterpret_cast<RtlGetVersion>(
            reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
        if (get && get(&version) == 0) return true;
    }
    // Cleared again so that nothing the failed call wrote reaches the fallback's result.
    version = {};
    version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version)) != 0;
#pragma GCC diagnostic pop
}

bool AffinityMasks(DWORD_PTR& process, DWORD_PTR& system) {
    return GetProcessAffinityMask(GetCurrentProcess(), &process, &system) != 0;
}

}  // namespace

std::string LocaleName() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH];
    // A return of 0 or less means the call failed, and an empty string is returned.
    if (GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) <= 0) return "";
    // "en-US" is the game's "en_US".
    std::string locale = windows::Narrow(name);
    // Windows puts '-' between language and region, so "pt-BR" becomes "pt_BR".
    for (char& c : locale)
        if (c == '-') c = '_';
    return locale;
}

int OsVersionCode() {
    OSVERSIONINFOEXW version;
    // With no version at all, a fixed code is returned without calling WindowsVersionCode.
    if (!ReadVersion(version)) return 200;
    return WindowsVersionCode(
        version.dwPlatformId == VER_PLATFORM_WIN32_NT, static_cast<int>(version.dwMajorVersion),
        static_cast<int>(version.dwMinorVersion), static_cast<int>(version.dwBuildNumber),
        version.wProductType == VER_NT_WORKSTATION);
}

std::string OsName() {
    OSVERSIONINFOEXW version;
    // Major 10, minor 0 and build 19045, for example, give "Windows 10.0.19045".
    if (!ReadVersion(version)) return "Windows";
    return "Windows " + std::to_string(version.dwMajorVersion) + "." +
           std::to_string(version.dwMinorVersion) + "." + std::to_string(version.dwBuildNumber);
}

std::string CpuName() {
    std::string name;
#if defined(__x86_64__) || defined(__i386__)
    // The brand string, as the processor reports it.
    unsigned int regs[4];
    // Leaf 0x80000000 reports the highest extended leaf in EAX. The brand string needs leaves up
    // to 0x80000004, so on a lower maximum the name stays empty.
    if (__get_cpuid(0x80000000u, &regs[0], &regs[1], &regs[2], &regs[3]) &&
        regs[0] >= 0x80000004u) {
        // Three leaves of 16 bytes fill 48 characters, and the 49th stays zero so the text is
        // terminated even when all 48 are used.
        char brand[49] = {};
        for (unsigned int leaf = 0; leaf < 3; ++leaf) {
            __get_cpuid(0x80000002u + leaf, &regs[0], &regs[1], &regs[2], &regs[3]);
            // EAX, EBX, ECX and EDX, copied in that order, hold each leaf's 16 characters.
            std::memcpy(brand + leaf * 16, regs, 16);
        }
        name = brand;
    }
#endif
    // Brand strings may be padded with blanks, so leading blanks and tabs and trailing spaces are
    // cut. Builds for other processors reach this point with an empty name and report "Unknown
    // CPU".
    const size_t start = name.find_first_not_of(" \t");
    name = start == std::string::npos ? "" : name.substr(start);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name.empty() ? "Unknown CPU" : name;
}

int CpuCoreCount() {
    DWORD_PTR process = 0, system = 0;
    // A failed call or an empty mask reports 1, so callers never see 0.
    if (!AffinityMasks(process, system) || process == 0) return 1;
    // Each set bit is one logical processor the process may run on; a mask of 0xFF gives 8.
    return std::popcount(static_cast<unsigned long long>(process));
}

int CpuTotalCount() {
    DWORD_PTR process = 0, system = 0;
    if (!AffinityMasks(process, system) || system == 0) return 1;
    return std::popcount(static_cast<unsigned long long>(system));
}

int CpuPhysicalCores() {
    DWORD bytes = 0;
    // Called with no buffer, the call only reports the size it needs in bytes.
    GetLogicalProcessorInformation(nullptr, &bytes);
    // The byte count is divided into whole entries. A size of 0 leaves the vector empty and sends
    // the call to the logical count.
    std::vector<SYSTEM_LOGICAL_PROCESSOR_INFORMATION> info(
        bytes / sizeof(SYSTEM_LOGICAL_PROCESSOR_INFORMATION));
    if (info.empty() || !GetLogicalProcessorInformation(info.data(), &bytes))
        return CpuTotalCount();
    int cores = 0;
    for (const auto& entry : info)
        if (entry.Relationship == RelationProcessorCore) ++cores;
    return cores > 0 ? cores : CpuTotalCount();
}

int64_t PhysicalMemoryBytes() {
    MEMORYSTATUSEX status{};
    // GlobalMemoryStatusEx requires dwLength to be set before the call.
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return 0;
    return static_cast<int64_t>(status.ullTotalPhys);
}

int64_t AvailableMemoryBytes() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return 0;
    // The memory free at the moment of the call, so it changes between calls.
    return static_cast<int64_t>(status.ullAvailPhys);
}

}  // namespace platform
