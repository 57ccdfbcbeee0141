// Applying settings. A screen rebuild runs between frames, never inside the handling of
// the click that asked for it: the old window's events are all behind it by then.
#include "shell/apply_settings.h"

#include "base/paths.h"
#include "base/run_log.h"
#include "display/screen_modes.h"
#include "game/board_drawing.h"
#include "panels/settings_panel.h"
#include "platform/platform.h"
#include "settings/game_settings.h"
#include "settings/languages.h"
#include "shell/panel_builds.h"
#include "shell/screens.h"
#include "shell/shutdown.h"
#include "shell/sound_control.h"
#include "shell/startup.h"

void ApplySettings() {
    if (Settings.Music == 1 && Settings.EditMusic == 0) {
        StopMusic();
        Settings.Music = 0;
        LogLine("Music:", "OFF");
    } else if (Settings.Music == 0 && Settings.EditMusic == 1) {
        StartMusic();
        Settings.Music = 1;
        LogLine("Music:", "ON");
    }
    Settings.Sounds = Settings.EditSounds;
    Shell.RebuildPending = ScreenRebuildNeeded(Settings) ? 1 : 0;
    if (Settings.EditLanguage != Settings.Language) {
        Settings.Language = Settings.EditLanguage;
        const bool loaded = LoadLanguage(Paths.GameDir + kLanguageArchiveName, Settings.Language);
        LogResult("Load language (" + Settings.Language + "):", loaded);
        if (Shell.RebuildPending == 0) RebuildPanelsForLanguage();
    }
    if (Shell.RebuildPending == 0) {
        SettingsPanel.state.hover = 0;
        SettingsPanel.state.slide = -kSlideFrames;
    } else {
        Shell.ScreenRebuildRequested = true;
    }
}

void RebuildScreen() {
    Shell.ScreenRebuildRequested = false;
    Shell.RebuildPending = 0;
    platform::CloseScreen();
    if (Settings.GameScreen == Windowed || Settings.GameScreen == Borderless) {
        platform::CloseGameWindow();
    }
    Settings.GameScreen = Settings.EditGameScreen;
    Settings.Resolution = Settings.EditResolution;
    SettleScreenSize(false);
    if (!OpenGameScreen()) FatalScreenError();
    // The studio logo shows only once, at start; the new screen begins with the intro.
    FillGameScreen(StudioLogoUse::Checked);
    ForgetComposedBoard();
    if (Settings.GameScreen == Fullscreen) {
        platform::MoveMouse(Display.ScreenWidth / 2, Display.ScreenHeight / 2);
    }
    Shell.IntroCounter = 0;
    EnterScreen(Screen::TitleIntro);
}
