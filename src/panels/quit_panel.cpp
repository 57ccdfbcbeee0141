// The quit confirmation, from its layout: the question wrapped under the title, and the
// yes and no pictures of the template as its two buttons.
#include "panels/quit_panel.h"

#include "assets/sprite_numbers.h"
#include "display/screen_modes.h"
#include "platform/drawing.h"
#include "platform/sprite.h"
#include "settings/text_table.h"

Panel QuitPanel;
Panel GameQuitPanel;

namespace {

namespace lay = layout::quit;
// Indexed by button number, so kAreas[kQuitYes] and kAreas[kQuitNo] line up with slots 1 and 2;
// entry 0 stays empty to match the unused slot 0.
constexpr layout::Area kAreas[3] = {{}, lay::kYes, lay::kNo};

// Scales each template edge by the fitted size over the frame size; for example, a left edge at
// 200 in a 1000-pixel frame on a 600-pixel-wide sprite lands 120 pixels right of state.x. The
// vertical edges use the rest top rather than the current y, so the rectangles are right once the
// slide ends.
void PlaceUse(Panel& panel, PanelKind kind) {
    panel.count = 2;
    // No strips: the yes and no pictures are part of the panel sprite itself.
    panel.firstStrip = 0;
    PlacePanel(panel.state, kind, kSpriteQuit);
    const int w = platform::SpriteWidth(kSpriteQuit);
    const int h = platform::SpriteHeight(kSpriteQuit);
    const int restTop = RestTop(panel.state);
    for (int k = kQuitYes; k <= kQuitNo; ++k) {
        ButtonSlot& slot = panel.slots[k];
        slot.hitLeft = panel.state.x + w * kAreas[k].left / lay::kFrameWidth;
        slot.hitRight = panel.state.x + w * kAreas[k].right / lay::kFrameWidth;
        slot.hitTop = restTop + h * kAreas[k].top / lay::kFrameHeight;
        slot.hitBottom = restTop + h * kAreas[k].bottom / lay::kFrameHeight;
    }
}

}  // namespace

const PanelMaking kQuitPanelMaking = {
    .templateSprite = kSpriteQuitTemplate,
    .build = BuildQuitPanel,
    .rebuild = BuildQuitPanel,
    .reset =
        [] {
            QuitPanel = Panel{};
            GameQuitPanel = Panel{};
        },
};

void BuildQuitPanel() {
    // When drawing cannot be opened, both uses keep their earlier place and rectangles.
    if (!StartPanel(kSpriteQuit, kSpriteQuitTemplate)) return;
    DrawTitle(lay::kTitle);
    platform::DrawingFont(lay::kQuestionFont);
    DrawWrapped(lay::kQuestionX, lay::kQuestionY, lay::kQuestionWidth, lay::kQuestionLineStep,
                Text(lay::kQuestionKey), TextColour);
    EndPanelDrawing();
    // The fit has to come before PlaceUse, which reads the fitted width and height.
    FitPanel(kSpriteQuit, FitRule::MainMenuWidth);
    // One rendered sprite, placed twice with different kinds, so each use gets its own rest
    // position and hit rectangles.
    PlaceUse(QuitPanel, PanelKind::Bottom);
    PlaceUse(GameQuitPanel, PanelKind::GameQuit);
}

void OpenQuitPanel(Panel& panel) {
    panel.state.hover = 0;
    // A positive slide means sliding in, starting from the full frame count.
    panel.state.slide = kSlideFrames;
}

int ClickQuitPanel(Panel& panel) {
    // Clicks during a slide are ignored and report 0, as if nothing was under the pointer.
    if (panel.state.slide != 0) return 0;
    const int chosen = panel.state.hover;
    // Only no starts the slide-out; yes leaves the panel at rest for the caller to act on.
    if (chosen == kQuitNo) panel.state.slide = -kSlideFrames;
    return chosen;
}

void EscapeQuitPanel(Panel& panel) {
    // Escape during a slide is ignored, so pressing it again while sliding does not restart the
    // slide-out.
    if (panel.state.slide == 0) panel.state.slide = -kSlideFrames;
}

bool SteerQuitPanel(Panel& panel, Nav nav) {
    // Up, Down and Tab go to the toolkit's wrapping step; only Left and Right pick a button
    // directly.
    if (nav != Nav::Left && nav != Nav::Right) return StepHover(panel, nav);
    if (panel.state.slide != 0) return false;
    const int hover = nav == Nav::Left ? kQuitYes : kQuitNo;
    // Already on that button: nothing moves and false is returned.
    if (hover == panel.state.hover) return false;
    panel.state.hover = hover;
    return true;
}
