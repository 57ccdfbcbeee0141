// Which screen follows what the player chose: the one whose row opens on it, with what its
// opening brings; the few choices that move to no screen are here.
#include "shell/apply_settings.h"
#include "shell/screens.h"

void FollowAction(Action action) {
    switch (action) {
        case Action::None:
            return;
        case Action::Quit:
            Shell.QuitRequested = 1;
            return;
        case Action::ApplySettings:
            ApplySettings();
            return;
        default:
            break;
    }
    for (Screen::Value screen : Screen::kInUpdateOrder) {
        for (const Opening& opening : kScreens[screen]->openings) {
            if (opening.action != action) continue;
            if (opening.before) opening.before();
            EnterScreen(screen);
            if (opening.after) opening.after();
            return;
        }
    }
}
