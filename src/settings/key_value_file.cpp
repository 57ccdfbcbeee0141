// Key-value text files: the encoding step, the line parser, lookups, walks and the writer.
#include "settings/key_value_file.h"

#include <limits>
#include <utility>

#include "platform/system.h"

namespace {

// The UTF-8 byte order mark. Its presence makes DecodeKeyValueText read the bytes as UTF-8, and
// Serialise writes it first.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Serialise puts this after every line, the last one too, while the parser accepts '\r', '\n' or
// any run of them.
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names match without regard to ASCII case, so "Music" matches "MUSIC", but letters outside ASCII
// must match byte for byte.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// Length of the well-formed UTF-8 sequence at the start of `text`, or 0.
size_t Utf8SequenceLength(std::string_view text) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // A continuation byte has the form 10xxxxxx. A position past the end counts as missing, so a
    // sequence cut off at the end of the text gives 0.
    auto continuation = [&](size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
    unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    // Leads C0 and C1 could only give overlong forms, so two-byte leads start at C2; for example,
    // C3 A9 gives 2.
    if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2)) return 0;
        if (lead == 0xE0 && byte(1) < 0xA0) return 0;   // overlong
        if (lead == 0xED && byte(1) >= 0xA0) return 0;  // UTF-16 surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3)) return 0;
        if (lead == 0xF0 && byte(1) < 0x90) return 0;   // overlong
        if (lead == 0xF4 && byte(1) >= 0x90) return 0;  // past U+10FFFF
        return 4;
    }
    // Lone continuation bytes 80–BF, C0, C1 and F5–FF never start a sequence.
    return 0;
}

// A written line must stay one line, or the file would read back differently.
std::string OneLine(std::string_view text) {
    // CR and LF become spaces, so "a\r\nb" gives "a  b".
    std::string line(text);
    for (char& c : line)
        if (IsLineEnd(c)) c = ' ';
    return line;
}

}  // namespace

