// The language archive over libarchive's ZIP reader.
#include "assets/language_pack.h"

#include <archive.h>
#include <archive_entry.h>

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "platform/system.h"

namespace {

// Each call to WriteEntry allocates one buffer of this size on the heap, and reads from the
// archive in pieces no larger than it.
constexpr size_t kChunkBytes = 2 * 1024 * 1024;
// libarchive reads the file descriptor in blocks of this size.
constexpr size_t kReadBlockBytes = 64 * 1024;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::string SafeEntryFileName(std::string_view entryName) {
    // Archives made on Windows may use backslashes between folders.
    size_t slash = entryName.find_last_of("/\\");
    std::string_view name =
        slash == std::string_view::npos ? entryName : entryName.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return "";
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "";
    return std::string(name);
}

bool LanguagePack::Open(const std::string& path) {
    // Any earlier reader and descriptor are released first, which lets the lookup by name reopen
    // the same object.
    Close();
    archive_ = archive_read_new();
    if (!archive_) return false;
    archive_read_support_format_zip(archive_);
    // Only a regular file: a named pipe under the archive's name must not hold the game up.
    fd_ = platform::OpenRegularFile(path);
    // On failure, Close frees whatever was set up, so IsOpen() is false afterwards.
    if (fd_ < 0 || archive_read_open_fd(archive_, fd_, kReadBlockBytes) != ARCHIVE_OK) {
        Close();
        return false;
    }
    path_ = path;
    return true;
}

void LanguagePack::Close() {
    if (archive_) archive_read_free(archive_);
    archive_ = nullptr;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
    entryName_.clear();
    entryKind_ = Kind::None;
    entryRead_ = false;
    failed_ = false;
}

bool LanguagePack::NextEntry() {
    // This is reset before any early return, so after the end or a failure there is no current
    // entry and WriteEntry refuses to write.
    entryName_.clear();
    entryKind_ = Kind::None;
    entryRead_ = false;
    if (!archive_ || failed_) return false;
    struct archive_entry* entry = nullptr;
    int status = archive_read_next_header(archive_, &entry);
    if (status == ARCHIVE_EOF) return false;
    // A warning still gives a usable header. Any other status sets failed_, and every later
    // NextEntry returns false until the archive is opened again.
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
        failed_ = true;
        return false;
    }
    const char* name = archive_entry_pathname_utf8(entry);
    // Falls back to the raw name when no UTF-8 form is available, and to "" when there is no name
    // at all.
    if (!name) name = archive_entry_pathname(entry);
    entryName_ = name ? name : "";
    switch (archive_entry_filetype(entry)) {
        case AE_IFREG:
            entryKind_ = Kind::File;
            break;
        case AE_IFDIR:
            entryKind_ = Kind::Folder;
            break;
        default:
            entryKind_ = Kind::Other;
            break;
    }
    return true;
}

int64_t LanguagePack::WriteEntry(const std::string& target, int64_t maxBytes) {
    if (!archive_ || entryKind_ != Kind::File || entryRead_) return -1;
    // This is set before fopen, so even an entry whose target cannot be opened counts as consumed.
    entryRead_ = true;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(target.c_str(), "wb"));
    if (!file) return -1;

    std::unique_ptr<char[]> chunk(new char[kChunkBytes]);
    int64_t total = 0;
    bool ok = true;
    while (ok) {
        la_ssize_t got = archive_read_data(archive_, chunk.get(), kChunkBytes);
        if (got == 0) break;
        // The limit is checked before a chunk is written. With maxBytes at 3 MiB and chunks of 2
        // MiB, the second chunk would bring the total to 4 MiB, so it fails and the file is
        // deleted.
        if (got < 0 || total + got > maxBytes) {
            ok = false;
            break;
        }
        ok = std::fwrite(chunk.get(), 1, static_cast<size_t>(got), file.get()) ==
             static_cast<size_t>(got);
        total += got;
    }
    // The result of fclose counts because buffered writes can fail on close; release stops the
    // unique_ptr from closing the file a second time.
    ok = std::fclose(file.release()) == 0 && ok;
    if (!ok) {
        platform::DeleteFile(target);
        return -1;
    }
    return total;
}

int64_t LanguagePack::WriteEntry(std::string_view name, const std::string& target,
                                 int64_t maxBytes) {
    if (!archive_) return -1;
    // The reader only goes forward: start again from the first entry.
    std::string path = path_;
    // Open clears path_, so the path is copied first.
    if (!Open(path)) return -1;
    // The first match is written. Afterwards the walk stands after that entry, or at the end when
    // there was no match.
    while (NextEntry())
        if (EntryIsFile() && EntryName() == name) return WriteEntry(target, maxBytes);
    return -1;
}
