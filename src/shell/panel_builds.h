// Pre-renders every panel for the current screen and language, in the one order that
// works: the main menu first, since other panels take its fitted width.
#pragma once

void BuildAllPanels();
