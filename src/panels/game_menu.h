// The in-game menu: over the dimmed board, a title and three text buttons (resume,
// restart, quit). It slides in from below and comes to rest near the middle.
#pragma once

#include "base/actions.h"
#include "panels/panel_toolkit.h"

constexpr int kGameMenuButtons = 3;
extern Panel GameMenuPanel;

void BuildGameMenu();
extern const PanelMaking kGameMenuMaking;
// Slides the menu in with nothing hovered.
void OpenGameMenu();
// Escape at rest resumes: it slides out as a click on resume would.
void EscapeGameMenu();
// The chosen button's action once the slide-out has ended; the hover is cleared.
Action GameMenuSlideOutEnded();
