// Per-user folder and level-by-level folder creation.
#include "base/paths.h"

#include "platform/system.h"

GamePaths Paths;

void ResetPaths() {
    Paths = GamePaths{};
}

std::string UserFolder(const std::string& relative) {
    std::string base = platform::AppDataDir();
    // Falls back to the home folder, and returns "" when both folders are unknown.
    if (base.empty()) base = platform::HomeDir();
    if (base.empty()) return "";
    if (base.back() != '/') base += '/';
    return base + relative + "/";
}

bool CreatePath(const std::string& path) {
    std::string full = path;
    // With the trailing '/', each pass ends at a slash, and the last part is created too.
    if (full.empty() || full.back() != '/') full += '/';
    if (platform::FileExists(full) || platform::DirectoryExists(full)) return true;
    bool ok = true;
    std::string prefix;
    size_t start = 0;
    while (start < full.size()) {
        size_t slash = full.find('/', start);
        // "/a/b/" gives the prefixes "", "/a" and "/a/b". The empty one is skipped.
        prefix += full.substr(start, slash - start);
        if (!prefix.empty() && !platform::DirectoryExists(prefix) &&
            !platform::FileExists(prefix)) {
            // A failure does not stop the loop; deeper levels are still tried, but the result
            // becomes false.
            if (!platform::CreateDirectory(prefix)) ok = false;
        }
        prefix += '/';
        start = slash + 1;
    }
    return ok;
}
