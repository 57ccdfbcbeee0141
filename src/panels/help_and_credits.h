// Help and credits: two read-only panels on the same tall picture, opened from the main
// menu, with a title, centred text and a close picture in the top-right corner.
#pragma once

#include "panels/panel_toolkit.h"

extern Panel HelpPanel;
extern Panel CreditsPanel;

// One step a call (a template decoded on another core, a panel drawn, a panel fitted) of
// making help and credits before they are asked for, while the main menu rests.
void MakeReadingPanelsAhead();
// Both are made and fitted to this screen.
bool ReadingPanelsReady();
// Their texts are out of date (a new language): made again when next asked for.
void ForgetReadingPanels();
// Made while the main menu rests, not with the screen; a new language forgets them.
extern const PanelMaking kReadingPanelsMaking;
// Slides the panel in, built at once if it was not made ahead. Once it has slid out it is
// kept for the next opening (7.5 MB each at 3840 x 2160).
void OpenReadingPanel(Panel& panel);
// A click at rest on the close picture, or Escape at rest, slides the panel out.
void ClickReadingPanel(Panel& panel, int mx, int my);
void EscapeReadingPanel(Panel& panel);
// Steering without a mouse: Down or Tab puts the focus on the close picture, Confirm
// closes the panel from there. True when the focus moved.
bool NavigateReadingPanel(Panel& panel, Nav nav);
