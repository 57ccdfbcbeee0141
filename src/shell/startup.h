// Start-up: creates the global state, settles the paths, reads the preferences, opens
// the run log, loads the language, brings up the platform, loads the assets, opens and
// fills the screen, starts the music and enters the frame loop.
#pragma once

[[noreturn]] void Startup(int argc, char** argv);
