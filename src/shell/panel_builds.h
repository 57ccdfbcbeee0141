// Pre-renders every panel for the current screen and language, in the one order that
// works: the main menu first, since other panels take its fitted width. Help and credits
// are made while the main menu rests instead.
#pragma once

void BuildAllPanels();
// After a language change on the same screen: those panels again with the new texts, the
// settings panel in place and showing the applied values.
void RebuildPanelsForLanguage();
