// Start-up: creates the global state, settles the paths, reads the preferences, opens
// the run log, loads the language, brings up the platform, loads the assets, opens and
// fills the screen, starts the music and enters the frame loop.
#pragma once

#include <string>

#include "display/screen_modes.h"

[[noreturn]] void Startup(int argc, char** argv);
// Everything of start-up before the frame loop, with the game's files read from gameDir
// (the program's own folder in a real run; tests point it at a built game). With
// `studioLogoFirst` (a real start) the screen shows once the studio logo is loaded, and
// the sounds and the rest of its content load while the logo shows.
void PrepareGame(int argc, char** argv, const std::string& gameDir, bool studioLogoFirst = false);
// Fills a freshly opened screen (metrics, pictures, logo, fonts, panels) and shows it; a
// screen that did not open or an asset that cannot be had ends the game.
void FillGameScreen(StudioLogoUse studioLogo = StudioLogoUse::InTurn);
// The same in parts: the studio logo alone and the screen shown, then the next part of
// the rest at each call (all of it with `whole`), the panels built after the last; true
// once a call finds nothing left to do.
void StartFillingGameScreen();
bool ContinueFillingGameScreen(bool whole);
// The font, the sounds, the run log's lines from the font's on, the music and the
// controllers, once per start: at once without the studio logo first, else in the logo's
// second frame.
void FinishStartingFontAndSounds();
