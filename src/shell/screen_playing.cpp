// Play: clicks turn cards, each frame resolves the turn, Escape opens the in-game menu.
#include "assets/asset_loading.h"
#include "assets/sprite_numbers.h"
#include "game/board_drawing.h"
#include "game/board_focus.h"
#include "game/deal.h"
#include "game/turns.h"
#include "platform/sprite.h"
#include "platform/system.h"
#include "settings/game_settings.h"
#include "shell/screens.h"
#include "shell/sound_control.h"

namespace {

// The pair sound plays at this fixed volume, while the jingle at game end takes the music's
// volume.
constexpr int kPairSoundVolume = 25;

Action Update() {
    // The turn is resolved against the elapsed milliseconds; GameOver enters the Finished screen,
    // whose opening shows the result panel, and None or PairRemoved leave the screen as it is.
    switch (ResolveTurn(platform::ElapsedMilliseconds())) {
        case TurnEvent::PairFound:
            if (Settings.Sounds) PlayEffect(kSoundPair, kPairSoundVolume);
            return Action::None;
        case TurnEvent::GameOver:
            return Action::GameOver;
        case TurnEvent::None:
        case TurnEvent::PairRemoved:
            break;
    }
    return Action::None;
}

Action Click(int mx, int my) {
    CellPos cell;
    // Clicks that land outside every cell are ignored.
    if (CellUnder(CurrentBoardPlacement(), mx, my, cell)) PickCard(cell);
    return Action::None;
}

// The focus ring around the focused card, over the board.
void DrawFocus() {
    if (!BoardFocus.shown) return;
    const CardRect card = CardRectOf(CurrentBoardPlacement(), BoardFocus.cell);
    // The margin centres the focus sprite over the card: a 110-wide sprite around a 100-wide card
    // gives 5, so it is drawn 5 pixels up and left; the same margin serves both the horizontal and
    // the vertical offset.
    const int margin = (platform::SpriteWidth(kSpriteCardFocus) - (card.right - card.left)) / 2;
    platform::DisplayTransparentSprite(kSpriteCardFocus, card.left - margin, card.top - margin);
}

Steered Navigate(Nav nav) {
    switch (nav) {
        case Nav::Up:
            return {Action::None, MoveFocus(Direction::Up)};
        case Nav::Down:
            return {Action::None, MoveFocus(Direction::Down)};
        case Nav::Left:
        // Tab and Shift+Tab move the focus like Right and Left.
        case Nav::Previous:
            return {Action::None, MoveFocus(Direction::Left)};
        case Nav::Right:
        case Nav::Next:
            return {Action::None, MoveFocus(Direction::Right)};
        case Nav::Confirm:
            // Enter with no focus yet shows it, as the first arrow does.
            if (!BoardFocus.shown) return {Action::None, MoveFocus(Direction::Right)};
            PickFocusedCard();
            break;
    }
    // Every path that falls through here returns a default Steered.
    return {};
}

Action Escape() {
    return Action::OpenGameMenu;
}

// The deal takes the current elapsed milliseconds.
void StartPlay() {
    DealBoard(platform::ElapsedMilliseconds());
}

}  // namespace

// The row has no hover handler and no panel; clockRuns is set, and ResumeGame has no step, so
// resuming only enters the screen.
const ScreenRow kPlayingScreen = {
    .draw = DrawFocus,
    .update = Update,
    .click = Click,
    .escape = Escape,
    .navigate = Navigate,
    .underlay = Underlay::Board,
    .pointer = true,
    .musicKeys = true,
    .clockRuns = true,
    .openings =
        {
            {Action::StartGame, StartPlay},
            {Action::RestartGame, StartPlay},
            {Action::NewGame,
             [] {
                 // A new game from the result panel starts the music again, which the game's end
                 // stopped.
                 StartPlay();
                 if (Settings.Music) StartMusic();
             }},
            {Action::ResumeGame},
        },
};
