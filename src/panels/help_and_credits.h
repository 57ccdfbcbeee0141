// Help and credits: two read-only panels on the same tall picture, opened from the main
// menu, with a title, centred text and a close picture in the top-right corner.
#pragma once

#include "panels/panel_toolkit.h"

extern Panel HelpPanel;
extern Panel CreditsPanel;

void BuildHelp();
void BuildCredits();
// Builds the panel in the language of the moment and slides it in.
void OpenReadingPanel(Panel& panel);
// Once it has slid out: its picture goes until it is opened again.
void ReadingPanelClosed(const Panel& panel);
// A click at rest on the close picture, or Escape at rest, slides the panel out.
void ClickReadingPanel(Panel& panel, int mx, int my);
void EscapeReadingPanel(Panel& panel);
// Steering without a mouse: Down or Tab puts the focus on the close picture, Confirm
// closes the panel from there. True when the focus moved.
bool NavigateReadingPanel(Panel& panel, Nav nav);
