// Help and credits on the 1272 x 1601 template: fitted to 75 per cent of the screen
// height, resting near the bottom; the close area spans x 1138..1254 and y 100..220.
#include "panels/help_and_credits.h"

#include "assets/sprite_numbers.h"
#include "base/identity.h"
#include "display/screen_modes.h"
#include "platform/drawing.h"
#include "platform/sprite.h"
#include "settings/text_table.h"

Panel HelpPanel;
Panel CreditsPanel;

namespace {

constexpr int kFrameWidth = 1272;
constexpr int kFrameHeight = 1601;

// Credits lines: the heading keys come from the language, the rest are the game's own
// and read the same in every language.
struct CreditsLine {
    int y;
    const char* key;   // a TextTable key, or null
    const char* text;  // the fixed text when there is no key; null for the product line
};
constexpr CreditsLine kCredits[] = {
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

// Fits, places and gives the close area its screen rectangle.
void FinishReadingPanel(Panel& panel, SpriteId sprite) {
    FitPanel(sprite, FitRule::Integer75);
    PlacePanel(panel.state, PanelKind::Bottom, sprite);
    panel.count = 1;
    panel.firstStrip = 0;
    const int w = platform::SpriteWidth(sprite);
    const int h = platform::SpriteHeight(sprite);
    const int restTop = RestTop(panel.state);
    ButtonSlot& close = panel.slots[1];
    close.hitLeft = panel.state.x + w * 1138 / kFrameWidth;
    close.hitRight = panel.state.x + w * 1254 / kFrameWidth;
    close.hitTop = restTop + h * 100 / kFrameHeight;
    close.hitBottom = restTop + h * 220 / kFrameHeight;
}

}  // namespace

void BuildHelp() {
    if (!StartPanel(kSpriteHelp, kSpriteHelpTemplate)) return;
    DrawTitle("tHelpTITLE", 9, 128);
    platform::DrawingFont(8);
    // Two blocks 1092 wide, centred on the frame, 80 pixels between them.
    const int last = DrawWrapped(90, 284, 1092, 40, Text("tHelpTEXT01"), TextColour);
    DrawWrapped(90, last + 80, 1092, 40, Text("tHelpTEXT04"), TextColour);
    EndPanelDrawing();
    FinishReadingPanel(HelpPanel, kSpriteHelp);
}

void BuildCredits() {
    if (!StartPanel(kSpriteCredits, kSpriteCreditsTemplate)) return;
    DrawTitle("tCreditsTITLE", 3, 126);
    platform::DrawingFont(2);
    const int w = platform::SpriteWidth(kSpriteCredits);
    for (const CreditsLine& line : kCredits) {
        const std::string text = line.key    ? Text(line.key)
                                 : line.text ? std::string(line.text)
                                             : std::string(kGameTitle) + " " + kGameVersion;
        platform::DrawText(w / 2 - platform::TextWidth(text) / 2, line.y, text, TextColour);
    }
    EndPanelDrawing();
    FinishReadingPanel(CreditsPanel, kSpriteCredits);
}

void OpenReadingPanel(Panel& panel) {
    panel.state.slide = kSlideFrames;
}

void ClickReadingPanel(Panel& panel, int mx, int my) {
    if (panel.state.slide == 0 && HitTest(panel.slots[1], mx, my))
        panel.state.slide = -kSlideFrames;
}

void EscapeReadingPanel(Panel& panel) {
    if (panel.state.slide == 0) panel.state.slide = -kSlideFrames;
}
