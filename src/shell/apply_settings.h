// Applying the settings panel's choices, and reopening the screen when they ask for it.
#pragma once

// Music, sound effects and a new language take effect at once; a new screen mode or
// window size asks for the screen to be reopened after this frame.
void ApplySettings();
// Closes the screen, opens it again in the edited mode and size, fills it and plays the
// title intro again. Failure to reopen ends the game.
void RebuildScreen();
