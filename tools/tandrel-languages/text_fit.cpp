// tandrel-text-fit: measures every text of every language with the game's font, at the sizes
// and weights the panels draw them, against the room the panel pictures leave, and checks
// that the font has a glyph for every character. Prints the tightest fits of each language
// and fails when a text overflows, so a translation that is too long never ships.
//
//   tandrel-text-fit <Baloo2-Regular.ttf> <xx_YY.language>...
//
// Sizes: points x 96 / 72 pixels, as on a standard display. Bold is the renderer's own
// emboldening of the regular face, as in the game.
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "base/panel_layouts.h"
#include "language_file.h"
#include "settings/upper_case.h"

namespace {

struct Fit {
    std::string what;
    int used;
    int room;
    bool wrapped = false;  // a line of a wrapped block: full by design, only overflow counts
    int Margin() const { return room - used; }
};

class Fonts {
  public:
    explicit Fonts(std::string path) : path_(std::move(path)) {}
    ~Fonts() {
        for (auto& [key, font] : fonts_)
            TTF_CloseFont(font);
    }
    TTF_Font* Get(int points, bool bold) {
        const int key = points * 2 + (bold ? 1 : 0);
        auto found = fonts_.find(key);
        if (found != fonts_.end()) return found->second;
        TTF_Font* font =
            TTF_OpenFont(path_.c_str(), static_cast<int>(std::lround(points * 96.0 / 72.0)));
        if (font != nullptr && bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        fonts_[key] = font;
        return font;
    }

  private:
    std::string path_;
    std::map<int, TTF_Font*> fonts_;
};

int Width(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// The panels' word wrap: split at every single space, start a new line when the next word
// would make the line wider than the block.
std::vector<std::string> Wrap(TTF_Font* font, const std::string& text, int width) {
    std::vector<std::string> words;
    size_t start = 0;
    for (size_t space = text.find(' '); space != std::string::npos; space = text.find(' ', start)) {
        words.push_back(text.substr(start, space - start));
        start = space + 1;
    }
    words.push_back(text.substr(start));
    std::vector<std::string> lines{words[0]};
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string longer = lines.back() + " " + words[i];
        if (Width(font, longer) > width) {
            lines.push_back(words[i]);
        } else {
            lines.back() = longer;
        }
    }
    return lines;
}

std::vector<uint32_t> CodePoints(const std::string& text) {
    std::vector<uint32_t> points;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t cp = length == 1 ? c : c & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < text.size(); ++k) {
            cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        points.push_back(cp);
        i += static_cast<size_t>(length);
    }
    return points;
}

bool ReadFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    bytes = content.str();
    return true;
}

