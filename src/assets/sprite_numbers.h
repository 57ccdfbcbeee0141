// The game's fixed sprite, sound and font numbers. Pictures, sounds and fonts are
// addressed by these after loading, never by name.
#pragma once

#include "platform/types.h"

using platform::SpriteId;

// Each number follows the one before it and a range is its first number and its last
// (first + count - 1), so the next starts where it ends: a new sprite or range is a line or
// two in its place here, and no two can share a number.
constexpr int kMainMenuStripCount = 10;  // a panel's button strips, a normal and a lit one
constexpr int kGameMenuStripCount = 6;   // for each button
constexpr int kResultStripCount = 4;
constexpr int kSettingsStripCount = 14;
enum FixedSprite : SpriteId {
    kSpriteScreenshot,
    kSpriteShadow,
    kSpriteDimOverlay,
    kSpriteTitle,
    kSpriteStudioLogo,
    kSpriteGameLogo,
    kSpritePointer,
    kSpriteBoardBackground,
    kSpriteMainMenu,
    kSpriteMainMenuTemplate,
    kSpriteSettings,
    kSpriteSettingsTemplate,
    kSpriteCredits,
    kSpriteCreditsTemplate,
    kSpriteHelp,
    kSpriteHelpTemplate,
    kSpriteQuit,
    kSpriteQuitTemplate,
    kSpriteGameMenu,
    kSpriteGameMenuTemplate,
    kSpriteResult,
    kSpriteResultTemplate,
    kSpriteCardShadow,
    kSpriteCardBack,
    kSpriteMainMenuStrips,
    kSpriteMainMenuStripsLast = kSpriteMainMenuStrips + kMainMenuStripCount - 1,
    kSpriteGameMenuStrips,
    kSpriteGameMenuStripsLast = kSpriteGameMenuStrips + kGameMenuStripCount - 1,
    kSpriteResultStrips,
    kSpriteResultStripsLast = kSpriteResultStrips + kResultStripCount - 1,
    kSpriteSettingsStrips,
    kSpriteSettingsStripsLast = kSpriteSettingsStrips + kSettingsStripCount - 1,
    kSpriteButtonStripTemplate,
    kSpriteRowStripTemplate,
    // The board composed once (background and the cards at rest), shown with one copy a
    // frame.
    kSpriteBoardCanvas,
    // The keyboard's focus ring as loaded, and zoomed around a card.
    kSpriteFocus,
    kSpriteCardFocus,
    kFixedSpriteEnd  // one past the last fixed number
};
static_assert(kMainMenuStripCount > 0 && kGameMenuStripCount > 0 && kResultStripCount > 0 &&
                  kSettingsStripCount > 0,
              "a range's last number comes after its first");
// The platform keeps fixed numbers below its handles.
static_assert(kFixedSpriteEnd - 1 <= platform::kMaxFixedSprite, "too many fixed sprite numbers");

constexpr platform::SoundId kSoundMusic = 0;
constexpr platform::SoundId kSoundJingle = 1;
constexpr platform::SoundId kSoundPair = 2;
