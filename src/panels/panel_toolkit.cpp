// The panel toolkit: builders render texts once; per frame only finished sprites are
// drawn and integers move.
#include "panels/panel_toolkit.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "assets/sprite_numbers.h"
#include "display/screen_modes.h"
#include "platform/drawing.h"
#include "platform/sprite.h"
#include "settings/text_table.h"

namespace {

// The sprite BeginPanelDrawing has open, or kNoSprite. TitleLines centres on its width, so titles
// are laid out only while a panel is being drawn.
SpriteId drawingSprite = platform::kNoSprite;

// The focus rings zoomed to buttons' sizes so far (FocusRing).
struct Ring {
    int width = 0, height = 0;
    SpriteId sprite = platform::kNoSprite;
};
// Eight cached rings, replaced in turn once all are used, whatever size each holds.
struct FocusRings {
    Ring rings[8];
    int next = 0;  // the one to make over next
};
FocusRings focusRings;

int Round(double v) {
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace

// Forgets the open drawing and every cached ring. The next FocusRing call makes its rings anew.
void ResetPanelToolkit() {
    drawingSprite = platform::kNoSprite;
    focusRings = FocusRings{};
}

bool BeginPanelDrawing(SpriteId sprite) {
    if (!platform::StartDrawing(sprite)) return false;
    drawingSprite = sprite;
    return true;
}

void EndPanelDrawing() {
    platform::StopDrawing();
    drawingSprite = platform::kNoSprite;
}

// The panel is freed and copied from the template again each time, so no earlier text stays on it.
// On success the drawing is left open, and the caller must end it with EndPanelDrawing.
bool StartPanel(SpriteId panelSprite, SpriteId templateSprite) {
    platform::FreeSprite(panelSprite);
    platform::CopySprite(templateSprite, panelSprite);
    return BeginPanelDrawing(panelSprite);
}

int MeasureText(const std::string& text) {
    return platform::TextWidth(text);
}

// A shadow in TitleColour sits 10 pixels right of and below the white text, and shadowY sets the
// vertical centre. With a width of 1000, a text of 400 x 60 and shadowY 100, the shadow is drawn
// at (310, 70) and the text at (300, 60).
void TitleLines(const layout::Title& title, std::vector<PanelLine>& lines) {
    const int shadowY = title.shadowY;
    platform::DrawingFont(title.font);
    const std::string& text = Text(title.key);
    const int w = platform::SpriteWidth(drawingSprite);
    const int tw = platform::TextWidth(text);
    const int th = platform::TextHeight(text);
    lines.push_back({title.font, w / 2 - tw / 2 + 10, shadowY - th / 2, text, TitleColour});
    lines.push_back({title.font, w / 2 - tw / 2, shadowY - 10 - th / 2, text, platform::kWhite});
}

void DrawTitle(const layout::Title& title) {
    std::vector<PanelLine> lines;
    TitleLines(title, lines);
    for (const PanelLine& line : lines)
        DrawPanelLine(line);
}

// Words are split at each single space, so two spaces in a row give an empty word. Lines fill
// greedily until adding the next word would pass the width. A single word wider than the width
// still gets a line of its own. Every line is centred on x + width / 2. For example, if "aa bb"
// fits and "aa bb cc" does not, "cc" goes to y + lineStep, and that y is returned. The return
// value is the last line's y, not the y below it, and empty text gives one empty line.
int WrappedLines(int x, int y, int width, int lineStep, const std::string& text,
                 platform::Rgba colour, std::vector<PanelLine>& lines) {
    const int font = platform::CurrentDrawingFont();
    const int centre = x + width / 2;
    std::vector<std::string> words;
    size_t start = 0;
    while (true) {
        size_t space = text.find(' ', start);
        words.push_back(text.substr(start, space - start));
        if (space == std::string::npos) break;
        start = space + 1;
    }
    std::string line = words[0];
    for (size_t i = 1; i < words.size(); ++i) {
        std::string longer = line + " " + words[i];
        if (platform::TextWidth(longer) > width) {
            lines.push_back({font, centre - platform::TextWidth(line) / 2, y, line, colour});
            line = words[i];
            y += lineStep;
        } else {
            line = std::move(longer);
        }
    }
    lines.push_back({font, centre - platform::TextWidth(line) / 2, y, line, colour});
    return y;
}

int DrawWrapped(int x, int y, int width, int lineStep, const std::string& text,
                platform::Rgba colour) {
    std::vector<PanelLine> lines;
    y = WrappedLines(x, y, width, lineStep, text, colour, lines);
    for (const PanelLine& line : lines)
        DrawPanelLine(line);
    return y;
}

void DrawPanelLine(const PanelLine& line) {
    platform::DrawingFont(line.font);
    platform::DrawText(line.x, line.y, line.text, line.colour);
}

// The label is drawn on the top row of the template frame, centred in the frame width, and only
// then zoomed to the asked size. A template that cannot be drawn on still gets zoomed and kept,
// but without text.
void MakeButtonStrip(SpriteId spriteNo, std::string_view key, platform::Rgba colour, int width,
                     int height) {
    // Without a template the strip stays empty rather than keep an older text.
    platform::FreeSprite(spriteNo);
    platform::CopySprite(kSpriteButtonStripTemplate, spriteNo);
    if (platform::StartDrawing(spriteNo)) {
        platform::DrawingFont(layout::kStripFont);
        const std::string& text = Text(key);
        platform::DrawText(layout::kStripFrameWidth / 2 - platform::TextWidth(text) / 2, 0, text,
                           colour);
        platform::StopDrawing();
    }
    platform::ZoomSprite(spriteNo, width, height);
    // A new text makes the strip afresh from its template: only the shown size is kept, as
    // runs where they can be (a field even across most of its width, behind a line of text).
    platform::KeepSpriteAsRuns(spriteNo);
    platform::ReleaseSpritePixels(spriteNo);
}

// A zero side gives 0 x 0. For an 800 x 1040 picture with sh 1080, the rules give the following.
// Floating65 gives 540 x 650. Integer65 gives 650 * 800 / 1040 = 500 x 650. Integer75 gives 576 x
// 750, with the .92 cut off. MainMenuWidth with a width of 540 gives 540 x Round(540 * 1040 / 800)
// = 702.
FittedSize FittedPanelSize(int w, int h, FitRule rule, int sh, int mainMenuWidth) {
    if (w <= 0 || h <= 0) return {0, 0};
    switch (rule) {
        case FitRule::Floating65:
            return {Round(sh / 100.0 * 65 * w / h), (sh / 100) * 65};
        case FitRule::Integer65: {
            int height = (sh / 100) * 65;
            return {height * w / h, height};
        }
        case FitRule::Integer75: {
            int height = (sh / 100) * 75;
            return {height * w / h, height};
        }
        case FitRule::MainMenuWidth:
            return {mainMenuWidth, Round(static_cast<double>(mainMenuWidth) * h / w)};
    }
    return {w, h};
}

// Zooms and releases in one call. The help panels make these two steps in separate frames instead.
void FitPanel(SpriteId panelSprite, FitRule rule) {
    ZoomPanel(panelSprite, rule);
    PanelFitted(panelSprite);
}

void ZoomPanel(SpriteId panelSprite, FitRule rule) {
    FittedSize size =
        FittedPanelSize(platform::SpriteWidth(panelSprite), platform::SpriteHeight(panelSprite),
                        rule, Display.ScreenHeight, platform::SpriteWidth(kSpriteMainMenu));
    platform::ZoomSprite(panelSprite, size.width, size.height);
}

void PanelFitted(SpriteId panelSprite) {
    // A panel is drawn afresh from its template whenever its texts change: only the shown
    // size is kept, made now rather than in the first frame that shows it.
    platform::ReleaseSpritePixels(panelSprite);
}

// Every kind starts centred across the screen and one pixel below it, and only the step differs.
// With Bottom, kSlideFrames steps rise at least the panel's height. With Centred, they rise at
// least from the bottom to the centred top. GameQuit drops the +1, so its panel rises up to
// kSlideFrames - 1 pixels less.
void PlacePanel(PanelState& state, PanelKind kind, SpriteId panelSprite) {
    const int sw = Display.ScreenWidth;
    const int sh = Display.ScreenHeight;
    const int w = platform::SpriteWidth(panelSprite);
    const int h = platform::SpriteHeight(panelSprite);
    state.x = sw / 2 - w / 2;
    state.y = sh + 1;
    switch (kind) {
        case PanelKind::Bottom:
            state.step = h / kSlideFrames + 1;
            break;
        case PanelKind::Centred:
            state.step = (sh - (sh / 2 - h / 2)) / kSlideFrames + 1;
            break;
        case PanelKind::GameQuit:
            state.step = (sh - (sh / 2 - h / 2)) / kSlideFrames;
            break;
    }
}

// The screen height less kSlideFrames steps. Hit rectangles are placed from this value while the
// panel is still below the screen.
int RestTop(const PanelState& state) {
    return Display.ScreenHeight - kSlideFrames * state.step;
}

// The comparisons are strict, so a pointer exactly on an edge misses.
bool HitTest(const ButtonSlot& slot, int mx, int my) {
    return slot.hitLeft < mx && mx < slot.hitRight && slot.hitTop < my && my < slot.hitBottom;
}

// A panel with no strips (firstStrip 0) keeps its slots untouched. Otherwise every button shows
// its normal strip, and the hovered one shows the lit strip at the next number.
void SelectButtonSprites(Panel& panel, int hover) {
    if (!panel.firstStrip) return;
    for (int k = 1; k <= panel.count; ++k)
        panel.slots[k].sprite = panel.firstStrip + 2 * (k - 1);
    if (hover >= 1 && hover <= panel.count) panel.slots[hover].sprite += 1;
}

// Ignored while sliding. The first hit in button order wins, and a miss clears the hover. A panel
// without strips only records the hover, for DrawButtonFocus. Strips are reselected only when the
// hover changes.
void UpdateHover(Panel& panel, int mx, int my) {
    if (panel.state.slide != 0) return;
    int winner = 0;
    for (int k = 1; k <= panel.count; ++k) {
        if (HitTest(panel.slots[k], mx, my)) {
            winner = k;
            break;
        }
    }
    if (!panel.firstStrip) {
        panel.state.hover = winner;
        return;
    }
    if (winner != panel.state.hover) {
        panel.state.hover = winner;
        SelectButtonSprites(panel, winner);
    }
}

// A positive count slides in by moving up, and a negative one slides out by moving down. The
// function returns true only on the update that ends a slide-out, when the caller reads the chosen
// hover. Slots without a sprite and all hit rectangles stay where they are.
bool StepSlide(Panel& panel) {
    PanelState& s = panel.state;
    if (s.slide == 0) return false;
    const int delta = s.slide > 0 ? -s.step : s.step;
    s.y += delta;
    for (int k = 1; k <= panel.count; ++k) {
        if (panel.slots[k].sprite) panel.slots[k].y += delta;
    }
    if (s.slide > 0) {
        --s.slide;
        return false;
    }
    ++s.slide;
    return s.slide == 0;
}

void DrawPanel(const Panel& panel, SpriteId panelSprite) {
    platform::DisplayTransparentSprite(panelSprite, panel.state.x, panel.state.y);
    for (int k = 1; k <= panel.count; ++k) {
        const ButtonSlot& slot = panel.slots[k];
        if (slot.sprite) platform::DisplayTransparentSprite(slot.sprite, slot.x, slot.y);
    }
}

// The rectangle around the panel and every button strip, as x, y, width and height.
ScreenArea PanelArea(const Panel& panel, SpriteId panelSprite) {
    int left = panel.state.x, top = panel.state.y;
    int right = left + platform::SpriteWidth(panelSprite);
    int bottom = top + platform::SpriteHeight(panelSprite);
    for (int k = 1; k <= panel.count; ++k) {
        const ButtonSlot& slot = panel.slots[k];
        if (!slot.sprite) continue;
        left = std::min(left, slot.x);
        top = std::min(top, slot.y);
        right = std::max(right, slot.x + platform::SpriteWidth(slot.sprite));
        bottom = std::max(bottom, slot.y + platform::SpriteHeight(slot.sprite));
    }
    return {left, top, right - left, bottom - top};
}

// A failed drawing leaves the panel unfitted and unplaced, with its hit rectangles as they were,
// and the function returns false. A partial build only puts slot.y back under the panel, which
// PlacePanel has moved below the screen. A full build also measures the hit rectangles from the
// rest top and makes both strips for each button.
bool BuildCentredPanel(Panel& panel, const CentredPanelSpec& spec, bool full, void (*drawExtra)()) {
    constexpr int kFrameWidth = layout::kStripFrameWidth;
    panel.count = spec.count;
    panel.firstStrip = spec.firstStrip;
    const int mainMenuWidth = platform::SpriteWidth(kSpriteMainMenu);
    int labelWidths[kMaxButtons + 1] = {};
    const bool drawn = StartPanel(spec.panelSprite, spec.templateSprite);
    if (drawn) {
        DrawTitle(spec.title);
        if (drawExtra) drawExtra();
        platform::DrawingFont(spec.measureFont);
        for (int k = 1; k <= spec.count; ++k)
            labelWidths[k] = platform::TextWidth(Text(spec.buttons[k - 1].key));
        EndPanelDrawing();
    }
    // The strips follow the unrounded fitted height: W8 x (W8 * H / W) * 90 / 1030.
    const int templateWidth = platform::SpriteWidth(spec.templateSprite);
    const int templateHeight = platform::SpriteHeight(spec.templateSprite);
    const double fittedHeight =
        templateWidth > 0 ? static_cast<double>(mainMenuWidth) * templateHeight / templateWidth
                          : 0.0;
    if (drawn) {
        FitPanel(spec.panelSprite, FitRule::MainMenuWidth);
        PlacePanel(panel.state, PanelKind::Centred, spec.panelSprite);
    }
    const int w = platform::SpriteWidth(spec.panelSprite);
    const int h = platform::SpriteHeight(spec.panelSprite);
    const int restTop = RestTop(panel.state);
    for (int k = 1; k <= spec.count; ++k) {
        ButtonSlot& slot = panel.slots[k];
        const layout::TextButton& button = spec.buttons[k - 1];
        // The layout row, scaled from template height to fitted height.
        const int rowTop = h * button.row / spec.frameHeight;
        if (full && drawn) {
            const int tw = labelWidths[k];
            slot.hitLeft = panel.state.x + w * (kFrameWidth / 2 - tw / 2) / kFrameWidth;
            slot.hitRight = panel.state.x + w * (kFrameWidth / 2 - tw / 2 + tw) / kFrameWidth;
            slot.hitTop = restTop + rowTop;
        }
        if (full) {
            const SpriteId normal = spec.firstStrip + 2 * (k - 1);
            // For example, with a main menu width of 540 and an 800 x 1040 template, fittedHeight
            // is 702 and the strip height is Round(702 * 90 / kFrameWidth).
            const int stripHeight = Round(fittedHeight * 90 / kFrameWidth);
            MakeButtonStrip(normal, button.key, TextColour, mainMenuWidth, stripHeight);
            MakeButtonStrip(normal + 1, button.key, HoverColour, mainMenuWidth, stripHeight);
            slot.sprite = normal;
            slot.x = panel.state.x;
            slot.hitBottom = slot.hitTop + platform::SpriteHeight(normal);
        }
        slot.y = panel.state.y + rowTop;
    }
    return drawn;
}

// Only at rest with a button hovered. The chosen hover is read when the slide-out ends.
void ClickTextPanel(Panel& panel) {
    if (panel.state.slide == 0 && panel.state.hover > 0) panel.state.slide = -kSlideFrames;
}

// Moves the hover with wrap-around. From no hover, Next starts at 1 and Previous at the last
// button. Buttons that skip rejects are passed over. The number of tries is the button count, so
// if every button is skipped the loop still ends. The function returns false when the hover stays
// the same.
bool StepHover(Panel& panel, Nav nav, bool (*skip)(int button)) {
    PanelState& state = panel.state;
    if (state.slide != 0 || panel.count <= 0) return false;
    int step = 0;
    if (nav == Nav::Down || nav == Nav::Next) step = 1;
    if (nav == Nav::Up || nav == Nav::Previous) step = -1;
    if (step == 0) return false;
    int hover = state.hover;
    if (hover < 1 || hover > panel.count) hover = step > 0 ? 0 : panel.count + 1;
    for (int tries = 0; tries < panel.count; ++tries) {
        hover += step;
        if (hover > panel.count) hover = 1;
        if (hover < 1) hover = panel.count;
        if (!skip || !skip(hover)) break;
    }
    if (hover == state.hover) return false;
    state.hover = hover;
    SelectButtonSprites(panel, hover);
    return true;
}

namespace {

// The ring zoomed to one button's size, made once per size and screen.
SpriteId FocusRing(int width, int height) {
    for (Ring& ring : focusRings.rings) {
        if (ring.width == width && ring.height == height && platform::SpriteExists(ring.sprite))
            return ring.sprite;
    }
    Ring& ring = focusRings.rings[focusRings.next];
    focusRings.next = (focusRings.next + 1) % std::ssize(focusRings.rings);
    platform::FreeSprite(ring.sprite);
    ring = {width, height, platform::CopySprite(kSpriteFocus, platform::kNewSprite)};
    platform::ZoomSprite(ring.sprite, width, height);
    return ring.sprite;
}

}  // namespace

// This is only for buttons without strips. The ring is the hit rectangle scaled by
// kButtonFocusRing / kFocusHeld around the rectangle's centre, at rest only.
void DrawButtonFocus(const Panel& panel) {
    const int k = panel.state.hover;
    if (panel.state.slide != 0 || k < 1 || k > panel.count) return;
    const ButtonSlot& slot = panel.slots[k];
    if (slot.sprite != 0) return;  // its hover strip shows it already
    const int w = (slot.hitRight - slot.hitLeft) * layout::kButtonFocusRing / layout::kFocusHeld;
    const int h = (slot.hitBottom - slot.hitTop) * layout::kButtonFocusRing / layout::kFocusHeld;
    const int x = (slot.hitLeft + slot.hitRight) / 2 - w / 2;
    const int y = (slot.hitTop + slot.hitBottom) / 2 - h / 2;
    platform::DisplayTransparentSprite(FocusRing(w, h), x, y);
}
