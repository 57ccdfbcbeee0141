// The in-game menu, built as a centred panel of text buttons from its layout.
#include "panels/game_menu.h"

#include <iterator>

#include "assets/sprite_numbers.h"

Panel GameMenuPanel;

static_assert(2 * kGameMenuButtons == kGameMenuStripCount,
              "a normal and a lit strip for each button");

namespace {
namespace lay = layout::game_menu;
static_assert(std::size(lay::kButtons) == kGameMenuButtons);
constexpr CentredPanelSpec kSpec{kSpriteGameMenu,   kSpriteGameMenuTemplate, lay::kTitle,
                                 lay::kMeasureFont, lay::kFrameHeight,       lay::kButtons,
                                 kGameMenuButtons,  kSpriteGameMenuStrips};
}  // namespace

void BuildGameMenu() {
    BuildCentredPanel(GameMenuPanel, kSpec, true, nullptr);
}

// The menu is built in full both at start-up and on a rebuild. A reset puts the panel back to its
// defaults.
const PanelMaking kGameMenuMaking = {
    .templateSprite = kSpriteGameMenuTemplate,
    .build = BuildGameMenu,
    .rebuild = BuildGameMenu,
    .reset = [] { GameMenuPanel = Panel{}; },
};

void OpenGameMenu() {
    GameMenuPanel.state.slide = kSlideFrames;
    GameMenuPanel.state.hover = 0;
    SelectButtonSprites(GameMenuPanel, 0);
}

// Ignored while the menu slides. Hover 1 is resume, so once the slide-out ends
// GameMenuSlideOutEnded returns ResumeGame.
void EscapeGameMenu() {
    if (GameMenuPanel.state.slide != 0) return;
    GameMenuPanel.state.hover = 1;
    GameMenuPanel.state.slide = -kSlideFrames;
}

// Entry 0 is never returned, because a hover outside 1..3 resumes the game. This covers a
// slide-out that began with nothing hovered.
Action GameMenuSlideOutEnded() {
    static constexpr Action kChoices[kGameMenuButtons + 1] = {
        Action::None, Action::ResumeGame, Action::RestartGame, Action::AskQuitGame};
    const int chosen = GameMenuPanel.state.hover;
    GameMenuPanel.state.hover = 0;
    return chosen >= 1 && chosen <= kGameMenuButtons ? kChoices[chosen] : Action::ResumeGame;
}
