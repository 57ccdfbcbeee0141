// The language archive "Tandrel.languages": a ZIP archive whose entries are walked by
// name and kind, and written one at a time into files.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

struct archive;

class LanguagePack {
  public:
    LanguagePack() = default;
    LanguagePack(const LanguagePack&) = delete;
    LanguagePack& operator=(const LanguagePack&) = delete;
    ~LanguagePack() { Close(); }

    // Opens a ZIP archive. Fails for a missing file or one that is not a ZIP archive.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return archive_ != nullptr; }

    // Moves to the next entry; false at the end, or when the directory cannot be read
    // (then Failed() tells the two apart).
    bool NextEntry();
    bool Failed() const { return failed_; }
    // The entry's name as stored in the archive (UTF-8), which may carry folders.
    const std::string& EntryName() const { return entryName_; }
    bool EntryIsFile() const { return entryKind_ == Kind::File; }
    bool EntryIsFolder() const { return entryKind_ == Kind::Folder; }

    // Writes the current entry's content into `target` in chunks of 2 MiB and returns
    // the number of bytes written, or -1 on failure (the partial file is then deleted).
    // An entry longer than `maxBytes` is a failure.
    int64_t WriteEntry(const std::string& target,
                       int64_t maxBytes = std::numeric_limits<int64_t>::max());
    // Looks for the first file entry of that exact name from the start of the archive
    // and writes it; -1 when there is none.
    int64_t WriteEntry(std::string_view name, const std::string& target,
                       int64_t maxBytes = std::numeric_limits<int64_t>::max());

  private:
    enum class Kind { None, File, Folder, Other };

    struct archive* archive_ = nullptr;
    int fd_ = -1;
    std::string path_;
    std::string entryName_;
    Kind entryKind_ = Kind::None;
    bool entryRead_ = false;  // the current entry's data has been consumed
    bool failed_ = false;
};

// The last part of an archive entry's name, safe to use as a file name in a folder of
// our own: no folders, no "." or "..", no control characters. "" when there is none.
std::string SafeEntryFileName(std::string_view entryName);
