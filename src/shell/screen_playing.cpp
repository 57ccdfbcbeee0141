// Play: clicks turn cards, each frame resolves the turn, Escape opens the in-game menu.
#include "assets/sprite_numbers.h"
#include "game/turns.h"
#include "platform/system.h"
#include "settings/game_settings.h"
#include "shell/screens.h"
#include "shell/sound_control.h"

namespace {

constexpr int kPairSoundVolume = 25;

Action Update() {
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
    PickCard(mx, my);
    return Action::None;
}

Action Escape() {
    return Action::OpenGameMenu;
}

}  // namespace

const ScreenRow kPlayingScreen = {
    nullptr, Update, nullptr, Click, Escape, Underlay::Board, true, true, true, false,
};
