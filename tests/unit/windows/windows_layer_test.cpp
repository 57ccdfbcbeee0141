// The Windows layer under the game: UTF-8 paths reaching Windows as the right UTF-16 names,
// the atomic replacement and its stale siblings, the unshared files, the private temporary
// folder and the machine's facts for the run log, each checked against Windows itself.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <cpuid.h>
#include <cerrno>
#include <cstring>
#include <string>

#include "base/paths.h"
#include "platform/system.h"
#include "platform/testing.h"

namespace {

// Sizes the buffer to the UTF-8 byte count, which is always enough because no UTF-8 sequence
// yields more UTF-16 units than it has bytes; the buffer is then cut to the units actually
// written, so a conversion that fails (returning 0) gives an empty string.
std::wstring WideOf(const std::string& text) {
    std::wstring wide(text.size(), L'\0');
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         wide.data(), static_cast<int>(wide.size()));
    wide.resize(static_cast<size_t>(size));
    return wide;
}

// A folder of the test's own under the private temporary folder, with a name no ANSI code
// page holds: Greek, Cyrillic, Japanese and a character outside the 16-bit plane.
class NonAsciiFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's own name makes each test's folder distinct, and the trailing slash lets later
        // paths be formed by plain concatenation; the four-byte UTF-8 sequence becomes a surrogate
        // pair in UTF-16.
        folder_ = platform::TempDir() + "Ωμέγα Юникод 日本語 \xF0\x9F\x83\x8F " +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        ASSERT_TRUE(platform::CreateDirectory(folder_));
    }
    void TearDown() override {
        // Switched off first, so a test that stopped between turning the failure on and off cannot
        // leave it on for the next test.
        platform::testing::SimulateWriteFailure(false);
        WIN32_FIND_DATAW entry;
        const std::wstring wide = WideOf(folder_);
        HANDLE find = FindFirstFileW((wide + L"*").c_str(), &entry);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                // The listing also returns "." and "..", which DeleteFileW cannot delete; only the
                // files go, and RemoveDirectoryW then succeeds only if the folder is empty.
                DeleteFileW((wide + entry.cFileName).c_str());
            } while (FindNextFileW(find, &entry));
            FindClose(find);
        }
        RemoveDirectoryW(wide.c_str());
    }
    // The names Windows itself holds in the folder.
    std::vector<std::wstring> Names() {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW entry;
        HANDLE find = FindFirstFileW((WideOf(folder_) + L"*").c_str(), &entry);
        // A folder that cannot be listed gives an empty list, which the size checks below then
        // report as a failure.
        if (find == INVALID_HANDLE_VALUE) return names;
        do {
            const std::wstring name = entry.cFileName;
            if (name != L"." && name != L"..") names.push_back(name);
        } while (FindNextFileW(find, &entry));
        FindClose(find);
        return names;
    }
    std::string folder_;
};

