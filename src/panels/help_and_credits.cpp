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

// Each panel is drawn from its template at its natural size, then fitted: two steps that
// can fall in two frames.
struct Reading {
    Panel& panel;
    SpriteId sprite;
    SpriteId templateSprite;
    bool (*draw)();
    bool fitted;
};

bool DrawHelp();
bool DrawCredits();

Reading readings[] = {
    {HelpPanel, kSpriteHelp, kSpriteHelpTemplate, DrawHelp, false},
    {CreditsPanel, kSpriteCredits, kSpriteCreditsTemplate, DrawCredits, false},
};

Reading& ReadingOf(const Panel& panel) {
    return &panel == &HelpPanel ? readings[0] : readings[1];
}

// Ready to slide in: drawn on this screen (a new screen starts without sprites) and fitted.
bool Ready(const Reading& r) {
    return r.fitted && platform::SpriteExists(r.sprite);
}

void Fit(Reading& r) {
    FinishReadingPanel(r.panel, r.sprite);
    r.fitted = true;
}

bool DrawHelp() {
    if (!StartPanel(kSpriteHelp, kSpriteHelpTemplate)) return false;
    namespace lay = layout::help;
    DrawTitle(lay::kTitle);
    platform::DrawingFont(lay::kBodyFont);
    int y = lay::kBlockY;
    for (const char* key : lay::kBlockKeys) {
        y = DrawWrapped(lay::kBlockX, y, lay::kBlockWidth, lay::kLineStep, Text(key), TextColour) +
            lay::kBlockGap;
    }
    EndPanelDrawing();
    return true;
}

bool DrawCredits() {
    if (!StartPanel(kSpriteCredits, kSpriteCreditsTemplate)) return false;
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
    return true;
}

void Build(Reading& r) {
    r.fitted = false;
    if (r.draw()) Fit(r);
}

}  // namespace

void MakeReadingPanelsAhead() {
    for (Reading& r : readings) {
        if (Ready(r)) continue;
        if (platform::SpriteExists(r.sprite)) {
            Fit(r);
        } else if (platform::CopyDecodedAhead(r.templateSprite)) {
            r.fitted = false;
            r.draw();
        } else {
            // Taken once decoded; until then the steps wait.
            platform::DecodeCopyAhead(r.templateSprite);
        }
        return;
    }
}

const PanelMaking kReadingPanelsMaking = {
    .rebuild = ForgetReadingPanels,
    .reset =
        [] {
            HelpPanel = Panel{};
            CreditsPanel = Panel{};
            for (Reading& r : readings)
                r.fitted = false;
        },
};

void ForgetReadingPanels() {
    for (Reading& r : readings) {
        platform::FreeSprite(r.sprite);
        r.fitted = false;
    }
}

void OpenReadingPanel(Panel& panel) {
    Reading& r = ReadingOf(panel);
    if (!Ready(r)) {
        if (platform::SpriteExists(r.sprite)) {
            Fit(r);
        } else {
            Build(r);
        }
    }
    panel.state.slide = kSlideFrames;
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
