// Expands the two processing instructions the pictures use. They are valid XML, so every
// source stays a well-formed SVG that an editor can open.
#include "svg_source.h"

#include <fstream>
#include <sstream>

namespace art {
namespace {

// The marker ends in a space, so an include must have a space before its name;
// "<?tandrel-include?>" is not matched and is left as text.
constexpr const char* kInclude = "<?tandrel-include ";
constexpr const char* kEmoji = "<?tandrel-emoji?>";
// The top source is read at depth 0, so up to four levels of nested parts can be read below it; an
// include found at depth 4 is an error.
constexpr int kMaxDepth = 4;

bool ReadText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

// Appends to `out` rather than replacing it, so each included part's text lands at the place of
// its marker; after a failure `out` holds a partly expanded text.
bool Expand(const std::string& folder, const std::string& file, int depth, std::string& out,
            std::string& error) {
    std::string text;
    if (!ReadText(folder + "/" + file, text)) {
        error = "cannot read " + folder + "/" + file;
        return false;
    }
    size_t pos = 0;
    for (;;) {
        size_t at = text.find(kInclude, pos);
        if (at == std::string::npos) break;
        out.append(text, pos, at - pos);
        // The first "?>" after the marker ends the instruction, so a name cannot contain "?>".
        size_t end = text.find("?>", at);
        if (end == std::string::npos) {
            error = file + ": unterminated include";
            return false;
        }
        std::string name = text.substr(at + std::char_traits<char>::length(kInclude),
                                       end - at - std::char_traits<char>::length(kInclude));
        // Only trailing spaces are trimmed: "<?tandrel-include parts/a.part ?>" names
        // "parts/a.part".
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        // Parts come only from the pictures folder: no absolute paths, no climbing out.
        if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos) {
            error = file + ": include outside the pictures folder: " + name;
            return false;
        }
        if (depth >= kMaxDepth) {
            error = file + ": includes nested too deeply";
            return false;
        }
        if (!Expand(folder, name, depth + 1, out, error)) return false;
        // Skips the two characters of "?>" so scanning resumes right after the instruction.
        pos = end + 2;
    }
    out.append(text, pos, std::string::npos);
    return true;
}

}  // namespace

bool PrepareSvg(const std::string& folder, const std::string& source, const std::string& emojiBody,
                std::string& svg, std::string& error) {
    svg.clear();
    if (!Expand(folder, source, 0, svg, error)) return false;
    // The marker is looked for after includes are expanded, so it may come from a part; only its
    // first occurrence is replaced.
    size_t at = svg.find(kEmoji);
    if (at == std::string::npos) {
        // With a marker and an empty body, the marker is simply removed.
        if (!emojiBody.empty()) {
            error = source + ": has no place for an emoji";
            return false;
        }
        return true;
    }
    svg.replace(at, std::char_traits<char>::length(kEmoji), emojiBody);
    return true;
}

}  // namespace art
