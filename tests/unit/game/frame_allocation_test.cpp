// No heap allocation per frame in play: the real game, headless, runs frames at rest,
// through a pair's fade and through a wrong pair while every operator new and every SDL
// allocation made on its thread is counted.
#include <SDL2/SDL_stdinc.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <utility>

#include "game/board.h"
#include "game/turns.h"
#include "headless_game.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/global_state.h"
#include "shell/screens.h"
#include "shell/startup.h"

namespace {

// Only the frame loop's own thread counts, and only inside a measured stretch: the sound
// thread and the test framework allocate as they like.
thread_local bool counting = false;
long newCalls = 0;
long sdlCalls = 0;

void* Allocate(std::size_t size, std::size_t alignment = 0) {
    if (counting) ++newCalls;
    if (size == 0) size = 1;
    void* memory = nullptr;
    if (alignment <= alignof(std::max_align_t)) {
        memory = std::malloc(size);
    } else if (posix_memalign(&memory, alignment, size) != 0) {
        memory = nullptr;
    }
    return memory;
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment = 0) {
    void* memory = Allocate(size, alignment);
    if (!memory) throw std::bad_alloc();
    return memory;
}

// SDL's allocator, wrapped: each call goes on to the one SDL had. `sdlHeld` follows what
// the counting thread still holds, for work that may swap one small block for another.
SDL_malloc_func sdlMalloc = nullptr;
SDL_calloc_func sdlCalloc = nullptr;
SDL_realloc_func sdlRealloc = nullptr;
SDL_free_func sdlFree = nullptr;
long sdlHeld = 0;

void CountSdl(bool fresh) {
    if (!counting) return;
    ++sdlCalls;
    if (fresh) ++sdlHeld;
}
void* SDLCALL CountedMalloc(size_t size) {
    CountSdl(true);
    return sdlMalloc(size);
}
void* SDLCALL CountedCalloc(size_t count, size_t size) {
    CountSdl(true);
    return sdlCalloc(count, size);
}
void* SDLCALL CountedRealloc(void* memory, size_t size) {
    CountSdl(memory == nullptr);
    return sdlRealloc(memory, size);
}
void SDLCALL CountedFree(void* memory) {
    if (counting && memory) --sdlHeld;
    sdlFree(memory);
}

void CountSdlAllocations() {
    if (sdlMalloc) return;
    SDL_GetMemoryFunctions(&sdlMalloc, &sdlCalloc, &sdlRealloc, &sdlFree);
    SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, CountedFree);
}

struct Allocations {
    long news = 0;
    long sdl = 0;      // SDL allocation calls
    long sdlHeld = 0;  // what SDL holds more than before
};

// Calls `body` with the counters on and returns what it allocated.
template <typename Body>
Allocations Counted(Body&& body) {
    const Allocations before{newCalls, sdlCalls, sdlHeld};
    counting = true;
    std::forward<Body>(body)();
    counting = false;
    return {newCalls - before.news, sdlCalls - before.sdl, sdlHeld - before.sdlHeld};
}

class FrameAllocation : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!headless::HasGameData()) return;
        CountSdlAllocations();
        headless::StartGame("frame-allocation-home");
        prepared = true;
    }
    static void TearDownTestSuite() {
        if (prepared) platform::Shutdown();
        prepared = false;
    }
    void SetUp() override {
        if (!prepared) GTEST_SKIP() << "no built game data in " << TANDREL_CONTENT_DIR;
    }
    static void Passes(int count) { headless::Passes(count); }
    // A fresh deal in play, its canvas made and composed.
    static void StartPlaying() {
        for (int i = 0; i < 300 && Shell.ScreenState == Screen::StudioLogo; ++i)
            RunFramePass();
        for (int i = 0; i < 300 && Shell.ScreenState == Screen::TitleIntro; ++i)
            RunFramePass();
        FollowAction(Action::StartGame);
        ASSERT_EQ(Shell.ScreenState, Screen::Playing);
        Passes(10);
    }
    // Two face-down cards with the same face (same = true) or with different faces.
    static std::pair<CellPos, CellPos> FindPair(bool same) {
        for (int i = 0; i < kCardCount; ++i) {
            for (int j = i + 1; j < kCardCount; ++j) {
                const CardCell& a = Board.cells[i];
                const CardCell& b = Board.cells[j];
                if (a.state == FaceDown && b.state == FaceDown && (a.face == b.face) == same)
                    return {Cell(i), Cell(j)};
            }
        }
        ADD_FAILURE() << "no such pair on the board";
        return {};
    }
    static CellPos Cell(int index) { return {index / kBoardRows, index % kBoardRows}; }
    static void Pick(CellPos p) { ASSERT_TRUE(PickCard(p)); }
    // One turn before the measured one lets SDL's command pool reach the size it keeps from
    // then on.
    static void WarmUp() {
        const auto [first, second] = FindPair(false);
        Pick(first);
        Pick(second);
        Passes(90);
    }
    static inline bool prepared = false;
};

TEST_F(FrameAllocation, TheCountersSeeAnAllocation) {
    static std::string* volatile sink = nullptr;
    const Allocations counted = Counted([] {
        sink = new std::string(100, 'x');
        delete sink;
        SDL_free(SDL_malloc(16));
    });
    EXPECT_GE(counted.news, 2);  // the string and its characters
    EXPECT_EQ(counted.sdl, 1);
    EXPECT_EQ(counted.sdlHeld, 0);
}

TEST_F(FrameAllocation, NoneInPlayAtRest) {
    StartPlaying();
    const Allocations counted = Counted([] { Passes(120); });
    EXPECT_EQ(Shell.ScreenState, Screen::Playing);
    EXPECT_EQ(Play.cardsLeft, kCardCount);
    EXPECT_EQ(counted.news, 0);
    EXPECT_EQ(counted.sdl, 0);
}

// A turn composes the changed cards again, and SDL's software renderer swaps a small block
// of its own when a sprite goes from the canvas to the screen or back: SDL may allocate
// there, as long as it keeps nothing.
TEST_F(FrameAllocation, NoneWhileAPairFades) {
    StartPlaying();
    WarmUp();
    const auto [first, second] = FindPair(true);
    Pick(first);
    Pick(second);
    const Allocations counted = Counted([] { Passes(40); });
    EXPECT_EQ(Board.At(first).state, Removed);
    EXPECT_EQ(Play.cardsLeft, kCardCount - 2);
    EXPECT_EQ(counted.news, 0);
    EXPECT_EQ(counted.sdlHeld, 0) << counted.sdl << " SDL allocations";
}

TEST_F(FrameAllocation, NoneWhileAWrongPairShows) {
    StartPlaying();
    WarmUp();
    const auto [first, second] = FindPair(false);
    Pick(first);
    Pick(second);
    const Allocations counted = Counted([] { Passes(90); });
    EXPECT_EQ(Board.At(first).state, FaceDown);
    EXPECT_EQ(Board.At(second).state, FaceDown);
    EXPECT_EQ(Play.phase, TurnPhase::NoCardUp);
    EXPECT_EQ(counted.news, 0);
    EXPECT_EQ(counted.sdlHeld, 0) << counted.sdl << " SDL allocations";
}

}  // namespace

// Every replaceable allocation function, counted; memory comes from malloc either way. The
// deletes below free what these news took from malloc, which GCC cannot see once it inlines.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
