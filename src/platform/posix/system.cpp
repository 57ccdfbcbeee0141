// Paths and files on a POSIX system: the program's folder, the per-user data folder, a
// private temporary folder for this run, whole-file reads and atomic replacement; the
// local date, the heap and the environment.
// No SDL here: tools link this without the media libraries.
#include "platform/system.h"

#include <dirent.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <fcntl.h>
#include <ftw.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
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

constexpr const char* kTempPrefix = "tandrel-";
// Held, locked, for as long as the run lives: a folder whose lock nobody holds belongs to
// a run that ended without cleaning up (killed, or crashed).
constexpr const char* kTempLock = ".lock";
// The folder must take a file as large as the font it will hold, with room to spare.
constexpr off_t kTempProbeBytes = 1 << 20;

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    ::remove(path);
    return 0;
}

void RemoveTree(const std::string& path) {
    nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void RemoveTempDir() {
    if (tempDirPath.empty() || getpid() != tempDirOwner) return;
    RemoveTree(tempDirPath);
}

// Where the run's private folder may go, in order of preference: $TMPDIR, the system's
// temporary folders, the user's runtime and cache folders.
std::vector<std::string> TempBases() {
    std::vector<std::string> bases;
    auto add = [&](const char* base) {
        if (base && base[0] == '/') bases.push_back(WithSlash(base));
    };
    add(std::getenv("TMPDIR"));
    add("/tmp");
    add("/var/tmp");
    add(std::getenv("XDG_RUNTIME_DIR"));
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && cache[0] == '/') {
        add(cache);
    } else if (std::string home = HomeDir(); !home.empty()) {
        bases.push_back(home + ".cache/");
    }
    return bases;
}

// True when nobody holds the lock of the file at path (it can be taken at once).
bool LockIsFree(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    bool free = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid() &&
                flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// Removes the folders that earlier runs of this user left in base: only folders named
// like ours, owned by this user, whose lock no running game holds.
void RemoveStaleTempDirs(const std::string& base) {
    DIR* dir = opendir(base.c_str());
    if (!dir) return;
    std::vector<std::string> stale;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != std::strlen(kTempPrefix) + 6 || !name.starts_with(kTempPrefix)) continue;
        const std::string path = base + name;
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
            continue;
        // Only a lock nobody holds marks a dead run's folder; a folder without one is left
        // alone, whoever made it.
        if (LockIsFree(path + "/" + kTempLock)) stale.push_back(path);
    }
    closedir(dir);
    for (const std::string& path : stale)
        RemoveTree(path);
}

// A new private folder in base that can hold the run's files, locked for this run.
std::string TryTempDir(const std::string& base) {
    std::string pattern = base + kTempPrefix + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp makes the folder with mode 0700 under a name nobody else can predict.
    if (!mkdtemp(buffer.data())) return "";
    const std::string folder = WithSlash(buffer.data());
    // The lock file is locked before it takes its name, so no other start ever finds it
    // free while this run lives; sized like the font first, so a full disk shows here.
    const std::string unnamed = folder + kTempLock + "-new";
    int fd = ::open(unnamed.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool usable = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                  posix_fallocate(fd, 0, kTempProbeBytes) == 0 && ftruncate(fd, 0) == 0 &&
                  ::rename(unnamed.c_str(), (folder + kTempLock).c_str()) == 0;
    if (!usable) {
        if (fd >= 0) ::close(fd);
        RemoveTree(folder);
        return "";
    }
    // The descriptor stays open (and locked) until the process ends.
    return folder;
}

std::string MakeTempDir() {
    const std::vector<std::string> bases = TempBases();
    for (const std::string& base : bases) {
        RemoveStaleTempDirs(base);
        std::string folder = TryTempDir(base);
        if (folder.empty()) continue;
        tempDirPath = folder;
        tempDirOwner = getpid();
        std::atexit(RemoveTempDir);
        return tempDirPath;
    }
    // The player learns why, beside the message box the missing font will bring.
    std::string tried;
    for (const std::string& base : bases)
        tried += (tried.empty() ? "" : ", ") + base;
    std::fprintf(stderr, "Tandrel: no folder for temporary files could be made (tried %s)\n",
                 tried.c_str());
    return "";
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
    int fd = mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0) return false;
    std::string sibling(buffer.data());
    // Locked while it is written: the next start removes only siblings nobody writes.
    flock(fd, LOCK_EX | LOCK_NB);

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

int OpenRegularFile(const std::string& path) {
    // Opened without waiting, so a named pipe or a device under the name cannot hold the
    // game up; then only a regular file is kept.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool IsRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool ReadWholeFile(const std::string& path, std::string& content) {
    content.clear();
    int fd = OpenRegularFile(path);
    if (fd < 0) return false;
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

bool ReadFileAt(int fd, void* out, size_t size, uint64_t offset) {
    auto* dst = static_cast<char*>(out);
    while (size > 0) {
        const ssize_t got = pread(fd, dst, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        dst += got;
        size -= static_cast<size_t>(got);
        offset += static_cast<uint64_t>(got);
    }
    return true;
}

int64_t OpenFileSize(int fd) {
    struct stat info;
    if (fstat(fd, &info) != 0) return -1;
    return static_cast<int64_t>(info.st_size);
}

bool WriteToFile(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void CloseFile(int fd) {
    ::close(fd);
}

int CreateNewFile(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
}

bool RenameOver(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

int64_t LocalDateNow() {
    time_t now = time(nullptr);
    struct tm local;
    if (!localtime_r(&now, &local)) return static_cast<int64_t>(now);
    // The local wall-clock time counted as if it were UTC, so formatting needs no zone.
    return static_cast<int64_t>(now) + local.tm_gmtoff;
}

void GiveBackHeapMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void SetEnvironmentValue(const char* name, const char* value) {
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

const char* NullDeviceName() {
    return "/dev/null";
}

void LowerThreadPriority() {
#if defined(__linux__)
    // On Linux a thread has a niceness of its own.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
}

void ShareOneHeap() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

void RemoveStaleSiblings(const std::string& path) {
    const std::string folder = FolderOf(path);
    const std::string prefix = path.substr(folder.size()) + ".tmp-";
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> stale;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // The siblings WriteFileAtomic makes: the name, ".tmp-" and six random characters.
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
        if (LockIsFree(folder + name)) stale.push_back(folder + name);
    }
    closedir(dir);
    for (const std::string& sibling : stale)
        ::unlink(sibling.c_str());
}

void LetGoOfTempDir() {
    RemoveTempDir();
    tempDirPath.clear();
}

namespace testing {
void SimulateWriteFailure(bool on) {
    writeFailureSimulated = on;
}
}  // namespace testing

}  // namespace platform
