// The main menu, laid out from its layout: five text buttons under a large title.
#include "panels/main_menu.h"

#include <cmath>
#include <iterator>

#include "assets/sprite_numbers.h"
#include "display/screen_modes.h"
#include "platform/drawing.h"
#include "platform/sprite.h"
#include "settings/text_table.h"

Panel MainMenuPanel;

static_assert(2 * kMainMenuButtons == kMainMenuStripCount,
              "a normal and a lit strip for each button");

namespace {

namespace lay = layout::main_menu;
static_assert(std::size(lay::kButtons) == kMainMenuButtons);
constexpr int kTemplateWidth = lay::kFrameWidth;
constexpr int kTemplateHeight = lay::kFrameHeight;
constexpr int kLabelCentre = layout::kStripFrameWidth / 2;

const char* Key(int k) {
    return lay::kButtons[k - 1].key;
}

// The last layout that could be worked out; a build whose drawing fails keeps it.
MainMenuGeometry lastGeometry;

// BuildMainMenu leaves the panel one pixel below the screen, with the hit tops relative to the
// panel. Moving them up by kSlideFrames steps puts them where the panel will come to rest.
void Rebuild() {
    BuildMainMenu();
    // The menu is out of sight below the screen; its hit rectangles go where it will rest.
    MakeMainMenuHitsAbsolute(MainMenuPanel.state.y - kSlideFrames * MainMenuPanel.state.step);
}

// Also forgets the kept geometry, so a later failed build falls back to all zeros.
void Reset() {
    MainMenuPanel = Panel{};
    lastGeometry = MainMenuGeometry{};
}

}  // namespace

// A template with no size gives the all-zero geometry. For example, with sh 1080 and a template of
// 800 x 1040, the height is (1080 / 100) * 65 = 650, because integer division drops the 80. The
// unrounded width is 10.8 * 65 * 800 / 1040 = 540. The step is height / kSlideFrames + 1, so the
// slide covers at least the full height.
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
    g.stripHeight = static_cast<int>(
        std::nearbyint(g.fittedWidth * layout::kStripFrameHeight / layout::kStripFrameWidth));
    for (int k = 1; k <= kMainMenuButtons; ++k) {
        const int tw = labelWidths[k];
        ButtonSlot& slot = g.slots[k];
        // The label is centred at kLabelCentre of the strip frame and scaled from layout pixels to
        // the fitted width. Only the part of the row under the text counts as a hit.
        slot.hitLeft = g.x + g.width * (kLabelCentre - tw / 2) / kTemplateWidth;
        slot.hitRight = g.x + g.width * (kLabelCentre - tw / 2 + tw) / kTemplateWidth;
        // This is relative to the panel's top and does not include g.y. MakeMainMenuHitsAbsolute
        // adds the rest position later.
        slot.hitTop = g.height * lay::kButtons[k - 1].row / kTemplateHeight;
        slot.hitBottom = slot.hitTop + g.stripHeight;
        slot.x = g.x;
        slot.y = g.y + slot.hitTop;
    }
    return g;
}

// If the template copy cannot be drawn on, lastGeometry and the panel's position stay as the last
// build left them. The strips and hit rectangles are then made from those old values.
void BuildMainMenu() {
    Panel& menu = MainMenuPanel;
    menu.count = kMainMenuButtons;
    menu.firstStrip = kSpriteMainMenuStrips;
    MainMenuGeometry& g = lastGeometry;
    if (StartPanel(kSpriteMainMenu, kSpriteMainMenuTemplate)) {
        DrawTitle(lay::kTitle);
        platform::DrawingFont(lay::kMeasureFont);
        int labelWidths[kMainMenuButtons + 1] = {};
        for (int k = 1; k <= kMainMenuButtons; ++k) {
            labelWidths[k] = platform::TextWidth(Text(Key(k)));
        }
        g = ComputeMainMenuGeometry(Display.ScreenWidth, Display.ScreenHeight,
                                    platform::SpriteWidth(kSpriteMainMenu),
                                    platform::SpriteHeight(kSpriteMainMenu), labelWidths);
        EndPanelDrawing();
        // The zoom comes after the drawing is closed. The pixels are released once the zoom has
        // been made.
        platform::ZoomSprite(kSpriteMainMenu, g.width, g.height);
        platform::ReleaseSpritePixels(kSpriteMainMenu);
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
    // Each button has a normal strip at an even offset and a lit strip right after it. hitBottom
    // follows the real strip height rather than g.stripHeight.
    for (int k = 1; k <= kMainMenuButtons; ++k) {
        const SpriteId normal = kSpriteMainMenuStrips + 2 * (k - 1);
        MakeButtonStrip(normal, Key(k), TextColour, g.stripWidth, g.stripHeight);
        MakeButtonStrip(normal + 1, Key(k), HoverColour, g.stripWidth, g.stripHeight);
        ButtonSlot& slot = menu.slots[k];
        slot.sprite = normal;
        slot.x = menu.state.x;
        slot.y = menu.state.y + slot.hitTop;
        slot.hitBottom = slot.hitTop + platform::SpriteHeight(normal);
    }
}

const PanelMaking kMainMenuMaking = {
    .templateSprite = kSpriteMainMenuTemplate,
    .build = BuildMainMenu,
    .rebuild = Rebuild,
    .reset = Reset,
};

// Each call shifts the rectangles again, so it belongs exactly once after each build.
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
    ClickTextPanel(MainMenuPanel);
}

// Entry 0 answers a slide-out that ends with nothing hovered, as does any hover outside 1..5.
Action MainMenuSlideOutEnded() {
    static constexpr Action kChoices[kMainMenuButtons + 1] = {
        Action::BackToMainMenu, Action::StartGame,   Action::OpenSettings,
        Action::OpenHelp,       Action::OpenCredits, Action::OpenQuitConfirm,
    };
    const int chosen = MainMenuPanel.state.hover;
    MainMenuPanel.state.hover = 0;
    return chosen >= 1 && chosen <= kMainMenuButtons ? kChoices[chosen] : Action::BackToMainMenu;
}
