// Help and credits: two read-only panels on the same tall picture, opened from the main
// menu, with a title, centred text and a close picture in the top-right corner.
#pragma once

#include "panels/panel_toolkit.h"

extern Panel HelpPanel;
extern Panel CreditsPanel;

void BuildHelp();
void BuildCredits();
// Slides the panel in.
void OpenReadingPanel(Panel& panel);
// A click at rest on the close picture, or Escape at rest, slides the panel out.
void ClickReadingPanel(Panel& panel, int mx, int my);
void EscapeReadingPanel(Panel& panel);
// Steering without a mouse: Down or Tab puts the focus on the close picture, Confirm
// closes the panel from there.
void NavigateReadingPanel(Panel& panel, Nav nav);
