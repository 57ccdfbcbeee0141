// The quit confirmation: a title, a question and yes / no pictures. One picture serves
// two uses, each with its own place and buttons: from the main menu it rests near the
// bottom of the screen, from the in-game menu near the middle.
#pragma once

#include "panels/panel_toolkit.h"

constexpr int kQuitYes = 1;
constexpr int kQuitNo = 2;
extern Panel QuitPanel;      // from the main menu
extern Panel GameQuitPanel;  // from the in-game menu

void BuildQuitPanel();
// Both uses, made together.
extern const PanelMaking kQuitPanelMaking;
// Slides the confirmation in with nothing hovered.
void OpenQuitPanel(Panel& panel);
// A click at rest: yes or no, or 0 when neither is under the pointer. No starts the
// slide-out; what yes does is the caller's.
int ClickQuitPanel(Panel& panel);
// Steering without a mouse, at rest: Left is yes and Right is no, as the pictures sit;
// Up, Down and Tab go from one to the other. True when the hover moved.
bool SteerQuitPanel(Panel& panel, Nav nav);
// Escape at rest answers no.
void EscapeQuitPanel(Panel& panel);
