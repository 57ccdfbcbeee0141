// The panel builds after a screen opening and a new language, in the order of the screens
// that show the panels.
#include "shell/panel_builds.h"

#include "platform/platform.h"
#include "shell/screens.h"

void BuildAllPanels() {
    for (const PanelMaking* panel : ScreenPanels())
        if (panel->build) panel->build();
}

void RebuildPanelsForLanguage() {
    // Each panel's template is decoded on another core while the panel before it is drawn.
    std::vector<const PanelMaking*> panels = ScreenPanels();
    auto decodeAheadFrom = [&panels](size_t i) {
        for (; i < panels.size(); ++i) {
            if (panels[i]->templateSprite == platform::kNoSprite) continue;
            platform::DecodeCopyAhead(panels[i]->templateSprite);
            return;
        }
    };
    decodeAheadFrom(0);
    for (size_t i = 0; i < panels.size(); ++i) {
        if (panels[i]->templateSprite != platform::kNoSprite) decodeAheadFrom(i + 1);
        if (panels[i]->rebuild) panels[i]->rebuild();
    }
}
