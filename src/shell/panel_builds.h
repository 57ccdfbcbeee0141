// Pre-renders every panel for the current screen and language, in the order of the screens
// that show them (shell/screen_list.h), which puts the main menu first: other panels take
// its fitted width. Help and credits are made while the main menu rests instead.
#pragma once

void BuildAllPanels();
// After a language change on the same screen: those panels again with the new texts, the
// settings panel in place and showing the applied values.
void RebuildPanelsForLanguage();
