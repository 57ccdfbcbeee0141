// What every panel shares: a pre-rendered panel sprite scaled to the screen that slides
// in from below, its buttons (hit rectangles with normal and hover strips), the title
// with its shadow, word-wrapped text, hover and the slide animation.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/navigation.h"
#include "base/panel_layouts.h"
#include "platform/types.h"

using platform::SpriteId;

// Colours of the panel texts.
constexpr platform::Rgba TextColour{108, 49, 17, 255};
constexpr platform::Rgba TitleColour{145, 32, 64, 255};
constexpr platform::Rgba HoverColour{219, 63, 81, 255};
constexpr platform::Rgba DisabledColour{95, 95, 95, 95};

struct ButtonSlot {
    int32_t sprite = 0;  // strip shown now (normal or hover); 0 for a pure hit area
    int32_t x = 0;
    int32_t y = 0;
    int32_t hitLeft = 0;  // the hit rectangle is exclusive on all four sides
    int32_t hitTop = 0;
    int32_t hitRight = 0;
    int32_t hitBottom = 0;
};

struct PanelState {
    int32_t x = 0;
    int32_t y = 0;
    int32_t step = 0;
    int32_t slide = 0;  // 0 at rest, > 0 sliding in, < 0 sliding out
    int32_t hover = 0;  // hovered button, 0 = none
};

constexpr int kSlideFrames = 25;
constexpr int kMaxButtons = 7;

// One panel: its state, its buttons (index 1..count; 0 unused) and its strips.
struct Panel {
    PanelState state;
    std::array<ButtonSlot, kMaxButtons + 1> slots{};
    int count = 0;
    SpriteId firstStrip = 0;  // normal strip of button 1, hover = normal + 1; 0: no strips
};

// How a panel is made and forgotten, for the screens that show it: built with every screen
// opening (start-up, a new screen mode), again for a new language, and put back to its
// start-up state by the game's reset.
struct PanelMaking {
    SpriteId templateSprite = platform::kNoSprite;  // decoded on another core ahead of a
                                                    // rebuild; none: the panel is made later
    void (*build)() = nullptr;                      // none: made when first asked for
    void (*rebuild)() = nullptr;                    // a new language on the same screen
    void (*reset)() = nullptr;
};
// The toolkit's own state (the panel being drawn, the focus rings made) at start-up values.
void ResetPanelToolkit();

enum class FitRule { Floating65, Integer65, Integer75, MainMenuWidth };
enum class PanelKind { Bottom, Centred, GameQuit };

// Drawing onto a panel sprite: the builder opens it with BeginPanelDrawing.
bool BeginPanelDrawing(SpriteId sprite);
void EndPanelDrawing();
// Releases the panel sprite, copies the template into it and opens drawing on it.
bool StartPanel(SpriteId panelSprite, SpriteId templateSprite);

void DrawTitle(const layout::Title& title);
int DrawWrapped(int x, int y, int width, int lineStep, const std::string& text,
                platform::Rgba colour);
// A line of text on a panel, in its template's pixels. A panel drawn a few lines a frame
// lays its lines out first: the same lines DrawTitle and DrawWrapped draw, in their order.
struct PanelLine {
    platform::FontId font;
    int x, y;
    std::string text;
    platform::Rgba colour;
};
// On the panel open for drawing; WrappedLines measures in the current drawing font and
// returns the last line's y.
void TitleLines(const layout::Title& title, std::vector<PanelLine>& lines);
int WrappedLines(int x, int y, int width, int lineStep, const std::string& text,
                 platform::Rgba colour, std::vector<PanelLine>& lines);
void DrawPanelLine(const PanelLine& line);
void MakeButtonStrip(SpriteId spriteNo, std::string_view key, platform::Rgba colour, int width,
                     int height);
// Width of a text in the current drawing font.
int MeasureText(const std::string& text);

// The fitted size of a panel sprite of template size w x h on this screen.
struct FittedSize {
    int width;
    int height;
};
FittedSize FittedPanelSize(int templateWidth, int templateHeight, FitRule rule, int screenHeight,
                           int mainMenuWidth);
void FitPanel(SpriteId panelSprite, FitRule rule);
// FitPanel in two halves, for a fit made a step a frame: the zoom, then (once
// platform::PrepareSpriteInSteps has made the picture) the natural pixels let go.
void ZoomPanel(SpriteId panelSprite, FitRule rule);
void PanelFitted(SpriteId panelSprite);
void PlacePanel(PanelState& state, PanelKind kind, SpriteId panelSprite);
// The top of the panel at rest, as the hit rectangles use it.
int RestTop(const PanelState& state);

// A centred panel of text buttons on a 1030-pixel-wide template (the in-game menu and
// the result panel): its pictures, title, fonts, and each button's row and text key.
struct CentredPanelSpec {
    SpriteId panelSprite;
    SpriteId templateSprite;
    layout::Title title;
    int measureFont;  // the font the labels are measured in for the hit rectangles
    int frameHeight;  // template frame height the rows are given in
    const layout::TextButton* buttons;
    int count;
    SpriteId firstStrip;  // normal strip of button 1; hover strips are one higher
};
// Builds such a panel below the screen, fitted to the main menu's width. A full build
// also measures the hit rectangles and makes the strips; a partial one only renders the
// panel again and puts it and its buttons back below the screen. `drawExtra` draws more
// text on the panel at template size (may be null). False when drawing could not be
// opened: the position, step and hit rectangles then keep their previous values.
bool BuildCentredPanel(Panel& panel, const CentredPanelSpec& spec, bool full, void (*drawExtra)());
// A text-button panel's click: starts the slide-out when it is at rest on a button.
void ClickTextPanel(Panel& panel);

// Steering a panel at rest without a mouse: Up or Shift+Tab and Down or Tab move the hover
// to the previous or next button, wrapping (from none, Down goes to the first and Up to the
// last); `skip` rules a button out when given. Buttons with strips show their hover strip.
// True when the hover moved.
bool StepHover(Panel& panel, Nav nav, bool (*skip)(int button) = nullptr);
// While the keyboard steers: the focus ring around a hovered button that has no hover
// strip of its own (the yes, no, apply, cancel and close pictures).
void DrawButtonFocus(const Panel& panel);

bool HitTest(const ButtonSlot& slot, int mx, int my);
void SelectButtonSprites(Panel& panel, int hover);
void UpdateHover(Panel& panel, int mx, int my);
// Moves a sliding panel one frame; true when a slide-out has just ended.
bool StepSlide(Panel& panel);
// Draws the panel sprite and its drawn buttons at their current positions.
void DrawPanel(const Panel& panel, SpriteId panelSprite);
// The screen rectangle DrawPanel covers: the panel and its button strips.
struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0;
};
ScreenArea PanelArea(const Panel& panel, SpriteId panelSprite);
