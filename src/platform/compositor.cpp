// The compositor: it compares each frame's draws with the last frame's, and alone decides
// what part of the screen changed; only that part is drawn again and presented.
#include <algorithm>
#include <vector>

#include "platform/compositor.h"
#include "platform/sprite.h"
#include "platform/testing.h"

namespace platform {

using internal::screen;

namespace internal {

namespace {

// One drawing onto the screen, with all that decides its pixels.
struct ScreenDraw {
    SpriteId id;
    uint64_t look;
    int x, y, width, height;  // where it goes; for a part, the part (the same on both)
    int intensity;
    bool blend;
    bool part;
    bool smooth;
    bool operator==(const ScreenDraw&) const = default;
};

// The screen's draws of the frame shown last and of the frame being drawn. While the new
// frame repeats the last one draw for draw, its draws are put off: a frame that turns out
// the same in whole is not drawn, and the screen keeps showing it.
struct FrameDraws {
    std::vector<ScreenDraw> shown, drawing;
    bool shownKnown = false;  // `shown` made the picture on screen, from black
    bool repeating = true;    // every draw so far repeats `shown`; none made yet
    // It stopped repeating `shown` at draw `changedFrom`, and all its draws are put off to
    // the flip, where only the part of the screen the changed ones cover is drawn again.
    bool changing = false;
    size_t changedFrom = 0;
    // A sprite it showed changed after all of the shown frame's draws were made again (the
    // intro's logo zoomed for the next frame): the changed parts were drawn then, and later
    // draws are made at once and join them.
    bool partsDrawn = false;
    // The parts being found, kept so that a frame allocates nothing.
    std::vector<SDL_Rect> parts;
};
FrameDraws frame;
int sparedFrames = 0;

void Perform(const ScreenDraw& draw) {
    if (draw.part) {
        DrawPart(draw.id, draw.x, draw.y, draw.width, draw.height);
    } else {
        Draw(draw.id, draw.x, draw.y, draw.intensity, draw.blend);
    }
}

SDL_Rect DrawArea(const ScreenDraw& draw) {
    return {draw.x, draw.y, draw.width, draw.height};
}

// An area added to a few separate ones: joined with those it overlaps, so that two cards
// far apart stay two small parts; past a handful, all become one.
void AddArea(std::vector<SDL_Rect>& areas, SDL_Rect area) {
    constexpr size_t kMostAreas = 8;
    for (auto a = areas.begin(); a != areas.end();) {
        if (SDL_HasIntersection(&*a, &area)) {
            SDL_UnionRect(&*a, &area, &area);
            areas.erase(a);
            a = areas.begin();  // the larger area may now meet one passed over
        } else {
            ++a;
        }
    }
    areas.push_back(area);
    if (areas.size() > kMostAreas) {
        for (const SDL_Rect& a : areas)
            SDL_UnionRect(&a, &area, &area);
        areas = {area};
    }
}

// The parts of the window presented for a frame changed in part: the areas on screen.
void SetChangedParts(const std::vector<SDL_Rect>& areas) {
    const SDL_Rect whole{0, 0, screen.width, screen.height};
    screen.changedParts.clear();
    for (const SDL_Rect& area : areas) {
        SDL_Rect on;
        if (SDL_IntersectRect(&area, &whole, &on)) screen.changedParts.push_back(on);
    }
}

// The parts of the screen a frame changed from the one shown: where the draws that differ
// were and are now, each area joined with those it overlaps (a pair of cards fading far
// apart stays two parts). Draw for draw where the frame pairs with the last, so a card
// fading under the veil changes only its place; else all from the first that differs.
const std::vector<SDL_Rect>& ChangedParts() {
    std::vector<SDL_Rect>& parts = frame.parts;
    parts.clear();
    const bool paired = frame.shown.size() == frame.drawing.size();
    for (size_t i = frame.changedFrom; i < frame.shown.size(); ++i)
        if (!paired || !(frame.shown[i] == frame.drawing[i]))
            AddArea(parts, DrawArea(frame.shown[i]));
    for (size_t i = frame.changedFrom; i < frame.drawing.size(); ++i)
        if (!paired || !(frame.shown[i] == frame.drawing[i]))
            AddArea(parts, DrawArea(frame.drawing[i]));
    return parts;
}

// Whether the frame's first draw there copies a picture over all of `part` (the board's
// canvas, the title), which then needs no black under it.
bool CopiedOver(const SDL_Rect& part) {
    for (const ScreenDraw& draw : frame.drawing) {
        const SDL_Rect area = DrawArea(draw);
        if (!SDL_HasIntersection(&area, &part)) continue;
        SDL_Rect both;
        return !draw.blend && !draw.part && SDL_IntersectRect(&area, &part, &both) &&
               SDL_RectEquals(&both, &part);
    }
    return false;
}

// At the flip, a frame that changed only in parts of a window that kept the frame shown:
// only those parts are drawn again, each from black as a whole frame starts and every draw
// clipped to it, and only they are presented. False where the whole must be drawn.
bool DrawChangedParts() {
    if (!internal::BackBufferHoldsShownFrame() || !WindowTakingBlends()) return false;
    SetChangedParts(ChangedParts());
    internal::TakeShownFrame();
    screen.changedPartOnly = true;
    SDL_SetRenderDrawBlendMode(screen.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 255);
    for (const SDL_Rect& part : screen.changedParts) {
        SDL_RenderSetClipRect(screen.renderer, &part);
        if (!CopiedOver(part)) SDL_RenderFillRect(screen.renderer, &part);
        ClipWindowDraws(&part);
        for (const ScreenDraw& draw : frame.drawing) {
            const SDL_Rect area = DrawArea(draw);
            if (SDL_HasIntersection(&area, &part)) Perform(draw);
        }
    }
    ClipWindowDraws(nullptr);
    SDL_RenderSetClipRect(screen.renderer, nullptr);
    return true;
}

// Draws what was put off: the frame no longer repeats the last one. `frameDone`: all its
// draws are known (the flip), so a frame that changed in part may draw only that part.
void MakePutOff(bool frameDone) {
    if (frame.partsDrawn) return;  // nothing is put off
    if (frameDone && frame.repeating && !frame.drawing.empty() &&
        frame.drawing.size() < frame.shown.size() && frame.shownKnown && WindowTakingBlends()) {
        // The frame shown but for its last draws: only where they were changes.
        frame.repeating = false;
        frame.changing = true;
        frame.changedFrom = frame.drawing.size();
    }
    if (frame.changing) {
        frame.changing = false;
        if (frame.changedFrom >= frame.shown.size() && internal::BackBufferHoldsShownFrame()) {
            // All of the frame on screen, and draws added at its end: only they are made.
            internal::TakeShownFrame();
            std::vector<SDL_Rect>& added = frame.parts;
            added.clear();
            for (size_t i = frame.changedFrom; i < frame.drawing.size(); ++i) {
                Perform(frame.drawing[i]);
                AddArea(added, DrawArea(frame.drawing[i]));
            }
            if (frameDone && WindowTakingBlends()) {
                SetChangedParts(added);
                screen.changedPartOnly = true;
            }
            return;
        }
        if (frameDone && DrawChangedParts()) return;
        for (const ScreenDraw& draw : frame.drawing)
            Perform(draw);
        return;
    }
    if (!frame.repeating || frame.drawing.empty()) return;
    frame.repeating = false;
    // All of the frame on screen, put off: the back buffer holds it already. (The last
    // frame of the studio logo frees it, whose picture went once shown.)
    if (frame.shownKnown && frame.drawing.size() == frame.shown.size() &&
        internal::BackBufferHoldsShownFrame()) {
        internal::TakeShownFrame();
        return;
    }
    for (const ScreenDraw& draw : frame.drawing)
        Perform(draw);
}

}  // namespace

void DrawPutOff() {
    MakePutOff(false);
}

// A draw onto the screen: put off while the frame repeats the last one, else made.
void ScreenDrawing(Sprite& sprite, SpriteId id, int x, int y, int width, int height, int intensity,
                   bool blend, bool part) {
    const ScreenDraw draw{id,     sprite.look, x,     y,    width,
                          height, intensity,   blend, part, screen.smooth};
    frame.drawing.push_back(draw);
    if (frame.partsDrawn) {
        Perform(draw);
        frame.parts = screen.changedParts;
        AddArea(frame.parts, DrawArea(draw));
        SetChangedParts(frame.parts);
        return;
    }
    const size_t n = frame.drawing.size();
    if (frame.repeating && n <= frame.shown.size() && frame.shown[n - 1] == draw) return;
    if (frame.changing) return;  // put off to the flip
    if (frame.repeating && frame.shownKnown && n > 1 && internal::BackBufferHoldsShownFrame() &&
        WindowTakingBlends()) {
        // It repeated the frame shown up to here: perhaps only a part of it changes.
        frame.repeating = false;
        frame.changing = true;
        frame.changedFrom = n - 1;
        return;
    }
    frame.drawing.pop_back();
    DrawPutOff();
    frame.drawing.push_back(draw);
    Perform(draw);
}

// Before anything changes what a sprite shows, the draws put off that show it are made
// with it as it was (and all the others with them, to keep their order).
void DrawPutOffShowing(SpriteId id) {
    for (const ScreenDraw& draw : frame.drawing) {
        if (draw.id != id) continue;
        // Every draw of the frame shown is matched already: only the parts changed so far
        // are drawn now, as the flip would.
        if (frame.changing && frame.drawing.size() >= frame.shown.size() && DrawChangedParts()) {
            frame.changing = false;
            frame.partsDrawn = true;
            return;
        }
        DrawPutOff();
        return;
    }
}

void Changing(SpriteId id, Sprite& sprite) {
    DrawPutOffShowing(id);
    Touch(sprite);
}

bool FrameRepeatsShown(bool screenKeepsFrame) {
    // Nothing drawn at all (a game away) leaves the screen's picture as it was.
    const bool idle = frame.drawing.empty();
    if (idle && screen.exposed && !screen.software && frame.shownKnown && screen.drawnOn) {
        // Uncovered meanwhile, a window that holds no picture of its own (an OpenGL
        // renderer's) shows the last frame only when it is drawn again.
        frame.drawing = frame.shown;
        frame.repeating = false;
        for (const ScreenDraw& draw : frame.drawing)
            Perform(draw);
    }
    const bool same = frame.repeating && frame.shownKnown && screenKeepsFrame &&
                      (idle || frame.drawing.size() == frame.shown.size());
    if (!same) {
        MakePutOff(screenKeepsFrame);
        std::swap(frame.shown, frame.drawing);
        frame.shownKnown = true;
    }
    frame.drawing.clear();
    frame.repeating = true;
    frame.partsDrawn = false;
    sparedFrames += same && !idle;
    return same;
}

void FrameDrawsForgotten() {
    frame = FrameDraws{};
}

void ShedShownSprites() {
    for (const ScreenDraw& draw : frame.shown) {
        if (Sprite* sprite = Find(draw.id)) ShedOnceShown(*sprite);
    }
}

}  // namespace internal

void DisplaySpriteArea(SpriteId id, int x, int y, int width, int height) {
    internal::Sprite* sprite = internal::Find(id);
    if (!sprite || width <= 0 || height <= 0) return;
    if (internal::drawingOnCanvas) {
        internal::DrawPart(id, x, y, width, height);
    } else {
        internal::ScreenDrawing(*sprite, id, x, y, width, height, 255, false, true);
    }
}

namespace {
void Display(SpriteId id, int x, int y, int intensity, bool blend) {
    internal::Sprite* sprite = internal::Find(id);
    if (!sprite || intensity <= 0) return;
    if (internal::drawingOnCanvas) {
        internal::Draw(id, x, y, intensity, blend);
    } else {
        internal::ScreenDrawing(*sprite, id, x, y, sprite->Width(), sprite->Height(),
                                std::min(intensity, 255), blend, false);
    }
}
}  // namespace

void DisplaySprite(SpriteId id, int x, int y) {
    Display(id, x, y, 255, false);
}

void DisplayTransparentSprite(SpriteId id, int x, int y, int intensity) {
    Display(id, x, y, intensity, true);
}

namespace testing {
int SparedFrames() {
    return internal::sparedFrames;
}

}  // namespace testing

}  // namespace platform
