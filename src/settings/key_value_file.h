// Key-value text files: groups, keys and comments, read whole into an ordered list of
// entries and written whole when closed. The preferences and the language files use them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class KeyValueEntryKind { Group, Comment, Key };

struct KeyValueEntry {
    KeyValueEntryKind Kind = KeyValueEntryKind::Key;
    std::string Name;   // group name, comment text or key name
    std::string Value;  // keys only; trailing blanks are kept, the readers remove them
    bool operator==(const KeyValueEntry&) const = default;
};

// One file: its entries, the current group, the key position and the walks. Names and
// lookups are UTF-8; group and key names compare ignoring the case of ASCII letters.
class KeyValueFile {
  public:
    // Reads and parses the whole file. Fails for a missing or unreadable file.
    bool Open(const std::string& path);
    // Parses bytes as they would come from a file (byte-order mark or ISO 8859-1).
    void OpenFromMemory(std::string_view bytes);
    // Starts an empty file that replaces `path` when closed. The old file stays as it
    // is until then, so a crash or a full disk never leaves it half-written or empty.
    bool Create(const std::string& path);
    // Writes the file if it was created or changed, then forgets it. False only when
    // a needed write failed.
    bool Close();
    bool IsOpen() const { return open_; }

    bool SelectGroup(std::string_view name);
    std::string ReadString(std::string_view key, std::string_view defaultValue) const;
    int32_t ReadInteger(std::string_view key, int32_t defaultValue) const;

    void WriteComment(std::string_view text);
    void WriteString(std::string_view key, std::string_view value);
    void WriteInteger(std::string_view key, int32_t value);

    bool ExamineGroups();
    bool NextGroup();
    // Name of the current group ("" when there is none).
    std::string GroupName() const;
    bool ExamineKeys();
    bool NextKey();
    std::string KeyName() const;
    std::string KeyValue() const;

    const std::vector<KeyValueEntry>& Entries() const { return entries_; }
    // The file's bytes as Close writes them.
    std::string Serialise() const;

  private:
    static constexpr ptrdiff_t kNone = -1;

    void Reset();
    ptrdiff_t FindKey(std::string_view key) const;
    // Index where the current group (or the part above the first group) ends.
    ptrdiff_t EndOfCurrentGroup() const;
    void Insert(ptrdiff_t at, KeyValueEntry entry);
    // Turns a pending group into a real group line at the end of the file.
    void MaterialisePendingGroup();

    bool open_ = false;
    bool modified_ = false;
    std::string path_;
    std::vector<KeyValueEntry> entries_;
    ptrdiff_t group_ = kNone;        // current group line, or none (above the first group)
    ptrdiff_t keyPosition_ = kNone;  // where comments go and key walks stand
    bool atKey_ = false;             // the key walk stands on a key
    ptrdiff_t groupWalk_ = kNone;
    std::optional<std::string> pendingGroup_;
};

// Text helpers shared by the reader and its tests.
// Converts file bytes to UTF-8: after a byte-order mark the rest is UTF-8 (malformed
// sequences become U+FFFD), otherwise every byte is one ISO 8859-1 character.
std::string DecodeKeyValueText(std::string_view bytes);
std::vector<KeyValueEntry> ParseKeyValueText(std::string_view utf8);
// C decimal integer: leading white space, optional sign, digits; saturates at the int32
// limits; 0 when there are no digits.
int32_t ParseDecimal(std::string_view text);

// The one file open at a time, as the preferences and language code use it. Opening or
// creating closes (and if needed writes) the file open before.
KeyValueFile& CurrentKeyValueFile();
// Forgets the current file, open or not, without writing it.
void ResetKeyValueFile();
bool OpenKeyValueFile(const std::string& path);
bool CreateKeyValueFile(const std::string& path);
bool CloseKeyValueFile();
bool SelectGroup(std::string_view name);
std::string ReadString(std::string_view key, std::string_view defaultValue = "");
int32_t ReadInteger(std::string_view key, int32_t defaultValue);
void WriteComment(std::string_view text);
void WriteString(std::string_view key, std::string_view value);
void WriteInteger(std::string_view key, int32_t value);
bool ExamineGroups();
bool NextGroup();
bool ExamineKeys();
bool NextKey();
std::string KeyName();
std::string KeyValue();