std::string DecodeKeyValueText(std::string_view bytes) {
    std::string text;
    // With the mark, each malformed byte becomes one U+FFFD and decoding resumes at the next byte,
    // so one bad byte costs one character. Without the mark, every byte is read as Latin-1.
    if (bytes.size() > 2 && bytes.starts_with(kByteOrderMark)) {
        bytes.remove_prefix(kByteOrderMark.size());
        text.reserve(bytes.size());
        while (!bytes.empty()) {
            size_t length = Utf8SequenceLength(bytes);
            if (length == 0) {
                text += kReplacement;
                length = 1;
            } else {
                text += bytes.substr(0, length);
            }
            bytes.remove_prefix(length);
        }
        return text;
    }
    // The extra eighth leaves room for high bytes, which take two bytes each.
    text.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) {
        auto code = static_cast<unsigned char>(c);
        if (code < 0x80) {
            text += c;
        } else {
            // A Latin-1 byte becomes the code point of the same value, so 0xE9 gives 0xC3 0xA9.
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}

std::vector<KeyValueEntry> ParseKeyValueText(std::string_view text) {
    std::vector<KeyValueEntry> entries;
    size_t at = 0;
    while (at < text.size()) {
        // Indented lines parse like unindented ones, and a line of only blanks leaves no entry.
        while (at < text.size() && IsBlank(text[at]))
            ++at;
        // Either '\r' or '\n' ends a line, so files with CRLF, LF or lone CR line ends all split
        // the same way.
        size_t lineEnd = text.find_first_of(kLineEnd, at);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::string_view line = text.substr(at, lineEnd - at);

        if (line.empty()) {
            // a blank line leaves no entry
        } else if (line.front() == ';') {
            line.remove_prefix(1);
            // One space after ';' is dropped to match the "; " that Serialise writes, so a comment
            // survives a read and a write unchanged.
            if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
            entries.push_back({KeyValueEntryKind::Comment, std::string(line), {}});
        } else if (line.front() == '[') {
            line.remove_prefix(1);
            // Blanks inside the brackets belong to the name; anything after "]" is ignored.
            entries.push_back(
                {KeyValueEntryKind::Group, std::string(line.substr(0, line.find(']'))), {}});
        } else {
            // Only the first "=" splits. A line without one is a key with an empty value,
            // whatever the line ends of the file.
            size_t equals = line.find('=');
            // With no '=', substr(0, npos) takes the whole line as the name.
            std::string_view name = line.substr(0, equals);
            // The name loses its trailing blanks and the value its leading ones. The value keeps
            // trailing blanks, which ReadString and KeyValue trim, so "Music = 1 " stores "Music"
            // and "1 ".
            while (!name.empty() && IsBlank(name.back()))
                name.remove_suffix(1);
            std::string_view value;
            if (equals != std::string_view::npos) {
                value = line.substr(equals + 1);
                while (!value.empty() && IsBlank(value.front()))
                    value.remove_prefix(1);
            }
            entries.push_back({KeyValueEntryKind::Key, std::string(name), std::string(value)});
        }

        at = lineEnd;
        // A whole run of line-end characters is skipped, so "\r\n" never yields an extra empty
        // line.
        while (at < text.size() && IsLineEnd(text[at]))
            ++at;
    }
    return entries;
}

int32_t ParseDecimal(std::string_view text) {
    size_t at = 0;
    // Leading white space is a space or any character from '\t' to '\r'.
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    // Counted in 64 bits and held at the 32-bit limits, so a huge number cannot wrap.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    // Digits end at the first non-digit, so "12px" gives 12, and text with no digits gives 0.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        magnitude = magnitude * 10 + (text[at] - '0');
        // Capping at 2^31 keeps both limits reachable: "-99999999999" gives -2147483648, and
        // "99999999999" is clamped below to 2147483647.
        if (magnitude > kLimit) magnitude = kLimit;
    }
    int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// Every member returns to the closed state, including the walk cursors and any pending group name.
void KeyValueFile::Reset() {
    open_ = false;
    modified_ = false;
    path_.clear();
    entries_.clear();
    group_ = kNone;
    keyPosition_ = kNone;
    atKey_ = false;
    groupWalk_ = kNone;
    pendingGroup_.reset();
}

bool KeyValueFile::Open(const std::string& path) {
    // Close first writes out any earlier file that was changed.
    Close();
    // Preferences and language files are a few kilobytes; a huge file is not one of them.
    constexpr int64_t kMaxFileBytes = 16 << 20;
    const int64_t size = platform::FileSize(path);
    // A negative size, or more than 16 MiB, refuses the file before any byte is read.
    if (size < 0 || size > kMaxFileBytes) return false;
    std::string bytes;
    if (!platform::ReadWholeFile(path, bytes)) return false;
    OpenFromMemory(bytes);
    // Set after OpenFromMemory, whose own Close clears path_. modified_ stays false, so Close
    // writes the file back only after a write.
    path_ = path;
    return true;
}

void KeyValueFile::OpenFromMemory(std::string_view bytes) {
    Close();
    // A file opened from memory has no path, so Close never writes it, even after writes.
    entries_ = ParseKeyValueText(DecodeKeyValueText(bytes));
    open_ = true;
}

bool KeyValueFile::Create(const std::string& path) {
    Close();
    // The old file is not touched here; Close replaces it in one step. A path that could
    // never be written (no such folder, or a folder in the way) fails at once.
    if (path.empty() || path.back() == '/') return false;
    size_t slash = path.rfind('/');
    // The folder keeps its trailing '/'; a bare file name checks the current folder ".".
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    if (!platform::DirectoryExists(folder) || platform::DirectoryExists(path)) return false;
    open_ = true;
    // Marked modified so Close writes the file even if nothing is added, leaving only the byte
    // order mark and one line end.
    modified_ = true;
    path_ = path;
    return true;
}

bool KeyValueFile::Close() {
    bool written = true;
    if (open_ && modified_ && !path_.empty())
        written = platform::WriteFileAtomic(path_, Serialise());
    Reset();
    return written;
}

bool KeyValueFile::SelectGroup(std::string_view name) {
    if (!open_) return false;
    atKey_ = false;
    // Selecting ends any key walk and drops an earlier pending name.
    pendingGroup_.reset();
    // An empty name selects the entries before the first group header.
    if (name.empty()) {
        group_ = kNone;
        keyPosition_ = kNone;
        return true;
    }
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].Kind == KeyValueEntryKind::Group && SameName(entries_[i].Name, name)) {
            group_ = static_cast<ptrdiff_t>(i);
            keyPosition_ = group_;
            return true;
        }
    }
    // A missing group is only remembered. Reads give defaults until a write appends "[name]" at
    // the end, and false tells the caller the group was not found.
    pendingGroup_ = std::string(name);
    return false;
}

