// The panel build order after a screen opening.
#include "shell/panel_builds.h"

#include <iterator>

#include "assets/sprite_numbers.h"
#include "game/result_panel.h"
#include "panels/game_menu.h"
#include "panels/help_and_credits.h"
#include "panels/main_menu.h"
#include "panels/quit_panel.h"
#include "panels/settings_panel.h"
#include "platform/platform.h"

void BuildAllPanels() {
    BuildMainMenu();
    BuildGameMenu();
    BuildSettings(true);
    // Help and credits are made while the main menu rests.
    BuildQuitPanel();
    BuildResultPanel(true, 0);
}

void RebuildPanelsForLanguage() {
    // Each panel's template is decoded on another core while the panel before it is drawn.
    struct Build {
        SpriteId templateSprite;
        void (*build)();
    };
    static constexpr Build kBuilds[] = {
        {kSpriteMainMenuTemplate,
         [] {
             BuildMainMenu();
             // The menu is out of sight below the screen; its hit rectangles go where it
             // will rest.
             MakeMainMenuHitsAbsolute(MainMenuPanel.state.y -
                                      kSlideFrames * MainMenuPanel.state.step);
         }},
        {kSpriteGameMenuTemplate, BuildGameMenu},
        {kSpriteQuitTemplate, BuildQuitPanel},
        {kSpriteResultTemplate, [] { BuildResultPanel(true, 0); }},
        {kSpriteSettingsTemplate, [] { BuildSettings(false); }},
    };
    // Help and credits are made again while the main menu rests.
    ForgetReadingPanels();
    platform::DecodeCopyAhead(kBuilds[0].templateSprite);
    for (size_t i = 0; i < std::size(kBuilds); ++i) {
        if (i + 1 < std::size(kBuilds)) platform::DecodeCopyAhead(kBuilds[i + 1].templateSprite);
        kBuilds[i].build();
    }
    SelectRowSprites(0);
}
