// Main menu layout: rows at 260, 460, 660, 860 and 1060 of the 1030 x 1404 template.
#include "panels/main_menu.h"

#include <cmath>

#include "assets/sprite_numbers.h"
#include "display/screen_modes.h"
#include "platform/drawing.h"
#include "platform/sprite.h"
#include "settings/text_table.h"

Panel MainMenuPanel;

namespace {

constexpr int kTemplateWidth = 1030;
constexpr int kTemplateHeight = 1404;
constexpr int kRows[kMainMenuButtons + 1] = {0, 260, 460, 660, 860, 1060};
constexpr const char* kKeys[kMainMenuButtons + 1] = {"",          "tMenuSTART",   "tMenuSETTINGS",
                                                     "tMenuHELP", "tMenuCREDITS", "tMenuQUIT"};

}  // namespace

MainMenuGeometry ComputeMainMenuGeometry(int sw, int sh, int templateWidth, int templateHeight,
                                         const int labelWidths[kMainMenuButtons + 1]) {
    MainMenuGeometry g;
    if (templateWidth <= 0 || templateHeight <= 0) return g;
    g.height = (sh / 100) * 65;
    g.fittedWidth = sh / 100.0 * 65 * templateWidth / templateHeight;
    g.width = static_cast<int>(std::nearbyint(g.fittedWidth));
    g.x = sw / 2 - g.width / 2;
    g.y = sh + 1;
    g.step = g.height / kSlideFrames + 1;
    g.stripWidth = g.width;
    g.stripHeight = static_cast<int>(std::nearbyint(g.fittedWidth * 90 / kTemplateWidth));
    for (int k = 1; k <= kMainMenuButtons; ++k) {
        const int tw = labelWidths[k];
        ButtonSlot& slot = g.slots[k];
        slot.hitLeft = g.x + g.width * (515 - tw / 2) / kTemplateWidth;
        slot.hitRight = g.x + g.width * (515 - tw / 2 + tw) / kTemplateWidth;
        slot.hitTop = g.height * kRows[k] / kTemplateHeight;
        slot.hitBottom = slot.hitTop + g.stripHeight;
        slot.x = g.x;
        slot.y = g.y + slot.hitTop;
    }
    return g;
}

void BuildMainMenu() {
    // The last layout that could be worked out; a build whose drawing fails keeps it.
    static MainMenuGeometry lastGeometry;
    Panel& menu = MainMenuPanel;
    menu.count = kMainMenuButtons;
    menu.firstStrip = kSpriteMainMenuStrips;
    MainMenuGeometry& g = lastGeometry;
    if (StartPanel(kSpriteMainMenu, kSpriteMainMenuTemplate)) {
        DrawTitle("tMenuTITLE", 1, 127);
        platform::DrawingFont(0);
        int labelWidths[kMainMenuButtons + 1] = {};
        for (int k = 1; k <= kMainMenuButtons; ++k) {
            labelWidths[k] = platform::TextWidth(Text(kKeys[k]));
        }
        g = ComputeMainMenuGeometry(Display.ScreenWidth, Display.ScreenHeight,
                                    platform::SpriteWidth(kSpriteMainMenu),
                                    platform::SpriteHeight(kSpriteMainMenu), labelWidths);
        EndPanelDrawing();
        platform::ZoomSprite(kSpriteMainMenu, g.width, g.height);
        menu.state.x = g.x;
        menu.state.y = g.y;
        menu.state.step = g.step;
    }
    // The hit rectangles stay relative to the panel's top until it first comes to rest.
    for (int k = 1; k <= kMainMenuButtons; ++k) {
        menu.slots[k].hitLeft = g.slots[k].hitLeft;
        menu.slots[k].hitRight = g.slots[k].hitRight;
        menu.slots[k].hitTop = g.slots[k].hitTop;
    }
    for (int k = 1; k <= kMainMenuButtons; ++k) {
        const SpriteId normal = kSpriteMainMenuStrips + 2 * (k - 1);
        MakeButtonStrip(normal, kKeys[k], TextColour, g.stripWidth, g.stripHeight);
        MakeButtonStrip(normal + 1, kKeys[k], HoverColour, g.stripWidth, g.stripHeight);
        ButtonSlot& slot = menu.slots[k];
        slot.sprite = normal;
        slot.x = menu.state.x;
        slot.y = menu.state.y + slot.hitTop;
        slot.hitBottom = slot.hitTop + platform::SpriteHeight(normal);
    }
}

void MakeMainMenuHitsAbsolute(int panelTop) {
    for (int k = 1; k <= kMainMenuButtons; ++k) {
        MainMenuPanel.slots[k].hitTop += panelTop;
        MainMenuPanel.slots[k].hitBottom += panelTop;
    }
}

void OpenMainMenu() {
    MainMenuPanel.state.slide = kSlideFrames;
    MainMenuPanel.state.hover = 0;
    SelectButtonSprites(MainMenuPanel, 0);
}

void ClickMainMenu() {
    if (MainMenuPanel.state.slide == 0 && MainMenuPanel.state.hover > 0) {
        MainMenuPanel.state.slide = -kSlideFrames;
    }
}

Action MainMenuSlideOutEnded() {
    static constexpr Action kChoices[kMainMenuButtons + 1] = {
        Action::BackToMainMenu, Action::StartGame,   Action::OpenSettings,
        Action::OpenHelp,       Action::OpenCredits, Action::OpenQuitConfirm,
    };
    const int chosen = MainMenuPanel.state.hover;
    MainMenuPanel.state.hover = 0;
    return chosen >= 1 && chosen <= kMainMenuButtons ? kChoices[chosen] : Action::BackToMainMenu;
}