ptrdiff_t KeyValueFile::FindKey(std::string_view key) const {
    for (size_t i = static_cast<size_t>(group_ + 1); i < entries_.size(); ++i) {
        const KeyValueEntry& entry = entries_[i];
        // The search stops at the next header, so keys in later groups never match, and the first
        // of duplicate keys wins.
        if (entry.Kind == KeyValueEntryKind::Group) break;
        if (entry.Kind == KeyValueEntryKind::Key && SameName(entry.Name, key))
            return static_cast<ptrdiff_t>(i);
    }
    return kNone;
}

std::string KeyValueFile::ReadString(std::string_view key, std::string_view defaultValue) const {
    // While a group is pending, reads give the default even if a key of that name exists in
    // another group.
    if (!open_ || pendingGroup_) return std::string(defaultValue);
    ptrdiff_t found = FindKey(key);
    if (found == kNone) return std::string(defaultValue);
    return std::string(TrimBlanks(entries_[found].Value));
}

int32_t KeyValueFile::ReadInteger(std::string_view key, int32_t defaultValue) const {
    if (!open_ || pendingGroup_) return defaultValue;
    ptrdiff_t found = FindKey(key);
    if (found == kNone) return defaultValue;
    // A value that is not a number reads as 0, not the default: "Music = on" gives 0.
    return ParseDecimal(entries_[found].Value);
}

ptrdiff_t KeyValueFile::EndOfCurrentGroup() const {
    for (size_t i = static_cast<size_t>(group_ + 1); i < entries_.size(); ++i)
        if (entries_[i].Kind == KeyValueEntryKind::Group) return static_cast<ptrdiff_t>(i);
    return static_cast<ptrdiff_t>(entries_.size());
}

void KeyValueFile::Insert(ptrdiff_t at, KeyValueEntry entry) {
    entries_.insert(entries_.begin() + at, std::move(entry));
    // Cursors at or after the insertion point move up one so they still name the same entry.
    // Inserting at 5 with group_ 3 and groupWalk_ 7 leaves 3 and makes 8.
    for (ptrdiff_t* index : {&group_, &keyPosition_, &groupWalk_})
        if (*index != kNone && *index >= at) ++*index;
    modified_ = true;
}

void KeyValueFile::MaterialisePendingGroup() {
    if (!pendingGroup_) return;
    Insert(static_cast<ptrdiff_t>(entries_.size()),
           {KeyValueEntryKind::Group, OneLine(*pendingGroup_), {}});
    group_ = static_cast<ptrdiff_t>(entries_.size()) - 1;
    keyPosition_ = group_;
    pendingGroup_.reset();
}

void KeyValueFile::WriteComment(std::string_view text) {
    if (!open_) return;
    MaterialisePendingGroup();
    // The comment goes right after the last key written or walked in this group, or after the
    // header when there is none.
    ptrdiff_t at = keyPosition_ + 1;
    Insert(at, {KeyValueEntryKind::Comment, OneLine(text), {}});
    // The next comment goes after this one, so comments come out in the order written.
    keyPosition_ = at;
    atKey_ = false;
}

void KeyValueFile::WriteString(std::string_view key, std::string_view value) {
    if (!open_) return;
    MaterialisePendingGroup();
    ptrdiff_t found = FindKey(key);
    if (found != kNone) {
        // An existing key keeps its place and the spelling of its name; only the value changes.
        entries_[found].Value = OneLine(value);
        modified_ = true;
    } else {
        // New keys go at the end of the group, before the next header, so a group's keys stay
        // together.
        found = EndOfCurrentGroup();
        Insert(found, {KeyValueEntryKind::Key, OneLine(key), OneLine(value)});
    }
    // A following WriteComment lands below this key.
    keyPosition_ = found;
    atKey_ = false;
}

void KeyValueFile::WriteInteger(std::string_view key, int32_t value) {
    WriteString(key, std::to_string(value));
}

bool KeyValueFile::ExamineGroups() {
    groupWalk_ = kNone;
    return open_;
}

bool KeyValueFile::NextGroup() {
    if (!open_) return false;
    for (size_t i = static_cast<size_t>(groupWalk_ + 1); i < entries_.size(); ++i) {
        if (entries_[i].Kind != KeyValueEntryKind::Group) continue;
        groupWalk_ = static_cast<ptrdiff_t>(i);
        // Each group the walk reaches becomes the selected group, so reads and ExamineKeys work
        // inside it.
        group_ = groupWalk_;
        keyPosition_ = group_;
        atKey_ = false;
        pendingGroup_.reset();
        return true;
    }
    // The walk stays parked at the end, and NextGroup keeps returning false until ExamineGroups.
    groupWalk_ = static_cast<ptrdiff_t>(entries_.size());
    return false;
}

