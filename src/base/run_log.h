// The optional run log ("/LOG"): the machine, the game, its paths and settings and the
// outcome of every start-up step, one file per run. Writing is always allowed and does
// nothing while the log is off.
#pragma once

#include <string>
#include <string_view>

struct RunLogState {
    int Fd = -1;
    bool Enabled = false;
    std::string StartStamp;
    std::string Path;       // the file's name, numbered when the first name was taken
    std::string Buffer;     // lines wait here until 4096 bytes, a section's end or the run's end
    long long Written = 0;  // bytes on disk
};
extern RunLogState RunLog;
// Closes any open log and forgets it.
void ResetRunLog();

inline constexpr const char* kLogVersion = "1.2";
inline constexpr const char* kLanguageVersion = "2.0";

// Creates the file and writes `title` as its first line. A file that exists is left
// alone: the log takes the name with " (2)", " (3)"... before the extension instead.
bool OpenRunLog(const std::string& path, std::string_view title);
void EnableRunLog();
// Writes `text` and CR LF while the log is on; a failed write switches the log off, and
// removes the file when nothing of it reached the disk. Control characters but the tab are
// written as "\n", "\r" or "\xNN", so that every line stays one line.
void WriteLogLine(std::string_view text);
// `text` with every control character written as in a log line, the tab too.
std::string EscapeForLog(std::string_view text, bool keepTabs = false);
// Puts the lines waiting in the buffer on disk.
void FlushRunLog();
// Flushes and closes the file (end of the program).
void CloseRunLog();
std::string LogSeparator(int count);

// "label<TAB><TAB>value".
void LogLine(std::string_view label, std::string_view value);
void LogLine(std::string_view label, long long value);
// "label<TAB><TAB>OK" or "FAILED".
void LogResult(std::string_view label, bool ok);
void LogHeading(std::string_view heading);
