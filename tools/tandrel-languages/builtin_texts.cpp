// tandrel-builtin-texts: writes the game's built-in English texts as C++ source, from the
// English language file, so a key a translation lacks (or a game whose language archive
// is lost) still shows words.
//
//   tandrel-builtin-texts <en_GB.language> <output.cpp>
//
// Every key the menus, panels and messages look up must have a text in the file.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "language_file.h"

namespace {

// Octal escapes for everything but plain printable ASCII: they never run into the next
// character as a hex escape would.
std::string Literal(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
            out += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", c);
            out += escape;
        }
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tandrel-builtin-texts <en_GB.language> <output.cpp>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in && !in.eof()) {
        std::fprintf(stderr, "tandrel-builtin-texts: cannot read %s\n", argv[1]);
        return 1;
    }
    languages::LanguageTexts texts;
    const auto problems =
        languages::CheckLanguageFile(languages::LanguageIdFromPath(argv[1]), bytes.str(), texts);
    for (const std::string& problem : problems)
        std::fprintf(stderr, "tandrel-builtin-texts: %s %s\n", argv[1], problem.c_str());
    if (!problems.empty()) return 1;

    std::ostringstream out;
    out << "// Made by tandrel-builtin-texts from " << texts.id << ".language; not edited.\n"
        << "#include \"settings/builtin_texts.h\"\n\n"
        << "const BuiltinText kBuiltinTexts[] = {\n";
    for (std::string_view key : languages::kTextKeys)
        out << "    {" << Literal(key) << ", " << Literal(texts.Text(key)) << "},\n";
    out << "};\n"
        << "const size_t kBuiltinTextCount = sizeof kBuiltinTexts / sizeof kBuiltinTexts[0];\n";

    // Written beside the target and renamed over it, so a failed run leaves no half file.
    const std::string target = argv[2];
    const std::string partial = target + ".partial";
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file << out.str();
    file.close();
    if (!file || std::rename(partial.c_str(), target.c_str()) != 0) {
        std::fprintf(stderr, "tandrel-builtin-texts: cannot write %s\n", target.c_str());
        return 1;
    }
    return 0;
}
