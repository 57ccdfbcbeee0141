// Help and credits from their layouts: fitted to 75 per cent of the screen height and
// resting near the bottom, each with the template's close picture as its one button.
#include "panels/help_and_credits.h"

#include <vector>

#include "assets/sprite_numbers.h"
#include "base/identity.h"
#include "display/screen_modes.h"
#include "platform/drawing.h"
#include "platform/sprite.h"
#include "settings/text_table.h"

Panel HelpPanel;
Panel CreditsPanel;

namespace {

// Places the fitted panel and gives the close area its screen rectangle.
void PlaceReadingPanel(Panel& panel, SpriteId sprite) {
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

// Each panel is the template's copy with its lines of text drawn on it at its natural size,
// then fitted. Made ahead, each step takes a frame of its own: the copy with the lines laid
// out, a few lines drawn, a band of the fitted size resized.
constexpr size_t kLinesAStep = 2;

struct Reading {
    Panel& panel;
    SpriteId sprite;
    SpriteId templateSprite;
    void (*layOut)(std::vector<PanelLine>&);
    std::vector<PanelLine> lines;  // none before the copy is made
    size_t drawn;
    bool zoomed;
    bool fitted;
};

void HelpLines(std::vector<PanelLine>& lines);
void CreditsLines(std::vector<PanelLine>& lines);

Reading readings[] = {
    {HelpPanel, kSpriteHelp, kSpriteHelpTemplate, HelpLines, {}, 0, false, false},
    {CreditsPanel, kSpriteCredits, kSpriteCreditsTemplate, CreditsLines, {}, 0, false, false},
};

Reading& ReadingOf(const Panel& panel) {
    return &panel == &HelpPanel ? readings[0] : readings[1];
}

// Under way on this screen (a new screen starts without sprites).
bool Started(const Reading& r) {
    return !r.lines.empty() && platform::SpriteExists(r.sprite);
}

// Ready to slide in: drawn on this screen and fitted.
bool Ready(const Reading& r) {
    return r.fitted && Started(r);
}

void HelpLines(std::vector<PanelLine>& lines) {
    namespace lay = layout::help;
    TitleLines(lay::kTitle, lines);
    platform::DrawingFont(lay::kBodyFont);
    int y = lay::kBlockY;
    for (const char* key : lay::kBlockKeys) {
        y = WrappedLines(lay::kBlockX, y, lay::kBlockWidth, lay::kLineStep, Text(key), TextColour,
                         lines) +
            lay::kBlockGap;
    }
}

void CreditsLines(std::vector<PanelLine>& lines) {
    TitleLines(layout::credits::kTitle, lines);
    const platform::FontId font = layout::credits::kBodyFont;
    platform::DrawingFont(font);
    const int w = platform::SpriteWidth(kSpriteCredits);
    for (const layout::credits::Line& line : layout::credits::kLines) {
        const std::string text = line.key    ? Text(line.key)
                                 : line.text ? std::string(line.text)
                                             : std::string(kGameTitle) + " " + kGameVersion;
        lines.push_back({font, w / 2 - platform::TextWidth(text) / 2, line.y, text, TextColour});
    }
}

// The template's copy, its lines laid out; false without a template.
bool Begin(Reading& r) {
    r.lines.clear();
    r.drawn = 0;
    r.zoomed = r.fitted = false;
    if (!StartPanel(r.sprite, r.templateSprite)) return false;
    r.layOut(r.lines);
    EndPanelDrawing();
    return true;
}

void DrawLines(Reading& r, size_t count) {
    if (!BeginPanelDrawing(r.sprite)) return;
    for (; count > 0 && r.drawn < r.lines.size(); --count)
        DrawPanelLine(r.lines[r.drawn++]);
    EndPanelDrawing();
}

void Fitted(Reading& r) {
    PanelFitted(r.sprite);
    PlaceReadingPanel(r.panel, r.sprite);
    r.fitted = true;
}

// The memory the making let go of is given back to the system in a step of its own: the
// next screen's opening would otherwise give it back in its first frame.
bool madeMemoryGivenBack = true;

}  // namespace

void MakeReadingPanelsAhead() {
    for (Reading& r : readings) {
        if (Ready(r)) continue;
        madeMemoryGivenBack = false;
        if (!Started(r)) {
            // Copied once decoded; until then the steps wait.
            if (platform::CopyDecodedAhead(r.templateSprite))
                Begin(r);
            else
                platform::DecodeCopyAhead(r.templateSprite);
        } else if (r.drawn < r.lines.size()) {
            DrawLines(r, kLinesAStep);
        } else {
            if (!r.zoomed) ZoomPanel(r.sprite, FitRule::Integer75);
            r.zoomed = true;
            if (platform::PrepareSpriteInSteps(r.sprite)) Fitted(r);
        }
        return;
    }
    if (!madeMemoryGivenBack) platform::GiveBackFreedMemory();
    madeMemoryGivenBack = true;
}

bool ReadingPanelsReady() {
    return Ready(readings[0]) && Ready(readings[1]);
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
        r.lines.clear();
        r.fitted = false;
    }
}

void OpenReadingPanel(Panel& panel) {
    Reading& r = ReadingOf(panel);
    // What was not made ahead is made now, at once.
    if (!Ready(r) && (Started(r) || Begin(r))) {
        DrawLines(r, r.lines.size());
        FitPanel(r.sprite, FitRule::Integer75);
        Fitted(r);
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