TEST_F(NonAsciiFolder, NamesReachWindowsAsTheirUtf16) {
    const std::string name = "Préférences ✓ \xF0\x9F\x83\x8F.prefs";
    const std::string path = folder_ + name;
    // The file is written through the atomic replacement, and Windows must then list exactly one
    // entry whose UTF-16 name equals the converted UTF-8 name.
    ASSERT_TRUE(platform::WriteFileAtomic(path, "Language = fr_FR\r\n"));
    EXPECT_EQ(Names(), std::vector<std::wstring>{WideOf(name)});
    EXPECT_TRUE(platform::DirectoryExists(folder_));
    EXPECT_TRUE(platform::FolderWritable(folder_));
    EXPECT_TRUE(platform::FileExists(path));
    EXPECT_TRUE(platform::IsRegularFile(path));
    EXPECT_FALSE(platform::IsRegularFile(folder_));
    // 18 bytes: "Language" (8) plus " = " (3) plus "fr_FR" (5) plus CR LF (2).
    EXPECT_EQ(platform::FileSize(path), 18);
    std::string content;
    ASSERT_TRUE(platform::ReadWholeFile(path, content));
    // Binary both ways: the line end is not doubled or dropped.
    EXPECT_EQ(content, "Language = fr_FR\r\n");

    const int fd = platform::OpenRegularFile(path);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(platform::OpenFileSize(fd), 18);
    // Zero-filled with one spare byte, so the three bytes read are still a terminated string for
    // EXPECT_STREQ.
    char part[4] = {};
    // Offset 11 is just past "Language = ", so the three bytes read are "fr_".
    ASSERT_TRUE(platform::ReadFileAt(fd, part, 3, 11));
    EXPECT_STREQ(part, "fr_");
    // Only 2 of the 3 requested bytes lie at offset 16, so a short read counts as a failure.
    EXPECT_FALSE(platform::ReadFileAt(fd, part, 3, 16));  // past the end
    platform::CloseFile(fd);

    // A folder level with such a name is made by the game's own path creation.
    const std::string deeper = folder_ + "Ebene Ä/Уровень/";
    EXPECT_TRUE(CreatePath(deeper));
    EXPECT_TRUE(platform::DirectoryExists(deeper));
    // Innermost level first: RemoveDirectoryW removes only empty folders.
    RemoveDirectoryW(WideOf(deeper).c_str());
    RemoveDirectoryW(WideOf(folder_ + "Ebene Ä/").c_str());

    EXPECT_TRUE(platform::DeleteFile(path));
    EXPECT_FALSE(platform::FileExists(path));
    // A missing file reports size -1 rather than 0.
    EXPECT_EQ(platform::FileSize(path), -1);
}

