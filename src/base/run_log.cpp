// The run log file: buffered writes in 4096-byte chunks, CR LF line ends, UTF-8. The
// buffer also goes to disk at every section's end and before a fatal message, so a run
// that is killed leaves what it had logged.
#include "base/run_log.h"

#include <cerrno>

#include "platform/system.h"

RunLogState RunLog;

namespace {

constexpr size_t kLogBufferSize = 4096;

void Append(std::string_view text) {
    RunLog.Buffer.append(EscapeForLog(text, true));
    RunLog.Buffer.append("\r\n");
    if (RunLog.Buffer.size() >= kLogBufferSize) FlushRunLog();
}

// "Log 2024-03-05--09-07-02.log", then "Log 2024-03-05--09-07-02 (2).log" and on.
std::string NumberedName(const std::string& path, int number) {
    if (number == 1) return path;
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    const size_t at =
        dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path.size() : dot;
    return path.substr(0, at) + " (" + std::to_string(number) + ")" + path.substr(at);
}

constexpr int kMaxLogNumber = 100;

}  // namespace

bool OpenRunLog(const std::string& path, std::string_view title) {
    CloseRunLog();
    // A log is never emptied or shared: a second run in the same second, or one started
    // again after the first ended, writes its own file beside the first.
    for (int number = 1; number <= kMaxLogNumber; ++number) {
        const std::string name = NumberedName(path, number);
        int fd = platform::CreateNewFile(name);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        RunLog.Fd = fd;
        RunLog.Path = name;
        Append(title);
        return true;
    }
    return false;
}

void FlushRunLog() {
    if (RunLog.Fd < 0 || RunLog.Buffer.empty()) return;
    const bool whole = platform::WriteToFile(RunLog.Fd, RunLog.Buffer);
    if (whole) RunLog.Written += static_cast<long long>(RunLog.Buffer.size());
    RunLog.Buffer.clear();
    if (whole) return;
    RunLog.Enabled = false;
    // A full disk would otherwise leave an empty log behind, telling nothing.
    if (RunLog.Written == 0) {
        platform::CloseFile(RunLog.Fd);
        platform::DeleteFile(RunLog.Path);
        RunLog.Fd = -1;
        RunLog.Path.clear();
    }
}

void EnableRunLog() {
    if (RunLog.Fd >= 0) RunLog.Enabled = true;
}

void WriteLogLine(std::string_view text) {
    if (!RunLog.Enabled) return;
    Append(text);
    // An empty line ends a section.
    if (text.empty()) FlushRunLog();
    if (!RunLog.Enabled) RunLog.Buffer.clear();
}

void ResetRunLog() {
    CloseRunLog();
    RunLog = RunLogState{};
}

void CloseRunLog() {
    if (RunLog.Fd >= 0) {
        FlushRunLog();
        platform::CloseFile(RunLog.Fd);
    }
    RunLog.Fd = -1;
    RunLog.Path.clear();
    RunLog.Enabled = false;
    RunLog.Buffer.clear();
    RunLog.Written = 0;
}

std::string EscapeForLog(std::string_view text, bool keepTabs) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 0x20 && byte != 0x7f) || (keepTabs && c == '\t')) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

std::string LogSeparator(int count) {
    return std::string(static_cast<size_t>(count), '\t');
}

void LogLine(std::string_view label, std::string_view value) {
    if (!RunLog.Enabled) return;
    std::string line(label);
    line += LogSeparator(2);
    // A tab inside a value would read as a separator.
    line += EscapeForLog(value);
    WriteLogLine(line);
}

void LogLine(std::string_view label, long long value) {
    LogLine(label, std::to_string(value));
}

void LogResult(std::string_view label, bool ok) {
    LogLine(label, ok ? "OK" : "FAILED");
}

void LogHeading(std::string_view heading) {
    WriteLogLine(heading);
}
