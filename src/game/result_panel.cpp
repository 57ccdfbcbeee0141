// The result panel, built as a centred panel of text buttons from its layout, with the
// time line under its title.
#include "game/result_panel.h"

#include <iterator>

#include "assets/sprite_numbers.h"
#include "game/play_clock.h"
#include "platform/drawing.h"
#include "platform/sprite.h"
#include "settings/text_table.h"

Panel ResultPanel;

static_assert(2 * kResultButtons == kResultStripCount, "a normal and a lit strip for each button");

namespace {

namespace lay = layout::result;
static_assert(std::size(lay::kButtons) == kResultButtons);
constexpr CentredPanelSpec kSpec{kSpriteResult,     kSpriteResultTemplate, lay::kTitle,
                                 lay::kMeasureFont, lay::kFrameHeight,     lay::kButtons,
                                 kResultButtons,    kSpriteResultStrips};

std::string timeText;

// The time line, centred on the panel picture while it still has the template's size.
void DrawTimeLine() {
    platform::DrawingFont(lay::kTimeFont);
    const int tw = platform::TextWidth(timeText);
    platform::DrawText(platform::SpriteWidth(kSpriteResult) / 2 - tw / 2, lay::kTimeY, timeText,
                       HoverColour);
}

}  // namespace

std::string ResultTimeText(int64_t elapsedMilliseconds) {
    return Text(layout::result::kTimeKey) + " " + FormatPlayTime(elapsedMilliseconds);
}

void BuildResultPanel(bool full, int64_t elapsedMilliseconds) {
    timeText = ResultTimeText(elapsedMilliseconds);
    BuildCentredPanel(ResultPanel, kSpec, full, DrawTimeLine);
}

void OpenResultPanel(int64_t elapsedMilliseconds) {
    ResultPanel.state.hover = 0;
    BuildResultPanel(false, elapsedMilliseconds);
    SelectButtonSprites(ResultPanel, 0);
    ResultPanel.state.slide = kSlideFrames;
}

void ResetResultPanel() {
    ResultPanel = Panel{};
    timeText.clear();
}

Action ResultSlideOutEnded() {
    const int chosen = ResultPanel.state.hover;
    ResultPanel.state.hover = 0;
    return chosen == 1 ? Action::NewGame : Action::ResultToMenu;
}
