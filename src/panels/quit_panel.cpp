// Quit confirmation layout on the 1030 x 1118 template: the question wrapped in a block
// 758 wide from y 276; yes at x 132..232, no at 794..890, both at y 826..924.
#include "panels/quit_panel.h"

#include "assets/sprite_numbers.h"
#include "display/screen_modes.h"
#include "platform/drawing.h"
#include "platform/sprite.h"
#include "settings/text_table.h"

Panel QuitPanel;
Panel GameQuitPanel;

namespace {

constexpr int kFrameWidth = 1030;
constexpr int kFrameHeight = 1118;

struct HitArea {
    int left, right, top, bottom;
};
constexpr HitArea kAreas[3] = {{}, {132, 232, 826, 924}, {794, 890, 826, 924}};

void PlaceUse(Panel& panel, PanelKind kind) {
    panel.count = 2;
    panel.firstStrip = 0;
    PlacePanel(panel.state, kind, kSpriteQuit);
    const int w = platform::SpriteWidth(kSpriteQuit);
    const int h = platform::SpriteHeight(kSpriteQuit);
    const int restTop = RestTop(panel.state);
    for (int k = kQuitYes; k <= kQuitNo; ++k) {
        ButtonSlot& slot = panel.slots[k];
        slot.hitLeft = panel.state.x + w * kAreas[k].left / kFrameWidth;
        slot.hitRight = panel.state.x + w * kAreas[k].right / kFrameWidth;
        slot.hitTop = restTop + h * kAreas[k].top / kFrameHeight;
        slot.hitBottom = restTop + h * kAreas[k].bottom / kFrameHeight;
    }
}

}  // namespace

void BuildQuitPanel() {
    if (!StartPanel(kSpriteQuit, kSpriteQuitTemplate)) return;
    DrawTitle("tQuitTITLE", 7, 118);
    platform::DrawingFont(6);
    DrawWrapped(132, 276, 758, 80, Text("tQuitQUESTION"), TextColour);
    EndPanelDrawing();
    FitPanel(kSpriteQuit, FitRule::MainMenuWidth);
    PlaceUse(QuitPanel, PanelKind::Bottom);
    PlaceUse(GameQuitPanel, PanelKind::GameQuit);
}

void OpenQuitPanel(Panel& panel) {
    panel.state.hover = 0;
    panel.state.slide = kSlideFrames;
}

int ClickQuitPanel(Panel& panel) {
    if (panel.state.slide != 0) return 0;
    const int chosen = panel.state.hover;
    if (chosen == kQuitNo) panel.state.slide = -kSlideFrames;
    return chosen;
}

void EscapeQuitPanel(Panel& panel) {
    if (panel.state.slide == 0) panel.state.slide = -kSlideFrames;
}
