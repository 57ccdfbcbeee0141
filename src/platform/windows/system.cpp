// Paths and files on Windows: the program's folder, the roaming application-data folder, a
// private temporary folder for this run, whole-file reads and atomic replacement; the
// local date, the heap and the environment. UTF-8 paths with '/' inside, UTF-16 at each call.
#include "platform/system.h"

#include <fcntl.h>
#include <io.h>
#include <malloc.h>
#include <shlobj.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "platform/testing.h"
#include "platform/windows/wide.h"

namespace platform {

using windows::GamePath;
using windows::Wide;

namespace {

std::string WithSlash(std::string path) {
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    return path;
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return "./";
    return path.substr(0, slash + 1);
}

// Six characters nobody can guess, for the names of temporary files and folders.
std::string RandomSuffix() {
    static std::mt19937 generator{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<int> pick(0, 35);
    std::string suffix;
    for (int i = 0; i < 6; ++i)
        suffix += kLetters[pick(generator)];
    return suffix;
}

HANDLE OpenForReading(const std::string& path) {
    return CreateFileW(Wide(path).c_str(), GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Only files on a disk: a pipe, a console or a device under the name is refused.
bool IsDiskFile(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
           !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

HANDLE HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

bool writeFailureSimulated = false;

bool WriteAll(HANDLE file, std::string_view content) {
    const char* data = content.data();
    size_t left = content.size();
    if (writeFailureSimulated) left /= 2;  // a disk that fills up halfway
    while (left > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(left, 1 << 30));
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0) return false;
        data += written;
        left -= written;
    }
    return !writeFailureSimulated;
}

// The private temporary folder, and the lock file held open (unshared) for the whole run:
// a folder whose lock can be opened belongs to a run that ended without cleaning up.
std::string tempDirPath;
HANDLE tempLock = INVALID_HANDLE_VALUE;
constexpr const char* kTempPrefix = "tandrel-";
constexpr const char* kTempLock = ".lock";
// The folder must take a file as large as the font it will hold, with room to spare.
constexpr LONGLONG kTempProbeBytes = 1 << 20;

// Removes a folder and everything in it; a link inside is removed, never followed.
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            const DWORD attributes = entry.dwFileAttributes;
            if (attributes & FILE_ATTRIBUTE_READONLY)
                SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) &&
                !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                RemoveTree(path);
            } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveDirectoryW(path.c_str());
            } else {
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}

void RemoveTempDir() {
    if (tempDirPath.empty()) return;
    if (tempLock != INVALID_HANDLE_VALUE) CloseHandle(tempLock);
    tempLock = INVALID_HANDLE_VALUE;
    RemoveTree(Wide(tempDirPath.substr(0, tempDirPath.size() - 1)));
}

// True when nobody holds the file open: it can be opened without sharing at once.
bool LockIsFree(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool disk = IsDiskFile(file);
    CloseHandle(file);
    return disk;
}

// Removes the folders that earlier runs left in base: only folders named like ours, not
// links, whose lock no running game holds.
void RemoveStaleTempDirs(const std::string& base) {
    const std::wstring wideBase = Wide(base);
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((wideBase + Wide(kTempPrefix) + L"*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return;
    std::vector<std::wstring> stale;
    do {
        const std::wstring name = entry.cFileName;
        if (name.size() != std::char_traits<char>::length(kTempPrefix) + 6) continue;
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        // A folder without a lock is left alone, whoever made it.
        if (LockIsFree(wideBase + name + L"\\" + Wide(kTempLock))) stale.push_back(wideBase + name);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    for (const std::wstring& folder : stale)
        RemoveTree(folder);
}

// A new private folder in base that can hold the run's files, locked for this run.
std::string TryTempDir(const std::string& base) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string folder = base + kTempPrefix + RandomSuffix() + "/";
        if (!CreateDirectoryW(Wide(folder).c_str(), nullptr)) {
            if (GetLastError() == ERROR_ALREADY_EXISTS) continue;
            return "";
        }
        // Made and locked in one step: opened without sharing until the process ends.
        HANDLE lock = CreateFileW(Wide(folder + kTempLock).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        LARGE_INTEGER probe{}, start{};
        probe.QuadPart = kTempProbeBytes;
        // Sized like the font first, so a full disk shows here.
        const bool usable =
            lock != INVALID_HANDLE_VALUE && SetFilePointerEx(lock, probe, nullptr, FILE_BEGIN) &&
            SetEndOfFile(lock) && SetFilePointerEx(lock, start, nullptr, FILE_BEGIN) &&
            SetEndOfFile(lock);
        if (!usable) {
            if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
            RemoveTree(Wide(folder.substr(0, folder.size() - 1)));
            return "";
        }
        tempLock = lock;
        return folder;
    }
    return "";
}

std::string KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::string result;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path)) && path && path[0])
        result = WithSlash(GamePath(path));
    CoTaskMemFree(path);
    return result;
}

