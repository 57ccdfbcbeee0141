// The result panel: when the last pair is gone it slides up over the dimmed, empty
// board with a title, the play time and two buttons, New game and Menu.
#pragma once

#include <cstdint>

#include "base/actions.h"
#include "panels/panel_toolkit.h"

constexpr int kResultButtons = 2;
extern Panel ResultPanel;

// The time line's text: the label, a space, then minutes and seconds.
std::string ResultTimeText(int64_t elapsedMilliseconds);
// A full build (start-up, new screen, new language) renders the panel, measures the
// buttons and makes their strips; a partial one (the end of every game) renders the
// panel again with the new time and puts it and its buttons back below the screen.
void BuildResultPanel(bool full, int64_t elapsedMilliseconds);
// The end of a game: the panel is rendered with the play time and slides in with nothing
// hovered.
void OpenResultPanel(int64_t elapsedMilliseconds);
// The chosen button's action once the slide-out has ended.
Action ResultSlideOutEnded();
// Puts the panel and its time line back to their start-up values.
void ResetResultPanel();
