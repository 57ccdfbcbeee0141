// Paths and files on a POSIX system: the program's folder, the per-user data folder, a
// private temporary folder for this run, and whole-file reads and atomic replacement.
// No SDL here: tools link this without the media libraries.
#include "platform/system.h"

#include <fcntl.h>
#include <ftw.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/testing.h"

namespace platform {

namespace {

std::string WithSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "./";
    return path.substr(0, slash + 1);
}

// The private temporary folder and the process that made it: a forked child must not
// remove its parent's folder when it exits.
std::string tempDirPath;
pid_t tempDirOwner = 0;

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    ::remove(path);
    return 0;
}

void RemoveTempDir() {
    if (tempDirPath.empty() || getpid() != tempDirOwner) return;
    nftw(tempDirPath.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string MakeTempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = WithSlash(base && base[0] == '/' ? base : "/tmp") + "tandrel-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp makes the folder with mode 0700 under a name nobody else can predict.
    if (!mkdtemp(buffer.data())) return "";
    tempDirPath = WithSlash(buffer.data());
    tempDirOwner = getpid();
    std::atexit(RemoveTempDir);
    return tempDirPath;
}

bool writeFailureSimulated = false;

bool WriteAll(int fd, std::string_view content) {
    const char* data = content.data();
    size_t left = content.size();
    if (writeFailureSimulated) left /= 2;  // a disk that fills up halfway
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return !writeFailureSimulated;
}

}  // namespace

std::string ProgramPath() {
    std::vector<char> buffer(4096);
    for (;;) {
        ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return "";
        if (static_cast<size_t>(length) < buffer.size()) return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

std::string ProgramDir() {
    std::string path = ProgramPath();
    return path.empty() ? "" : FolderOf(path);
}

std::string HomeDir() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return WithSlash(home);
    if (struct passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && entry->pw_dir[0])
        return WithSlash(entry->pw_dir);
    return "";
}

std::string AppDataDir() {
    // Relative values of XDG_DATA_HOME are invalid by the XDG rules and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return WithSlash(xdg);
    std::string home = HomeDir();
    return home.empty() ? "" : home + ".local/share/";
}

std::string TempDir() {
    static const std::string path = MakeTempDir();
    return path;
}

bool FileExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

bool DirectoryExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FolderWritable(const std::string& path) {
    return ::access(path.c_str(), W_OK | X_OK) == 0;
}

int64_t FileSize(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return -1;
    return static_cast<int64_t>(info.st_size);
}

bool CreateDirectory(const std::string& path) {
    if (::mkdir(path.c_str(), 0755) == 0) return true;
    return errno == EEXIST && DirectoryExists(path);
}

bool DeleteFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool WriteFileAtomic(const std::string& path, std::string_view content) {
    if (path.empty() || path.back() == '/') return false;
    std::string pattern = path + ".tmp-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    int fd = mkstemp(buffer.data());
    if (fd < 0) return false;
    std::string sibling(buffer.data());

    // The new file keeps the old one's permissions; a new file gets the usual ones.
    struct stat old;
    mode_t mode = 0;
    if (::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, content) && fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(sibling.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(sibling.c_str());
        return false;
    }
    // Make the rename itself survive a crash.
    int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& content) {
    content.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    char chunk[65536];
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            content.clear();
            return false;
        }
        if (got == 0) break;
        content.append(chunk, static_cast<size_t>(got));
    }
    ::close(fd);
    return true;
}

namespace testing {
void SimulateWriteFailure(bool on) {
    writeFailureSimulated = on;
}
}  // namespace testing

}  // namespace platform
