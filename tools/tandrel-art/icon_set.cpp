// A small JSON walker: enough to find icons.<name>.body in an Iconify set without a JSON
// library. Malformed input makes a lookup fail; it never reads past the text.
#include "icon_set.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace art {
namespace {

// Converts to unsigned char before the <cctype> calls, which accept only non-negative values or
// EOF.
unsigned char Byte(char c) {
    return static_cast<unsigned char>(c);
}

// Walks the JSON text with one moving position. It keeps a reference to the text, so it must not
// outlive the string it was made from.
class Reader {
  public:
    explicit Reader(const std::string& text) : text_(text) {}

    void SkipSpace() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' ||
                                       text_[pos_] == '\r' || text_[pos_] == '\t'))
            ++pos_;
    }

    // Skips whitespace first, then consumes c only if it comes next; on failure only the
    // whitespace has been consumed.
    bool Take(char c) {
        SkipSpace();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // Reads a quoted string from its opening quote to its closing one, decoding escapes. Any other
    // escaped character, such as \" or \\, is kept as itself, and text that ends before the
    // closing quote gives false.
    bool String(std::string& out) {
        out.clear();
        if (!Take('"')) return false;
        while (pos_ < text_.size()) {
            char c = text_[pos_++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) return false;
            char e = text_[pos_++];
            switch (e) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    unsigned code = 0;
                    // Takes exactly four hex digits: "00e9" gives 0xE9, which the branches below
                    // turn into the two UTF-8 bytes 0xC3 0xA9.
                    for (int i = 0; i < 4; ++i, ++pos_) {
                        if (pos_ >= text_.size() || !std::isxdigit(Byte(text_[pos_]))) return false;
                        char h = text_[pos_];
                        code = code * 16 +
                               (std::isdigit(Byte(h)) ? h - '0' : std::tolower(Byte(h)) - 'a' + 10);
                    }
                    // Icon bodies are ASCII markup; anything else is kept as UTF-8 of the
                    // basic plane, which is all an SVG attribute could need here.
                    if (code < 0x80) {
                        out += static_cast<char>(code);
                    } else if (code < 0x800) {
                        out += static_cast<char>(0xC0 | (code >> 6));
                        out += static_cast<char>(0x80 | (code & 0x3F));
                    } else {
                        out += static_cast<char>(0xE0 | (code >> 12));
                        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                        out += static_cast<char>(0x80 | (code & 0x3F));
                    }
                    break;
                }
                default:
                    out += e;
                    break;
            }
        }
        return false;
    }

    // Skips one value of any kind; nesting is counted, strings are stepped over whole.
    bool SkipValue() {
        SkipSpace();
        if (pos_ >= text_.size()) return false;
        if (text_[pos_] == '"') {
            std::string ignored;
            return String(ignored);
        }
        // A number, true, false or null runs up to the next comma or closing bracket; reaching the
        // end of the text instead counts as failure.
        if (text_[pos_] != '{' && text_[pos_] != '[') {
            while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '}' &&
                   text_[pos_] != ']')
                ++pos_;
            return pos_ < text_.size();
        }
        // Counts brackets until the first one opened is closed again. Strings are read whole, so
        // brackets inside them are not counted.
        int depth = 0;
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c == '"') {
                std::string ignored;
                if (!String(ignored)) return false;
                continue;
            }
            ++pos_;
            if (c == '{' || c == '[') ++depth;
            if (c == '}' || c == ']') {
                if (--depth == 0) return true;
            }
        }
        return false;
    }

    // Expects an object at the current position and moves to the value of `key`.
    bool Member(const std::string& key) {
        if (!Take('{')) return false;
        // An empty object has no members, so the key is not found.
        if (Take('}')) return false;
        for (;;) {
            std::string name;
            if (!String(name) || !Take(':')) return false;
            if (name == key) return true;
            if (!SkipValue()) return false;
            // A missing comma means the closing brace, or malformed text, came before the key.
            // Nested values are skipped whole, so only keys of this object itself can match.
            if (!Take(',')) return false;
        }
    }

  private:
    const std::string& text_;
    size_t pos_ = 0;
};

}  // namespace

// Reads the whole file in binary so the text is kept byte for byte; on failure json_ keeps its
// previous contents.
bool IconSet::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    json_ = all.str();
    return true;
}

bool IconSet::Body(const std::string& name, std::string& body) const {
    // Each lookup starts a fresh reader at the beginning of the text, then steps into icons, the
    // named icon and its body in turn. False from any step means that path is absent or malformed.
    Reader reader(json_);
    return reader.Member("icons") && reader.Member(name) && reader.Member("body") &&
           reader.String(body);
}

}  // namespace art
