// The studio logo: the first screen, as wide as the screen, for 101 frames.
#include "assets/sprite_numbers.h"
#include "platform/sprite.h"
#include "shell/screens.h"
#include "shell/startup.h"

namespace {

constexpr int kStudioLogoFrames = 100;  // the logo shows until the counter passes this

void DrawStudioLogo() {
    platform::DisplaySprite(kSpriteStudioLogo, 0, 0);
}

Action UpdateStudioLogo() {
    Shell.IntroCounter += 1;
    const bool ends = Shell.IntroCounter > kStudioLogoFrames;
    // What the game shows next loads while the logo shows, from its second frame on so
    // that the first is on screen at once; all of it by the logo's end. Then the intro's
    // shrinking logo is made ahead, a size a frame.
    if ((Shell.IntroCounter > 1 || ends) && ContinueFillingGameScreen(ends))
        PrepareIntroLogoSize(Shell.IntroCounter - kIntroSizesAfter);
    return ends ? Action::LogoShown : Action::None;
}

}  // namespace

const ScreenRow kStudioLogoScreen = {
    .draw = DrawStudioLogo,
    .update = UpdateStudioLogo,
    .underlay = Underlay::None,
    .musicKeys = true,
};