// Where the run's private folder may go: the user's temporary folder, then the local
// application-data folder.
std::vector<std::string> TempBases() {
    std::vector<std::string> bases;
    wchar_t buffer[MAX_PATH + 2];
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    if (length > 0 && length <= MAX_PATH + 1) bases.push_back(WithSlash(GamePath(buffer)));
    if (std::string local = KnownFolder(FOLDERID_LocalAppData); !local.empty())
        bases.push_back(local + "Temp/");
    return bases;
}

std::string MakeTempDir() {
    const std::vector<std::string> bases = TempBases();
    for (const std::string& base : bases) {
        RemoveStaleTempDirs(base);
        std::string folder = TryTempDir(base);
        if (folder.empty()) continue;
        tempDirPath = folder;
        std::atexit(RemoveTempDir);
        return tempDirPath;
    }
    std::string tried;
    for (const std::string& base : bases)
        tried += (tried.empty() ? "" : ", ") + base;
    std::fprintf(stderr, "Tandrel: no folder for temporary files could be made (tried %s)\n",
                 tried.c_str());
    return "";
}

DWORD Attributes(const std::string& path) {
    return GetFileAttributesW(Wide(path).c_str());
}

}  // namespace

std::string ProgramPath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return "";
        if (length < buffer.size()) return GamePath(std::wstring_view(buffer.data(), length));
        buffer.resize(buffer.size() * 2);
    }
}

std::string ProgramDir() {
    std::string path = ProgramPath();
    return path.empty() ? "" : FolderOf(path);
}

std::string HomeDir() {
    return KnownFolder(FOLDERID_Profile);
}

std::string AppDataDir() {
    return KnownFolder(FOLDERID_RoamingAppData);
}

std::string TempDir() {
    static const std::string path = MakeTempDir();
    return path;
}

bool FileExists(const std::string& path) {
    return Attributes(path) != INVALID_FILE_ATTRIBUTES;
}