TEST_F(NonAsciiFolder, AtomicReplaceKeepsTheOldFileOnFailureAndLeavesNoSibling) {
    const std::string path = folder_ + "Tandrel.prefs";
    ASSERT_TRUE(platform::WriteFileAtomic(path, "old"));
    ASSERT_TRUE(platform::WriteFileAtomic(path, "new, longer content"));
    std::string content;
    ASSERT_TRUE(platform::ReadWholeFile(path, content));
    EXPECT_EQ(content, "new, longer content");
    // A single entry means the replacement left no temporary sibling behind.
    EXPECT_EQ(Names().size(), 1u);

    // Held open by a reader that lets others replace it (as an editor or a viewer does).
    HANDLE reader = CreateFileW(WideOf(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    // FILE_SHARE_DELETE on the reader's handle is what lets the replacement go through while the
    // file is open.
    EXPECT_TRUE(platform::WriteFileAtomic(path, "while read"));
    CloseHandle(reader);
    ASSERT_TRUE(platform::ReadWholeFile(path, content));
    EXPECT_EQ(content, "while read");

    platform::testing::SimulateWriteFailure(true);
    // With the simulated failure the call must report false, and the next checks show the previous
    // content intact and no sibling left over.
    EXPECT_FALSE(platform::WriteFileAtomic(path, "torn"));
    platform::testing::SimulateWriteFailure(false);
    ASSERT_TRUE(platform::ReadWholeFile(path, content));
    EXPECT_EQ(content, "while read");
    EXPECT_EQ(Names().size(), 1u);

    // Held without sharing, the file cannot be replaced: the old one stays.
    HANDLE holder = CreateFileW(WideOf(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    // The holder shares nothing, so replacing the file is refused while it stays open.
    EXPECT_FALSE(platform::WriteFileAtomic(path, "refused"));
    CloseHandle(holder);
    ASSERT_TRUE(platform::ReadWholeFile(path, content));
    EXPECT_EQ(content, "while read");
    EXPECT_EQ(Names().size(), 1u);

    // A missing parent folder is not created by the atomic write; the call just fails.
    EXPECT_FALSE(platform::WriteFileAtomic(folder_ + "missing/Tandrel.prefs", "x"));
}

TEST_F(NonAsciiFolder, StaleSiblingsGoButOneBeingWrittenStays) {
    const std::string path = folder_ + "Tandrel.prefs";
    ASSERT_TRUE(platform::WriteFileAtomic(path, "kept"));
    // The stale and busy names carry a six-character suffix; the unrelated one has a longer suffix
    // and must survive the cleanup.
    const std::string stale = path + ".tmp-abc123";
    const std::string busy = path + ".tmp-def456";
    const std::string unrelated = path + ".tmp-toolong7";
    for (const std::string& name : {stale, busy, unrelated})
        ASSERT_TRUE(platform::WriteFileAtomic(name, "x"));
    // Opened with no sharing, so the cleanup's attempt to delete this sibling fails and it stays.
    HANDLE writer = CreateFileW(WideOf(busy).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    platform::RemoveStaleSiblings(path);
    CloseHandle(writer);
    EXPECT_FALSE(platform::FileExists(stale));
    EXPECT_TRUE(platform::FileExists(busy));
    EXPECT_TRUE(platform::FileExists(unrelated));
    EXPECT_TRUE(platform::FileExists(path));
}

TEST_F(NonAsciiFolder, NewFilesAreUnsharedAndNeverReused) {
    const std::string path = folder_ + "Log 2024-03-05--09-07-02.log";
    const int fd = platform::CreateNewFile(path);
    ASSERT_GE(fd, 0);
    // Another run can neither open it nor make it again.
    HANDLE other =
        CreateFileW(WideOf(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(other, INVALID_HANDLE_VALUE);
    if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
    errno = 0;
    // Refused with EEXIST both while the first handle is open and, further down, after it is
    // closed.
    EXPECT_EQ(platform::CreateNewFile(path), -1);
    EXPECT_EQ(errno, EEXIST);
    ASSERT_TRUE(platform::WriteToFile(fd, "Tandrel\r\n\r\n"));
    platform::CloseFile(fd);
    std::string content;
    ASSERT_TRUE(platform::ReadWholeFile(path, content));
    EXPECT_EQ(content, "Tandrel\r\n\r\n");
    errno = 0;
    EXPECT_EQ(platform::CreateNewFile(path), -1);
    EXPECT_EQ(errno, EEXIST);

    EXPECT_TRUE(platform::RenameOver(path, folder_ + "renamed.log"));
    EXPECT_FALSE(platform::FileExists(path));
    EXPECT_TRUE(platform::FileExists(folder_ + "renamed.log"));
}

TEST(WindowsFolders, UserFolderIsTheRoamingApplicationData) {
    PWSTR roaming = nullptr;
    ASSERT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming)));
    std::wstring expected = roaming;
    CoTaskMemFree(roaming);
    for (wchar_t& c : expected)
        if (c == L'\\') c = L'/';
    // The roaming folder with backslashes turned to forward slashes and one trailing slash;
    // UserFolder appends its argument and another trailing slash.
    EXPECT_EQ(WideOf(platform::AppDataDir()), expected + L"/");
    EXPECT_EQ(WideOf(UserFolder("wendlow game studio/Tandrel")),
              expected + L"/wendlow game studio/Tandrel/");

    wchar_t program[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring path(program, length);
    for (wchar_t& c : path)
        if (c == L'\\') c = L'/';
    EXPECT_EQ(WideOf(platform::ProgramPath()), path);
    // Cutting after the last slash keeps the slash, so the folder ends in "/" like the others.
    EXPECT_EQ(WideOf(platform::ProgramDir()), path.substr(0, path.rfind(L'/') + 1));
}

TEST(WindowsFolders, TempFolderIsLockedWhileInUse) {
    const std::string temp = platform::TempDir();
    ASSERT_FALSE(temp.empty());
    wchar_t base[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, base);
    std::wstring expected = base;
    for (wchar_t& c : expected)
        if (c == L'\\') c = L'/';
    // rfind with start position 0 only matches at the very beginning, making this a starts-with
    // check on the system temporary path plus the prefix.
    EXPECT_EQ(WideOf(temp).rfind(expected + L"tandrel-", 0), 0u);
    // The lock is held: no other run can open it, so none takes the folder for stale.
    HANDLE lock = CreateFileW(WideOf(temp + ".lock").c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(lock, INVALID_HANDLE_VALUE);
    // Read straight after CreateFileW, before any other call can overwrite the last error.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
}

TEST(WindowsMachine, RunLogFactsComeFromWindows) {
    using RtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOEXW*);
    // RtlGetVersion is looked up by name in ntdll because, unlike GetVersionEx, it reports the
    // real version whatever the program's compatibility manifest says; 0 is its success status.
    auto get = reinterpret_cast<RtlGetVersion>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    ASSERT_NE(get, nullptr);
    OSVERSIONINFOEXW version{};
    version.dwOSVersionInfoSize = sizeof version;
    ASSERT_EQ(get(&version), 0);
    EXPECT_EQ(platform::OsVersionCode(),
              platform::WindowsVersionCode(true, static_cast<int>(version.dwMajorVersion),
                                           static_cast<int>(version.dwMinorVersion),
                                           static_cast<int>(version.dwBuildNumber),
                                           version.wProductType == VER_NT_WORKSTATION));
    EXPECT_NE(platform::OsVersionCode(), 200);

    unsigned int regs[4];
    char brand[49] = {};
    // Leaf 0x80000000 returns the highest extended leaf in regs[0]; only if 0x80000004 is
    // reachable are the three brand leaves read, 16 bytes each into 48 bytes, leaving brand[48] as
    // the terminator.
    ASSERT_TRUE(__get_cpuid(0x80000000u, &regs[0], &regs[1], &regs[2], &regs[3]));
    if (regs[0] >= 0x80000004u) {
        for (unsigned int leaf = 0; leaf < 3; ++leaf) {
            __get_cpuid(0x80000002u + leaf, &regs[0], &regs[1], &regs[2], &regs[3]);
            std::memcpy(brand + leaf * 16, regs, 16);
        }
    }
    std::string name = brand;
    // An all-blank name gives npos here, and erasing to npos empties it, so the expected text
    // becomes "Unknown CPU".
    name.erase(0, name.find_first_not_of(" \t"));
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    EXPECT_EQ(platform::CpuName(), name.empty() ? "Unknown CPU" : name);

    DWORD_PTR process = 0, system = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
    // Counts are set bits of the affinity masks: a process mask of binary 1011 gives 3 usable
    // cores, while the system mask gives the total.
    EXPECT_EQ(platform::CpuCoreCount(), __builtin_popcountll(process));
    EXPECT_EQ(platform::CpuTotalCount(), __builtin_popcountll(system));
    EXPECT_GE(platform::CpuPhysicalCores(), 1);
    EXPECT_LE(platform::CpuPhysicalCores(), platform::CpuTotalCount());

    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    ASSERT_TRUE(GlobalMemoryStatusEx(&memory));
    EXPECT_EQ(platform::PhysicalMemoryBytes(), static_cast<int64_t>(memory.ullTotalPhys));
    EXPECT_GT(platform::AvailableMemoryBytes(), 0);
    EXPECT_LE(platform::AvailableMemoryBytes(), platform::PhysicalMemoryBytes());

    // The locale in the game's form: language, underscore, region, as Windows names it.
    wchar_t locale[LOCALE_NAME_MAX_LENGTH];
    // The returned length includes the terminator; 0 means failure.
    ASSERT_GT(GetUserDefaultLocaleName(locale, LOCALE_NAME_MAX_LENGTH), 0);
    std::wstring expected = locale;
    for (wchar_t& c : expected)
        if (c == L'-') c = L'_';
    EXPECT_EQ(WideOf(platform::LocaleName()), expected);
    EXPECT_EQ(platform::LocaleName().find('-'), std::string::npos);
}

TEST(WindowsClock, LocalDateIsTheWallClock) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::string shown =
        platform::FormatDate("%yyyy-%mm-%dd %hh:%ii", platform::LocalDateNow());
    char expected[32];
    std::snprintf(expected, sizeof expected, "%04d-%02d-%02d %02d:%02d", now.wYear, now.wMonth,
                  now.wDay, now.wHour, now.wMinute);
    // Unless the minute turned between the two readings.
    if (shown != expected) {
        GetLocalTime(&now);
        std::snprintf(expected, sizeof expected, "%04d-%02d-%02d %02d:%02d", now.wYear, now.wMonth,
                      now.wDay, now.wHour, now.wMinute);
    }
    EXPECT_EQ(shown, expected);
}

}  // namespace