std::string KeyValueFile::GroupName() const {
    if (!open_ || pendingGroup_ || group_ == kNone) return "";
    return entries_[group_].Name;
}

bool KeyValueFile::ExamineKeys() {
    if (!open_ || pendingGroup_) return false;
    // NextKey searches from keyPosition_ + 1, so the walk restarts just after the group header.
    keyPosition_ = group_;
    atKey_ = false;
    return true;
}

bool KeyValueFile::NextKey() {
    if (!open_ || pendingGroup_) return false;
    for (size_t i = static_cast<size_t>(keyPosition_ + 1); i < entries_.size(); ++i) {
        KeyValueEntryKind kind = entries_[i].Kind;
        // Comments are passed over, and the walk ends at the next header.
        if (kind == KeyValueEntryKind::Comment) continue;
        if (kind == KeyValueEntryKind::Group) break;
        keyPosition_ = static_cast<ptrdiff_t>(i);
        atKey_ = true;
        return true;
    }
    atKey_ = false;
    return false;
}

std::string KeyValueFile::KeyName() const {
    // A name is given only after NextKey returned true; selecting a group or writing clears
    // atKey_.
    return atKey_ ? entries_[keyPosition_].Name : "";
}

std::string KeyValueFile::KeyValue() const {
    return atKey_ ? std::string(TrimBlanks(entries_[keyPosition_].Value)) : "";
}

std::string KeyValueFile::Serialise() const {
    // Output always starts with the mark and a line end, so it reads back as UTF-8, and every
    // entry ends in CRLF.
    std::string text(kByteOrderMark);
    text += kLineEnd;
    for (const KeyValueEntry& entry : entries_) {
        switch (entry.Kind) {
            case KeyValueEntryKind::Group:
                text += "[" + entry.Name + "]";
                break;
            case KeyValueEntryKind::Comment:
                text += "; " + entry.Name;
                break;
            case KeyValueEntryKind::Key:
                // The parser drops the blanks around '=', so the name and value read back as
                // written.
                text += entry.Name + " = " + entry.Value;
                break;
        }
        text += kLineEnd;
    }
    return text;
}

KeyValueFile& CurrentKeyValueFile() {
    // One object serves all the free functions below, so only one file is open at a time.
    static KeyValueFile file;
    return file;
}

void ResetKeyValueFile() {
    // The file is replaced without Close, so a changed file is not written.
    CurrentKeyValueFile() = KeyValueFile{};
}

bool OpenKeyValueFile(const std::string& path) {
    return CurrentKeyValueFile().Open(path);
}
bool CreateKeyValueFile(const std::string& path) {
    return CurrentKeyValueFile().Create(path);
}
bool CloseKeyValueFile() {
    return CurrentKeyValueFile().Close();
}
bool SelectGroup(std::string_view name) {
    return CurrentKeyValueFile().SelectGroup(name);
}
std::string ReadString(std::string_view key, std::string_view defaultValue) {
    return CurrentKeyValueFile().ReadString(key, defaultValue);
}
int32_t ReadInteger(std::string_view key, int32_t defaultValue) {
    return CurrentKeyValueFile().ReadInteger(key, defaultValue);
}
void WriteComment(std::string_view text) {
    CurrentKeyValueFile().WriteComment(text);
}
void WriteString(std::string_view key, std::string_view value) {
    CurrentKeyValueFile().WriteString(key, value);
}
void WriteInteger(std::string_view key, int32_t value) {
    CurrentKeyValueFile().WriteInteger(key, value);
}
bool ExamineGroups() {
    return CurrentKeyValueFile().ExamineGroups();
}
bool NextGroup() {
    return CurrentKeyValueFile().NextGroup();
}
bool ExamineKeys() {
    return CurrentKeyValueFile().ExamineKeys();
}
bool NextKey() {
    return CurrentKeyValueFile().NextKey();
}
std::string KeyName() {
    return CurrentKeyValueFile().KeyName();
}
std::string KeyValue() {
    return CurrentKeyValueFile().KeyValue();
}
