// Operating-system facts and services: paths and files, clock and date, shuffle,
// locale and machine details.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Windows' own header (which libarchive's brings along) makes these two names macros.
#undef CreateDirectory
#undef DeleteFile

namespace platform {

// Paths are UTF-8 with '/' between folders on every system (Windows takes '/' as well as
// '\'); where the system wants UTF-16 the implementation converts at the call.

// Folder of the program file, with a trailing '/'.
std::string ProgramDir();
std::string ProgramPath();
// The user's application-data folder, trailing '/': $XDG_DATA_HOME, else ~/.local/share;
// on Windows the roaming application-data folder.
std::string AppDataDir();
std::string HomeDir();
// A private folder made for this run (mkdtemp), trailing '/'; removed at exit. Taken from
// the first of $TMPDIR, /tmp, /var/tmp, $XDG_RUNTIME_DIR and the user's cache folder that
// can hold it; "" when none can. Making it also removes the folders earlier runs of this
// user left behind when they were killed.
std::string TempDir();
// Removes the run's private folder and what is in it, as the exit does: for an end that runs
// no exit handlers.
void LetGoOfTempDir();

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Whether this process may make and replace files in the folder: false for a folder the
// user may not write and for a read-only file system.
bool FolderWritable(const std::string& path);
int64_t FileSize(const std::string& path);      // -1 when missing
bool CreateDirectory(const std::string& path);  // one level
bool DeleteFile(const std::string& path);
// Replaces a file atomically: writes a sibling, syncs it, renames it over the old one.
// On failure the old file is left as it was.
bool WriteFileAtomic(const std::string& path, std::string_view content);
// Reads a regular file; a named pipe, a device or a folder is refused without waiting.
bool ReadWholeFile(const std::string& path, std::string& content);
// Opens a regular file for reading without waiting on a named pipe or a device; the
// descriptor (close-on-exec) or -1.
int OpenRegularFile(const std::string& path);
bool IsRegularFile(const std::string& path);
// Reads exactly size bytes at offset without moving the descriptor's position; false when
// the file ends first or a read fails. Safe beside other readers of the same descriptor.
bool ReadFileAt(int fd, void* out, size_t size, uint64_t offset);
int64_t OpenFileSize(int fd);  // -1 when unknown
bool WriteToFile(int fd, std::string_view data);
void CloseFile(int fd);
// Creates a new file for writing only, which no other program may open while this one
// holds it; -1 when it cannot be made, with errno EEXIST when the name is taken.
int CreateNewFile(const std::string& path);
// Renames a file over another, which is replaced in one step.
bool RenameOver(const std::string& from, const std::string& to);
// Removes the siblings WriteFileAtomic left beside path in runs that were killed while
// writing it (never one that a running game is writing).
void RemoveStaleSiblings(const std::string& path);

// Start-up decodes on helper threads of its own. Their memory comes from the one heap the
// game hands back at each change of screen, rather than from heaps of their own that would
// keep what they once held; to be called before any such thread starts.
void ShareOneHeap();
// Hands the free memory of the heap back to the system.
void GiveBackHeapMemory();
// Sets a variable of this process's environment; null removes it.
void SetEnvironmentValue(const char* name, const char* value);
// The file that swallows whatever is written to it.
const char* NullDeviceName();
// The calling thread gives way to the program's other threads where the system lets a
// thread do so (a helper whose result is wanted later than theirs).
void LowerThreadPriority();

// Milliseconds from a monotonic high-resolution counter.
int64_t ElapsedMilliseconds();
// Pins the clock at a value so tests can drive the play time; a negative value lets the
// real counter run again.
void SetClockForTests(int64_t milliseconds);
void Delay(int milliseconds);

// Local date and time as seconds since 1970 in local time, and its formatting with the
// tokens %yyyy %yy %mm %dd %hh %ii %ss (year, month, day, hour, minute, second).
int64_t LocalDateNow();
std::string FormatDate(std::string_view mask, int64_t date);

// Shuffles an array in place, every order equally likely.
void ShuffleInts(int32_t* values, int count);

// The user's locale name, such as "de_DE"; empty when there is none. Taken from the
// first set of LC_ALL, LC_MESSAGES and LANG.
std::string LocaleName();
// The locale name in one such value: "de_DE.UTF-8" gives "de_DE", "C" and "POSIX" none.
std::string LocaleNameFrom(std::string_view value);

// Machine details for the run log.
int OsVersionCode();  // the Windows code of WindowsVersionCode, 200 for any other system
// The run log's code of a Windows version: NT or the 95 line, major.minor and build, and
// whether it is a workstation (not a server); 200 for a version the codes do not know.
int WindowsVersionCode(bool nt, int major, int minor, int build, bool workstation);
std::string OsName();
std::string CpuName();  // "Unknown CPU" when the processor does not name itself
int CpuCoreCount();     // logical processors usable by this process
int CpuTotalCount();    // logical processors in the system
int CpuPhysicalCores();
int64_t PhysicalMemoryBytes();
int64_t AvailableMemoryBytes();
bool Is64BitBuild();

}  // namespace platform
