// Result panel layout on the 1030 x 1118 template: the time at y 360, New game at row
// 520 and Menu at 680, measured in font slot 12.
#include "game/result_panel.h"

#include "assets/sprite_numbers.h"
#include "game/play_clock.h"
#include "platform/drawing.h"
#include "platform/sprite.h"
#include "settings/text_table.h"

Panel ResultPanel;

namespace {

constexpr int kRows[kResultButtons + 1] = {0, 520, 680};
constexpr const char* kKeys[kResultButtons + 1] = {"", "tFinishedNEWGAME", "tFinishedMENU"};
constexpr CentredPanelSpec kSpec{kSpriteResult,
                                 kSpriteResultTemplate,
                                 "tFinishedSUCCESS",
                                 13,
                                 127,
                                 12,
                                 1118,
                                 kResultButtons,
                                 kRows,
                                 kKeys,
                                 kSpriteResultStrips};

std::string timeText;

// The time line, centred on the panel picture while it still has the template's size.
void DrawTimeLine() {
    platform::DrawingFont(12);
    const int tw = platform::TextWidth(timeText);
    platform::DrawText(platform::SpriteWidth(kSpriteResult) / 2 - tw / 2, 360, timeText,
                       HoverColour);
}

}  // namespace

std::string ResultTimeText(int64_t elapsedMilliseconds) {
    return Text("tFinishedTIME") + " " + FormatPlayTime(elapsedMilliseconds);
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

Action ResultSlideOutEnded() {
    const int chosen = ResultPanel.state.hover;
    ResultPanel.state.hover = 0;
    return chosen == 1 ? Action::NewGame : Action::ResultToMenu;
}
