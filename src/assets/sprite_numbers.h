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
constexpr SpriteId kSpriteMainMenuStrips = 24;  // 24..33: five buttons, normal and hover
constexpr SpriteId kSpriteGameMenuStrips = 34;  // 34..39
constexpr SpriteId kSpriteResultStrips = 40;    // 40..43
constexpr SpriteId kSpriteSettingsStrips = 44;  // 44..57
constexpr SpriteId kSpriteButtonStripTemplate = 58;
constexpr SpriteId kSpriteRowStripTemplate = 59;
// The board composed once (background and the cards at rest), shown with one copy a frame.
constexpr SpriteId kSpriteBoardCanvas = 60;
// The keyboard's focus ring as loaded, and zoomed around a card.
constexpr SpriteId kSpriteFocus = 61;
constexpr SpriteId kSpriteCardFocus = 62;

constexpr platform::SoundId kSoundMusic = 0;
constexpr platform::SoundId kSoundJingle = 1;
constexpr platform::SoundId kSoundPair = 2;

constexpr int kFaceCount = 30;
