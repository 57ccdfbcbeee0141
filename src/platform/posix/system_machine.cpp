// Facts about the machine for the run log: the user's locale, the operating system, the
// processor and the memory, read from the environment, /proc and sysconf.
#include <sched.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <utility>

#include "platform/system.h"

namespace platform {

namespace {

std::string Trimmed(std::string text) {
    size_t start = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t\r\n");
    if (start == std::string::npos) return "";
    return text.substr(start, end - start + 1);
}

// The value of the first "key : value" line of a /proc file whose key is `key`.
std::string ProcField(const char* file, std::string_view key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        if (Trimmed(line.substr(0, colon)) == key) return Trimmed(line.substr(colon + 1));
    }
    return "";
}

}  // namespace

std::string LocaleName() {
    // The usual precedence of the locale variables for messages.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && value[0]) return LocaleNameFrom(value);
    }
    return "";
}

int OsVersionCode() {
    return 200;
}

std::string OsName() {
    struct utsname name;
    if (uname(&name) != 0) return "Linux";
    return std::string(name.sysname) + " " + name.release;
}

std::string CpuName() {
    std::string name = ProcField("/proc/cpuinfo", "model name");
    if (name.empty()) name = ProcField("/proc/cpuinfo", "Hardware");
    return name.empty() ? "Unknown CPU" : name;
}

int CpuCoreCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    int count = CPU_COUNT(&set);
    return count > 0 ? count : 1;
}

int CpuTotalCount() {
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int>(count) : 1;
}

int CpuPhysicalCores() {
    // Distinct (package, core) pairs; where /proc/cpuinfo does not tell, every logical
    // processor counts as a core.
    std::ifstream in("/proc/cpuinfo");
    std::set<std::pair<std::string, std::string>> cores;
    std::string line, package;
    while (std::getline(in, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string key = Trimmed(line.substr(0, colon));
        if (key == "physical id") package = Trimmed(line.substr(colon + 1));
        if (key == "core id") cores.emplace(package, Trimmed(line.substr(colon + 1)));
    }
    return cores.empty() ? CpuTotalCount() : static_cast<int>(cores.size());
}

int64_t PhysicalMemoryBytes() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<int64_t>(pages) * pageSize;
}

int64_t AvailableMemoryBytes() {
    std::string available = ProcField("/proc/meminfo", "MemAvailable");
    if (!available.empty()) return std::strtoll(available.c_str(), nullptr, 10) * 1024;
    long pages = sysconf(_SC_AVPHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<int64_t>(pages) * pageSize;
}

}  // namespace platform
