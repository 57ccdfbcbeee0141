// Every panel's layout in the pixels of its template picture, the font slots, and every text
// key the game looks up: the one description that the game draws from, that the text-fit
// tool measures the translations against and that the tests check the language files by.
#pragma once

#include <span>
#include <string_view>

namespace layout {

// Font slots: all of the face "Baloo", in points at 96 DPI.
struct Font {
    int points;
    bool bold;
};
inline constexpr int kFontSlotCount = 14;
inline constexpr Font kFonts[kFontSlotCount] = {
    {60, true},  {130, false}, {35, true},  {80, false}, {46, true},  {80, false}, {60, true},
    {80, false}, {30, true},   {80, false}, {60, true},  {80, false}, {60, true},  {80, false},
};

// A panel title: drawn twice, centred, its shadow 10 pixels right of and below it. Its room
// is the ribbon it sits on, less 30 pixels clear at each end and the shadow.
struct Title {
    const char* key;
    int font;
    int shadowY;
    int room;
};
inline constexpr int kSmallRibbon = 902;  // the 1030-pixel panels
inline constexpr int kSettingsRibbon = 1134;
inline constexpr int kTallRibbon = 1144;  // help and credits
constexpr int TitleRoom(int ribbon) {
    return ribbon - 60 - 10;
}

// A rectangle of the template picture (the pictures of yes, no, apply, cancel and close).
struct Area {
    int left, right, top, bottom;
};

// Text buttons: a strip of the 1030 x 90 button template with the label drawn in font
// slot 0, centred; the label keeps 75 pixels clear of each end of the strip.
inline constexpr int kStripFrameWidth = 1030;
inline constexpr int kStripFrameHeight = 90;
inline constexpr int kStripFont = 0;
inline constexpr int kButtonRoom = kStripFrameWidth - 2 * 75;
struct TextButton {
    const char* key;
    int row;  // top of the strip, in template pixels
};

// The main menu: five buttons on the 1030 x 1404 picture.
namespace main_menu {
inline constexpr int kFrameWidth = 1030;
inline constexpr int kFrameHeight = 1404;
inline constexpr Title kTitle{"tMenuTITLE", 1, 127, TitleRoom(kSmallRibbon)};
inline constexpr int kMeasureFont = 0;
inline constexpr TextButton kButtons[] = {
    {"tMenuSTART", 260},   {"tMenuSETTINGS", 460}, {"tMenuHELP", 660},
    {"tMenuCREDITS", 860}, {"tMenuQUIT", 1060},
};
}  // namespace main_menu

// The in-game menu: three buttons on the 1030 x 1118 picture; labels measured in slot 10.
namespace game_menu {
inline constexpr int kFrameWidth = 1030;
inline constexpr int kFrameHeight = 1118;
inline constexpr Title kTitle{"tInGameTITLE", 11, 127, TitleRoom(kSmallRibbon)};
inline constexpr int kMeasureFont = 10;
inline constexpr TextButton kButtons[] = {
    {"tInGameRESUME", 360}, {"tInGameRESTART", 520}, {"tInGameQUIT", 680}};
}  // namespace game_menu

// The result panel: the play time and two buttons on the in-game menu's picture.
namespace result {
inline constexpr int kFrameWidth = 1030;
inline constexpr int kFrameHeight = 1118;
inline constexpr Title kTitle{"tFinishedSUCCESS", 13, 127, TitleRoom(kSmallRibbon)};
inline constexpr int kMeasureFont = 12;
inline constexpr const char* kTimeKey = "tFinishedTIME";
inline constexpr int kTimeFont = 12;
inline constexpr int kTimeY = 360;
inline constexpr int kTimeRoom = kButtonRoom;
inline constexpr TextButton kButtons[] = {{"tFinishedNEWGAME", 520}, {"tFinishedMENU", 680}};
}  // namespace result

// The quit confirmation: a question wrapped above the yes and no pictures.
namespace quit {
inline constexpr int kFrameWidth = 1030;
inline constexpr int kFrameHeight = 1118;
inline constexpr Title kTitle{"tQuitTITLE", 7, 118, TitleRoom(kSmallRibbon)};
inline constexpr const char* kQuestionKey = "tQuitQUESTION";
inline constexpr int kQuestionFont = 6;
inline constexpr int kQuestionX = 132;
inline constexpr int kQuestionY = 276;
inline constexpr int kQuestionWidth = 758;
inline constexpr int kQuestionLineStep = 80;
inline constexpr Area kYes{132, 232, 826, 924};
inline constexpr Area kNo{794, 890, 826, 924};
// The question's last line ends this far above the pictures.
inline constexpr int kQuestionBottom = kYes.top - 10;
}  // namespace quit

// The settings panel: five rows on the 1262 x 1120 picture, each a strip of the 1262 x 65
// row template with its label from x 90 and its value ending at x 1172.
namespace settings {
inline constexpr int kFrameWidth = 1262;
inline constexpr int kFrameHeight = 1120;
inline constexpr int kStripFrameHeight = 65;
inline constexpr Title kTitle{"tSettingsTITLE", 5, 125, TitleRoom(kSettingsRibbon)};
inline constexpr int kRowFont = 4;
inline constexpr int kRowLeft = 90;
inline constexpr int kRowRight = 1172;
inline constexpr int kRowGap = 40;  // kept between a row's label and its value
struct Row {
    const char* labelKey;
    int y;
};
inline constexpr Row kRows[] = {
    {"tSettingsLANGUAGE", 280},   {"tSettingsMUSIC", 380},      {"tSettingsSOUNDFX", 480},
    {"tSettingsSCREENMODE", 580}, {"tSettingsRESOLUTION", 680},
};
inline constexpr const char* kOnOffKeys[] = {"tSettingsON", "tSettingsOFF"};
// By screen mode: full screen, windowed, borderless.
inline constexpr const char* kModeKeys[] = {"tSettingsFULLSCREEN", "tSettingsWINDOWED",
                                            "tSettingsBORDERLESS"};
inline constexpr Area kApply{94, 192, 830, 928};
inline constexpr Area kCancel{1066, 1162, 830, 928};
}  // namespace settings

// Help: two wrapped blocks on the tall 1272 x 1601 picture.
namespace help {
inline constexpr int kFrameWidth = 1272;
inline constexpr int kFrameHeight = 1601;
inline constexpr Title kTitle{"tHelpTITLE", 9, 128, TitleRoom(kTallRibbon)};
inline constexpr int kBodyFont = 8;
inline constexpr const char* kBlockKeys[] = {"tHelpTEXT01", "tHelpTEXT04"};
inline constexpr int kBlockX = 90;
inline constexpr int kBlockY = 284;
inline constexpr int kBlockWidth = 1092;
inline constexpr int kLineStep = 40;
inline constexpr int kBlockGap = 80;  // from the first block's last line to the second's first
inline constexpr int kBottom = kFrameHeight - 60;  // the inner frame's lower edge
inline constexpr Area kClose{1138, 1254, 100, 220};
}  // namespace help

// Credits: lines centred on the same tall picture; the role headings come from the
// language, the other lines are the game's own in every language.
namespace credits {
inline constexpr int kFrameWidth = 1272;
inline constexpr int kFrameHeight = 1601;
inline constexpr Title kTitle{"tCreditsTITLE", 3, 126, TitleRoom(kTallRibbon)};
inline constexpr int kBodyFont = 2;
inline constexpr int kLineRoom = kFrameWidth - 2 * 90;
struct Line {
    int y;
    const char* key;   // a text key, or null
    const char* text;  // the fixed text when there is no key; null for the game's name
};
inline constexpr Line kLines[] = {
    {284, nullptr, nullptr},
    {339, "tCreditsCODEDESIGN", nullptr},
    {394, nullptr, "The Tandrel team"},
    {504, nullptr,
     "\xC2\xA9 2025\xE2\x80\x93"
     "2026 Brovik Interactive Ltd."},
    {559, nullptr, "wendlow game studio"},
    {614, nullptr, "Brovik Interactive Ltd."},
    {669, nullptr, "wendlow.games"},
    {779, "tCreditsGFX", nullptr},
    {834, nullptr, "Noto Emoji by Google (Apache 2.0)"},
    {944, "tCreditsMUSIC", nullptr},
    {999, nullptr, "wendlow game studio"},
    {1109, "tCreditsSOUNDFX", nullptr},
    {1164, nullptr, "wendlow game studio"},
    {1274, "tCreditsFONT", nullptr},
    {1329, nullptr, "Baloo 2 by Ek Type (SIL OFL 1.1)"},
};
inline constexpr Area kClose = help::kClose;
}  // namespace credits

// Every panel's title, and the buttons of every panel of text buttons: the text-fit tool
// measures them and the content tests check their keys, so a new panel listed here is
// measured and checked with the rest.
inline constexpr const Title* kTitles[] = {
    &main_menu::kTitle, &game_menu::kTitle, &result::kTitle,  &quit::kTitle,
    &settings::kTitle,  &help::kTitle,      &credits::kTitle,
};
inline constexpr std::span<const TextButton> kTextButtons[] = {
    main_menu::kButtons,
    game_menu::kButtons,
    result::kButtons,
};

// The keyboard's focus ring: its picture is this many pixels for a 512-pixel card or
// button in its middle.
inline constexpr int kFocusRing = 560;
inline constexpr int kFocusHeld = 512;
// Around a picture button, far smaller than a card, the ring is drawn larger for its
// button, so that its bands stay as bold as a card's: it then frames the button's hit area
// with a little room.
inline constexpr int kButtonFocusRing = 660;

// Every text key the menus, panels and messages look up; each shipped language must give
// every one of them a text.
inline constexpr std::string_view kTextKeys[] = {
    "tMenuTITLE",          "tMenuSTART",       "tMenuSETTINGS",       "tMenuHELP",
    "tMenuCREDITS",        "tMenuQUIT",        "tSettingsTITLE",      "tSettingsLANGUAGE",
    "tSettingsMUSIC",      "tSettingsSOUNDFX", "tSettingsSCREENMODE", "tSettingsRESOLUTION",
    "tSettingsON",         "tSettingsOFF",     "tSettingsWINDOWED",   "tSettingsFULLSCREEN",
    "tSettingsBORDERLESS", "tInGameTITLE",     "tInGameRESUME",       "tInGameRESTART",
    "tInGameQUIT",         "tQuitTITLE",       "tQuitQUESTION",       "tHelpTITLE",
    "tHelpTEXT01",         "tHelpTEXT04",      "tCreditsTITLE",       "tCreditsCODEDESIGN",
    "tCreditsGFX",         "tCreditsMUSIC",    "tCreditsSOUNDFX",     "tCreditsFONT",
    "tFinishedSUCCESS",    "tFinishedTIME",    "tFinishedNEWGAME",    "tFinishedMENU",
    "tErrorERROR",         "tErrorSUBSYSTEM",  "tErrorSCREEN",        "tErrorASSET",
};

}  // namespace layout
