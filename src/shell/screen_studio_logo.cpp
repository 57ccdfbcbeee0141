// The studio logo: the first screen, as wide as the screen, for 101 frames.
#include "assets/sprite_numbers.h"
#include "platform/sprite.h"
#include "shell/screens.h"

namespace {

constexpr int kStudioLogoFrames = 100;  // the logo shows until the counter passes this

void DrawStudioLogo() {
    platform::DisplaySprite(kSpriteStudioLogo, 0, 0);
}

Action UpdateStudioLogo() {
    Shell.IntroCounter += 1;
    return Shell.IntroCounter > kStudioLogoFrames ? Action::LogoShown : Action::None;
}

}  // namespace

const ScreenRow kStudioLogoScreen = {
    .draw = DrawStudioLogo,
    .update = UpdateStudioLogo,
    .underlay = Underlay::None,
    .musicKeys = true,
};
