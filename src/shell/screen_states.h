// What each screen state draws, how it advances per frame, and what a click or Escape
// does in it; and the ways into the states that panels open.
#pragma once

void DrawScreenState();
void UpdateScreenState();
void DispatchClick(int mx, int my);
void HandleEscape();
// Hover for the panel of the current state, while it is at rest.
void UpdateStateHover(int mx, int my);

// Ways into the other states, used by the panels' actions.
void StartNewGame();
void OpenSettingsPanel();
void OpenHelpPanel();
void OpenCreditsPanel();
void OpenQuitConfirm();
