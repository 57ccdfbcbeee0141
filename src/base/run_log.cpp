// The run log file: buffered writes in 4096-byte chunks, CR LF line ends, UTF-8.
#include "base/run_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>

namespace {

constexpr size_t kLogBufferSize = 4096;

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void FlushRunLog() {
    if (RunLog.Fd < 0 || RunLog.Buffer.empty()) return;
    if (!WriteAll(RunLog.Fd, RunLog.Buffer)) RunLog.Enabled = false;
    RunLog.Buffer.clear();
}

void Append(std::string_view text) {
    RunLog.Buffer.append(text);
    RunLog.Buffer.append("\r\n");
    if (RunLog.Buffer.size() >= kLogBufferSize) FlushRunLog();
}

}  // namespace

bool OpenRunLog(const std::string& path, std::string_view title) {
    CloseRunLog();
    // Not shared with a second run that starts in the same second: the lock comes before
    // the file is emptied, so that run leaves this one's log alone.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ftruncate(fd, 0) != 0) {
        close(fd);
        return false;
    }
    RunLog.Fd = fd;
    Append(title);
    return true;
}

void EnableRunLog() {
    if (RunLog.Fd >= 0) RunLog.Enabled = true;
}

void WriteLogLine(std::string_view text) {
    if (!RunLog.Enabled) return;
    Append(text);
    if (!RunLog.Enabled) RunLog.Buffer.clear();
}

void CloseRunLog() {
    if (RunLog.Fd >= 0) {
        FlushRunLog();
        close(RunLog.Fd);
    }
    RunLog.Fd = -1;
    RunLog.Enabled = false;
    RunLog.Buffer.clear();
}

std::string LogSeparator(int count) {
    return std::string(static_cast<size_t>(count), '\t');
}

void LogLine(std::string_view label, std::string_view value) {
    if (!RunLog.Enabled) return;
    std::string line(label);
    line += LogSeparator(2);
    line += value;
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
