// In-game menu layout: rows at 360, 520 and 680 of the 1030 x 1118 template; labels
// measured in font slot 10 and drawn in slot 0.
#include "panels/game_menu.h"

#include "assets/sprite_numbers.h"

Panel GameMenuPanel;

namespace {
constexpr int kRows[kGameMenuButtons + 1] = {0, 360, 520, 680};
constexpr const char* kKeys[kGameMenuButtons + 1] = {"", "tInGameRESUME", "tInGameRESTART",
                                                     "tInGameQUIT"};
constexpr CentredPanelSpec kSpec{kSpriteGameMenu,
                                 kSpriteGameMenuTemplate,
                                 "tInGameTITLE",
                                 11,
                                 127,
                                 10,
                                 1118,
                                 kGameMenuButtons,
                                 kRows,
                                 kKeys,
                                 kSpriteGameMenuStrips};
}  // namespace

void BuildGameMenu() {
    BuildCentredPanel(GameMenuPanel, kSpec, true, nullptr);
}

void OpenGameMenu() {
    GameMenuPanel.state.slide = kSlideFrames;
    GameMenuPanel.state.hover = 0;
    SelectButtonSprites(GameMenuPanel, 0);
}

void EscapeGameMenu() {
    if (GameMenuPanel.state.slide != 0) return;
    GameMenuPanel.state.hover = 1;
    GameMenuPanel.state.slide = -kSlideFrames;
}

Action GameMenuSlideOutEnded() {
    static constexpr Action kChoices[kGameMenuButtons + 1] = {
        Action::None, Action::ResumeGame, Action::RestartGame, Action::AskQuitGame};
    const int chosen = GameMenuPanel.state.hover;
    GameMenuPanel.state.hover = 0;
    return chosen >= 1 && chosen <= kGameMenuButtons ? kChoices[chosen] : Action::ResumeGame;
}
