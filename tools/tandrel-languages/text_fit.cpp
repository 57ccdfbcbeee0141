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
#include <sstream>
#include <string>
#include <vector>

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

// Room in template pixels. Titles sit on the panels' ribbons (902 wide on the 1030-pixel
// panels, 1134 on settings, 1144 on credits and help) with 30 pixels kept clear at each
// end, and carry a 10-pixel shadow. Button labels keep 75 pixels clear of each end of the
// 1030-pixel strip.
constexpr int kButtonRoom = 880;
constexpr int kSmallTitleRoom = 902 - 60 - 10;
constexpr int kSettingsTitleRoom = 1134 - 60 - 10;
constexpr int kTallTitleRoom = 1144 - 60 - 10;
constexpr int kRowRoom = 1172 - 90;  // a row's label starts at x 90, its value ends at 1172
constexpr int kRowGap = 40;          // between label and value
constexpr int kCreditsRoom = 1272 - 2 * 90;

void CheckLanguage(const languages::LanguageTexts& lang, const std::vector<std::string>& names,
                   Fonts& fonts, std::vector<Fit>& fits) {
    auto text = [&lang](const char* key) { return lang.Text(key); };
    auto single = [&](const char* key, int points, bool bold, int room, int extra = 0) {
        fits.push_back({key, Width(fonts.Get(points, bold), text(key)) + extra, room});
    };
    for (const char* key :
         {"tMenuSTART", "tMenuSETTINGS", "tMenuHELP", "tMenuCREDITS", "tMenuQUIT", "tInGameRESUME",
          "tInGameRESTART", "tInGameQUIT", "tFinishedNEWGAME", "tFinishedMENU"}) {
        single(key, 60, true, kButtonRoom);
    }
    single("tMenuTITLE", 130, false, kSmallTitleRoom);
    for (const char* key : {"tInGameTITLE", "tQuitTITLE", "tFinishedSUCCESS"}) {
        single(key, 80, false, kSmallTitleRoom);
    }
    single("tSettingsTITLE", 80, false, kSettingsTitleRoom);
    single("tHelpTITLE", 80, false, kTallTitleRoom);
    single("tCreditsTITLE", 80, false, kTallTitleRoom);
    for (const char* key : {"tCreditsCODEDESIGN", "tCreditsGFX", "tCreditsMUSIC", "tCreditsSOUNDFX",
                            "tCreditsFONT"}) {
        single(key, 35, true, kCreditsRoom);
    }
    TTF_Font* timeFont = fonts.Get(60, true);
    fits.push_back(
        {"tFinishedTIME + 59:59", Width(timeFont, text("tFinishedTIME") + " 59:59"), kButtonRoom});

    // Settings rows: the label on the left, every value it can show on the right.
    TTF_Font* rowFont = fonts.Get(46, true);
    auto row = [&](const char* label, const std::string& valueKey, const std::string& value) {
        fits.push_back({std::string(label) + " + " + valueKey,
                        Width(rowFont, text(label)) + kRowGap + Width(rowFont, value), kRowRoom});
    };
    for (const std::string& name : names)
        row("tSettingsLANGUAGE", name, name);
    for (const char* value : {"tSettingsON", "tSettingsOFF"}) {
        row("tSettingsMUSIC", value, text(value));
        row("tSettingsSOUNDFX", value, text(value));
    }
    for (const char* value : {"tSettingsWINDOWED", "tSettingsFULLSCREEN", "tSettingsBORDERLESS"}) {
        row("tSettingsSCREENMODE", value, text(value));
    }
    row("tSettingsRESOLUTION", "3840x2160", "3840x2160");

    // The quit question: a 758-pixel block from y 276, lines 80 apart, above the yes and no
    // buttons at y 826.
    TTF_Font* questionFont = fonts.Get(60, true);
    const auto question = Wrap(questionFont, text("tQuitQUESTION"), 758);
    for (const std::string& line : question) {
        fits.push_back({"tQuitQUESTION line", Width(questionFont, line), 758, true});
    }
    fits.push_back({"tQuitQUESTION bottom",
                    276 + 80 * static_cast<int>(question.size() - 1) + TTF_FontHeight(questionFont),
                    826 - 10});

    // Help: two 1092-pixel blocks from y 284, lines 40 apart, 80 between the blocks, above
    // the bottom of the 1601-pixel panel's inner frame.
    TTF_Font* helpFont = fonts.Get(30, true);
    auto helpBlock = [&](const char* key) {
        const auto lines = Wrap(helpFont, text(key), 1092);
        for (const std::string& line : lines) {
            fits.push_back({std::string(key) + " line", Width(helpFont, line), 1092, true});
        }
        return 40 * static_cast<int>(lines.size() - 1);
    };
    int y = 284 + helpBlock("tHelpTEXT01") + 80;
    y += helpBlock("tHelpTEXT04");
    fits.push_back({"help bottom", y + TTF_FontHeight(helpFont), 1601 - 60});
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
