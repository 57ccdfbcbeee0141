// The settings panel: five rows (language, music, sound effects, screen mode, window
// size) that cycle their value when clicked, and apply and cancel pictures. The rows
// change only the edited settings; applying is the shell's.
#pragma once

#include <vector>

#include "base/actions.h"
#include "panels/panel_toolkit.h"

constexpr int kSettingsRows = 5;
constexpr int kSettingsApply = 6;
constexpr int kSettingsCancel = 7;
extern Panel SettingsPanel;

// The language row's strips, parallel to LanguageList: normal and hovered.
struct LanguageStrip {
    SpriteId normal = platform::kNoSprite;
    SpriteId hover = platform::kNoSprite;
};
extern std::vector<LanguageStrip> LanguageStrips;

// The first build places the panel and measures its rows; a rebuild (a new language)
// renders the panel and every strip again where the panel is.
void BuildSettings(bool first);
// A rebuild gives every row the strip of its edited value.
extern const PanelMaking kSettingsMaking;
// Opens the panel on the saved settings, sliding in with no row hovered.
void OpenSettings();
// Gives every row the strip of its edited value; the hovered row gets its hover strip.
void SelectRowSprites(int row);
void UpdateSettingsHover(int mx, int my);
// A click at rest on the hovered row cycles its value; apply reports itself, cancel
// slides the panel out.
Action ClickSettings();
// Steering without a mouse: Up, Down and Tab move through the rows and the two buttons
// (past the greyed window size), Left and Right cycle the hovered row's value either way,
// Confirm acts as a click.
Steered NavigateSettings(Nav nav);
// Escape at rest cancels.
void EscapeSettings();