// Every room comes from the panels' own layout, so the check measures what the game draws.
void CheckLanguage(const languages::LanguageTexts& lang, const std::vector<std::string>& names,
                   Fonts& fonts, std::vector<Fit>& fits) {
    auto text = [&lang](const char* key) { return lang.Text(key); };
    auto font = [&fonts](int slot) {
        return fonts.Get(layout::kFonts[slot].points, layout::kFonts[slot].bold);
    };
    auto single = [&](const char* key, int slot, int room) {
        fits.push_back({key, Width(font(slot), text(key)), room});
    };
    for (const layout::Title* title : layout::kTitles)
        single(title->key, title->font, title->room);
    for (std::span<const layout::TextButton> buttons : layout::kTextButtons) {
        for (const layout::TextButton& button : buttons)
            single(button.key, layout::kStripFont, layout::kButtonRoom);
    }
    namespace result = layout::result;
    fits.push_back({std::string(result::kTimeKey) + " + 59:59",
                    Width(font(result::kTimeFont), text(result::kTimeKey) + " 59:59"),
                    result::kTimeRoom});
    namespace credits = layout::credits;
    for (const credits::Line& line : credits::kLines) {
        if (line.key) single(line.key, credits::kBodyFont, credits::kLineRoom);
    }

    // Settings rows: the label on the left, every value it can show on the right.
    namespace settings = layout::settings;
    TTF_Font* rowFont = font(settings::kRowFont);
    auto row = [&](int index, const std::string& valueName, const std::string& value) {
        const char* label = settings::kRows[index].labelKey;
        fits.push_back({std::string(label) + " + " + valueName,
                        Width(rowFont, text(label)) + settings::kRowGap + Width(rowFont, value),
                        settings::kRowRight - settings::kRowLeft});
    };
    for (const std::string& name : names)
        row(0, name, name);
    for (const char* value : settings::kOnOffKeys) {
        row(1, value, text(value));
        row(2, value, text(value));
    }
    for (const char* value : settings::kModeKeys)
        row(3, value, text(value));
    row(4, "3840x2160", "3840x2160");

    // The quit question, wrapped above the yes and no pictures.
    namespace quit = layout::quit;
    TTF_Font* questionFont = font(quit::kQuestionFont);
    const auto question = Wrap(questionFont, text(quit::kQuestionKey), quit::kQuestionWidth);
    for (const std::string& line : question) {
        fits.push_back({std::string(quit::kQuestionKey) + " line", Width(questionFont, line),
                        quit::kQuestionWidth, true});
    }
    fits.push_back({std::string(quit::kQuestionKey) + " bottom",
                    quit::kQuestionY +
                        quit::kQuestionLineStep * static_cast<int>(question.size() - 1) +
                        TTF_FontHeight(questionFont),
                    quit::kQuestionBottom});

    // Help: the wrapped blocks one under the other, above the inner frame's lower edge.
    namespace help = layout::help;
    TTF_Font* helpFont = font(help::kBodyFont);
    int y = help::kBlockY;
    for (const char* key : help::kBlockKeys) {
        const auto lines = Wrap(helpFont, text(key), help::kBlockWidth);
        for (const std::string& line : lines) {
            fits.push_back(
                {std::string(key) + " line", Width(helpFont, line), help::kBlockWidth, true});
        }
        y += help::kLineStep * static_cast<int>(lines.size() - 1) + help::kBlockGap;
    }
    y -= help::kBlockGap;
    fits.push_back({"help bottom", y + TTF_FontHeight(helpFont), help::kBottom});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tandrel-text-fit <font.ttf> <xx_YY.language>...\n");
        return 2;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "tandrel-text-fit: %s\n", TTF_GetError());
        return 1;
    }
    int status = 0;
    {
        Fonts fonts(argv[1]);
        TTF_Font* probe = fonts.Get(60, false);
        if (probe == nullptr) {
            std::fprintf(stderr, "tandrel-text-fit: cannot open %s\n", argv[1]);
            TTF_Quit();
            return 1;
        }
        std::vector<languages::LanguageTexts> langs;
        std::vector<std::string> names;
        for (int i = 2; i < argc; ++i) {
            std::string bytes;
            languages::LanguageTexts texts;
            if (!ReadFile(argv[i], bytes)) {
                std::fprintf(stderr, "tandrel-text-fit: cannot read %s\n", argv[i]);
                status = 1;
                continue;
            }
            languages::CheckLanguageFile(languages::LanguageIdFromPath(argv[i]), bytes, texts);
            names.push_back(UpperCase(texts.Text("tLangFileNAME")));
            langs.push_back(std::move(texts));
        }
        for (const auto& lang : langs) {
            for (const auto& [key, value] : lang.texts) {
                for (uint32_t cp : CodePoints(value)) {
                    if (cp >= 0x20 && !TTF_GlyphIsProvided32(probe, cp)) {
                        std::fprintf(stderr, "%s: %s: the font has no glyph U+%04X\n",
                                     lang.id.c_str(), key.c_str(), cp);
                        status = 1;
                    }
                }
            }
            std::vector<Fit> fits;
            CheckLanguage(lang, names, fonts, fits);
            std::ranges::sort(fits, {}, &Fit::Margin);
            std::printf("%s tightest:", lang.id.c_str());
            int shown = 0;
            for (const Fit& fit : fits) {
                if (fit.wrapped) continue;
                if (shown++ == 4) break;
                std::printf("  %s %d/%d", fit.what.c_str(), fit.used, fit.room);
            }
            std::printf("\n");
            for (const Fit& fit : fits) {
                if (fit.Margin() < 0) {
                    std::fprintf(stderr, "%s: %s is %d pixels, room %d\n", lang.id.c_str(),
                                 fit.what.c_str(), fit.used, fit.room);
                    status = 1;
                }
            }
        }
    }
    TTF_Quit();
    return status;
}
