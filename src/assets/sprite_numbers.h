// The game's fixed sprite, sound and font numbers. Pictures, sounds and fonts are
// addressed by these after loading, never by name.
#pragma once

#include "platform/types.h"

using platform::SpriteId;

constexpr SpriteId kSpriteScreenshot = 0;
constexpr SpriteId kSpriteShadow = 1;
constexpr SpriteId kSpriteDimOverlay = 2;
constexpr SpriteId kSpriteTitle = 3;
constexpr SpriteId kSpriteStudioLogo = 4;
constexpr SpriteId kSpriteGameLogo = 5;
constexpr SpriteId kSpritePointer = 6;
constexpr SpriteId kSpriteBoardBackground = 7;
constexpr SpriteId kSpriteMainMenu = 8;  // panel sprites are even, their templates odd
constexpr SpriteId kSpriteMainMenuTemplate = 9;
constexpr SpriteId kSpriteSettings = 10;
constexpr SpriteId kSpriteSettingsTemplate = 11;
constexpr SpriteId kSpriteCredits = 12;
constexpr SpriteId kSpriteCreditsTemplate = 13;
constexpr SpriteId kSpriteHelp = 14;
constexpr SpriteId kSpriteHelpTemplate = 15;
constexpr SpriteId kSpriteQuit = 16;
constexpr SpriteId kSpriteQuitTemplate = 17;
constexpr SpriteId kSpriteGameMenu = 18;
constexpr SpriteId kSpriteGameMenuTemplate = 19;
constexpr SpriteId kSpriteResult = 20;
constexpr SpriteId kSpriteResultTemplate = 21;
constexpr SpriteId kSpriteCardShadow = 22;
constexpr SpriteId kSpriteCardBack = 23;
// A panel's button strips, a normal and a lit one for each button.
constexpr SpriteId kSpriteMainMenuStrips = 24;
constexpr int kMainMenuStripCount = 10;
constexpr SpriteId kSpriteGameMenuStrips = 34;
constexpr int kGameMenuStripCount = 6;
constexpr SpriteId kSpriteResultStrips = 40;
constexpr int kResultStripCount = 4;
constexpr SpriteId kSpriteSettingsStrips = 44;
constexpr int kSettingsStripCount = 14;
constexpr SpriteId kSpriteButtonStripTemplate = 58;
constexpr SpriteId kSpriteRowStripTemplate = 59;
// The board composed once (background and the cards at rest), shown with one copy a frame.
constexpr SpriteId kSpriteBoardCanvas = 60;
// The keyboard's focus ring as loaded, and zoomed around a card.
constexpr SpriteId kSpriteFocus = 61;
constexpr SpriteId kSpriteCardFocus = 62;

// Every fixed number and range above lies apart from the others: a new sprite or a longer
// range that lands on another's numbers does not compile.
namespace sprite_numbers {
struct Range {
    SpriteId first;
    int count;
};
constexpr Range kFixed[] = {
    {kSpriteScreenshot, 1},
    {kSpriteShadow, 1},
    {kSpriteDimOverlay, 1},
    {kSpriteTitle, 1},
    {kSpriteStudioLogo, 1},
    {kSpriteGameLogo, 1},
    {kSpritePointer, 1},
    {kSpriteBoardBackground, 1},
    {kSpriteMainMenu, 1},
    {kSpriteMainMenuTemplate, 1},
    {kSpriteSettings, 1},
    {kSpriteSettingsTemplate, 1},
    {kSpriteCredits, 1},
    {kSpriteCreditsTemplate, 1},
    {kSpriteHelp, 1},
    {kSpriteHelpTemplate, 1},
    {kSpriteQuit, 1},
    {kSpriteQuitTemplate, 1},
    {kSpriteGameMenu, 1},
    {kSpriteGameMenuTemplate, 1},
    {kSpriteResult, 1},
    {kSpriteResultTemplate, 1},
    {kSpriteCardShadow, 1},
    {kSpriteCardBack, 1},
    {kSpriteMainMenuStrips, kMainMenuStripCount},
    {kSpriteGameMenuStrips, kGameMenuStripCount},
    {kSpriteResultStrips, kResultStripCount},
    {kSpriteSettingsStrips, kSettingsStripCount},
    {kSpriteButtonStripTemplate, 1},
    {kSpriteRowStripTemplate, 1},
    {kSpriteBoardCanvas, 1},
    {kSpriteFocus, 1},
    {kSpriteCardFocus, 1},
};
constexpr bool Apart(const Range& a, const Range& b) {
    return a.first + a.count <= b.first || b.first + b.count <= a.first;
}
constexpr bool AllApart() {
    for (const Range& a : kFixed)
        for (const Range& b : kFixed)
            if (&a != &b && !Apart(a, b)) return false;
    return true;
}
}  // namespace sprite_numbers
static_assert(sprite_numbers::AllApart(), "two fixed sprite numbers overlap");

constexpr platform::SoundId kSoundMusic = 0;
constexpr platform::SoundId kSoundJingle = 1;
constexpr platform::SoundId kSoundPair = 2;
