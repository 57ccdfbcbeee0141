// The main menu: a title and five text buttons (start, settings, help, credits, quit).
// It rises with the logo during the title intro and slides out when a button is chosen.
#pragma once

#include "base/actions.h"
#include "panels/panel_toolkit.h"

constexpr int kMainMenuButtons = 5;
extern Panel MainMenuPanel;

// The main menu's layout on a screen, from the template size and the label widths
// (font slot 0, template pixels): fitted size, placement, strips and hit rectangles
// (hitTop and hitBottom relative to the panel's top until the panel first rests).
struct MainMenuGeometry {
    double fittedWidth = 0;  // before rounding; the strips are zoomed from it
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    int step = 0;
    int stripWidth = 0;
    int stripHeight = 0;
    ButtonSlot slots[kMainMenuButtons + 1];
};
MainMenuGeometry ComputeMainMenuGeometry(int screenWidth, int screenHeight, int templateWidth,
                                         int templateHeight,
                                         const int labelWidths[kMainMenuButtons + 1]);

void BuildMainMenu();
// Other panels take the main menu's fitted width: it is made first.
extern const PanelMaking kMainMenuMaking;
// The common way back to the main menu: slides in with no button hovered.
void OpenMainMenu();
// The hit rectangles, built relative to the panel, move to the panel's rest position:
// at the end of the title intro with the panel's y there, and after a rebuild for a new
// language with (the rebuilt y) - 25 * step, which is the same place.
void MakeMainMenuHitsAbsolute(int panelTop);
void ClickMainMenu();
// The chosen button's action, once the slide-out has ended; the hover is cleared.
Action MainMenuSlideOutEnded();