bool DirectoryExists(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderWritable(const std::string& path) {
    if (!DirectoryExists(path)) return false;
    // Windows answers this only by trying: a file that goes again when it is closed.
    const std::string probe = WithSlash(path) + ".tandrel-probe-" + RandomSuffix();
    HANDLE file = CreateFileW(Wide(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

int64_t FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data)) return -1;
    return static_cast<int64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

bool CreateDirectory(const std::string& path) {
    if (CreateDirectoryW(Wide(path).c_str(), nullptr)) return true;
    return GetLastError() == ERROR_ALREADY_EXISTS && DirectoryExists(path);
}

bool DeleteFile(const std::string& path) {
    return DeleteFileW(Wide(path).c_str()) != 0;
}

bool WriteFileAtomic(const std::string& path, std::string_view content) {
    if (path.empty() || path.back() == '/' || path.back() == '\\') return false;
    std::string sibling;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        sibling = path + ".tmp-" + RandomSuffix();
        // Unshared while it is written: the next start removes only siblings nobody holds.
        file = CreateFileW(Wide(sibling).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = WriteAll(file, content) && FlushFileBuffers(file);
    ok = CloseHandle(file) && ok;
    const std::wstring target = Wide(path), replacement = Wide(sibling);
    if (ok) {
        // ReplaceFileW keeps the old file's attributes and permissions; where it cannot (no
        // old file, another volume's rules), a rename that replaces in one step.
        ok =
            (FileExists(path) && ReplaceFileW(target.c_str(), replacement.c_str(), nullptr,
                                              REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) ||
            MoveFileExW(replacement.c_str(), target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    }
    if (!ok) {
        DeleteFileW(replacement.c_str());
        return false;
    }
    return true;
}

int OpenRegularFile(const std::string& path) {
    HANDLE file = OpenForReading(path);
    if (file == INVALID_HANDLE_VALUE) return -1;
    if (!IsDiskFile(file)) {
        CloseHandle(file);
        return -1;
    }
    // Binary: the C library must not touch line ends.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (fd < 0) CloseHandle(file);
    return fd;
}

bool IsRegularFile(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

bool ReadWholeFile(const std::string& path, std::string& content) {
    content.clear();
    HANDLE file = OpenForReading(path);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = IsDiskFile(file);
    char chunk[65536];
    while (ok) {
        DWORD got = 0;
        if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) ok = false;
        if (got == 0) break;
        content.append(chunk, got);
    }
    CloseHandle(file);
    if (!ok) content.clear();
    return ok;
}

bool ReadFileAt(int fd, void* out, size_t size, uint64_t offset) {
    HANDLE file = HandleOf(fd);
    if (file == INVALID_HANDLE_VALUE) return false;
    auto* dst = static_cast<char*>(out);
    while (size > 0) {
        // Each read names its own offset, so readers on other threads do not disturb it.
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD got = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1 << 30));
        if (!ReadFile(file, dst, chunk, &got, &at) || got == 0) return false;
        dst += got;
        size -= got;
        offset += got;
    }
    return true;
}

int64_t OpenFileSize(int fd) {
    LARGE_INTEGER size;
    HANDLE file = HandleOf(fd);
    if (file == INVALID_HANDLE_VALUE || !GetFileSizeEx(file, &size)) return -1;
    return size.QuadPart;
}

bool WriteToFile(int fd, std::string_view data) {
    HANDLE file = HandleOf(fd);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool simulated = std::exchange(writeFailureSimulated, false);
    const bool ok = WriteAll(file, data);
    writeFailureSimulated = simulated;
    return ok;
}

void CloseFile(int fd) {
    _close(fd);
}

int CreateNewFile(const std::string& path) {
    // Not shared: a second run cannot open the file while this one holds it.
    HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        errno = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? EEXIST : EACCES;
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    if (fd < 0) CloseHandle(file);
    return fd;
}

bool RenameOver(const std::string& from, const std::string& to) {
    return MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

int64_t LocalDateNow() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    // Days from 1970-01-01 to the date, counted from 1 March so leap days end each year.
    const int64_t year = now.wMonth <= 2 ? now.wYear - 1 : now.wYear;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t month = now.wMonth > 2 ? now.wMonth - 3 : now.wMonth + 9;
    const int64_t dayOfYear = (153 * month + 2) / 5 + now.wDay - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const int64_t days = era * 146097 + dayOfEra - 719468;
    // The local wall-clock time counted as if it were UTC, so formatting needs no zone.
    return days * 86400 + now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
}

void GiveBackHeapMemory() {
    _heapmin();
}

void SetEnvironmentValue(const char* name, const char* value) {
    // Both copies of the environment: the C library's, which SDL reads, and the process's.
    _putenv_s(name, value ? value : "");
    SetEnvironmentVariableW(Wide(name).c_str(), value ? Wide(value).c_str() : nullptr);
}

const char* NullDeviceName() {
    return "NUL";
}

void LowerThreadPriority() {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
}

void ShareOneHeap() {
    // Every thread allocates from the C library's one heap on Windows already.
}

void RemoveStaleSiblings(const std::string& path) {
    const std::string folder = FolderOf(path);
    const std::wstring prefix = Wide(path.substr(folder.size()) + ".tmp-");
    const std::wstring wideFolder = Wide(folder);
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((wideFolder + prefix + L"*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return;
    std::vector<std::wstring> stale;
    do {
        const std::wstring name = entry.cFileName;
        // The siblings WriteFileAtomic makes: the name, ".tmp-" and six characters.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        if (LockIsFree(wideFolder + name)) stale.push_back(wideFolder + name);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    for (const std::wstring& sibling : stale)
        DeleteFileW(sibling.c_str());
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
