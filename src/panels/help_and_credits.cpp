// Help and credits from their layouts: fitted to 75 per cent of the screen height and
// resting near the bottom, each with the template's close picture as its one button.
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
    const layout::Area& area = layout::help::kClose;
    close.hitLeft = panel.state.x + w * area.left / layout::help::kFrameWidth;
    close.hitRight = panel.state.x + w * area.right / layout::help::kFrameWidth;
    close.hitTop = restTop + h * area.top / layout::help::kFrameHeight;
    close.hitBottom = restTop + h * area.bottom / layout::help::kFrameHeight;
}

}  // namespace

void BuildHelp() {
    if (!StartPanel(kSpriteHelp, kSpriteHelpTemplate)) return;
    namespace lay = layout::help;
    DrawTitle(lay::kTitle);
    platform::DrawingFont(lay::kBodyFont);
    int y = lay::kBlockY;
    for (const char* key : lay::kBlockKeys) {
        y = DrawWrapped(lay::kBlockX, y, lay::kBlockWidth, lay::kLineStep, Text(key), TextColour) +
            lay::kBlockGap;
    }
    EndPanelDrawing();
    FinishReadingPanel(HelpPanel, kSpriteHelp);
}

void BuildCredits() {
    if (!StartPanel(kSpriteCredits, kSpriteCreditsTemplate)) return;
    DrawTitle(layout::credits::kTitle);
    platform::DrawingFont(layout::credits::kBodyFont);
    const int w = platform::SpriteWidth(kSpriteCredits);
    for (const layout::credits::Line& line : layout::credits::kLines) {
        const std::string text = line.key    ? Text(line.key)
                                 : line.text ? std::string(line.text)
                                             : std::string(kGameTitle) + " " + kGameVersion;
        platform::DrawText(w / 2 - platform::TextWidth(text) / 2, line.y, text, TextColour);
    }
    EndPanelDrawing();
    FinishReadingPanel(CreditsPanel, kSpriteCredits);
}

void OpenReadingPanel(Panel& panel) {
    // Built when opened and let go once closed: seldom read, and 7.5 MB each at 3840 x 2160
    // (a new language or screen then has two panels fewer to build).
    if (&panel == &HelpPanel) {
        BuildHelp();
    } else {
        BuildCredits();
    }
    panel.state.slide = kSlideFrames;
}

void ReadingPanelClosed(const Panel& panel) {
    platform::FreeSprite(&panel == &HelpPanel ? kSpriteHelp : kSpriteCredits);
}

void ClickReadingPanel(Panel& panel, int mx, int my) {
    if (panel.state.slide == 0 && HitTest(panel.slots[1], mx, my))
        panel.state.slide = -kSlideFrames;
}

void EscapeReadingPanel(Panel& panel) {
    if (panel.state.slide == 0) panel.state.slide = -kSlideFrames;
}

bool NavigateReadingPanel(Panel& panel, Nav nav) {
    if (nav != Nav::Confirm) return StepHover(panel, nav);
    if (panel.state.slide == 0 && panel.state.hover == 1) {
        panel.state.hover = 0;
        panel.state.slide = -kSlideFrames;
    }
    return false;
}
