// Big pictures in 2 MiB pages. A 1920x1080 picture is 2025 pages of 4 KiB, each a page
// fault when first written, and starting the game writes several of them: the studio
// logo decoded, resized and made a texture. Where the kernel gives 2 MiB pages to memory
// that asks for them, those buffers ask, and cost a handful of faults each.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "platform/platform_internal.h"
#include "platform/testing.h"

namespace platform::internal {

namespace {

constexpr size_t kSmallPage = 4096;
constexpr size_t kLargePage = size_t{2} << 20;

size_t RoundUp(size_t bytes, size_t unit) {
    return (bytes + unit - 1) / unit * unit;
}

std::atomic<int64_t> largeBytesHeld{0};

}  // namespace

void* AllocateLarge(size_t bytes) {
    const size_t size = RoundUp(bytes, kSmallPage);
    void* block = MapPages(size);
    if (!block) return nullptr;
    largeBytesHeld += static_cast<int64_t>(size);
    return block;
}

void FreeLarge(void* block, size_t bytes) {
    if (!block) return;
    UnmapPages(block, RoundUp(bytes, kSmallPage));
    largeBytesHeld -= static_cast<int64_t>(RoundUp(bytes, kSmallPage));
}

namespace {

// SDL's own big blocks (textures, sample buffers) come from here too. Small blocks, and
// those SDL took before, stay with the functions SDL had (the C library's, or a test's
// counters over them).
struct SdlFunctions {
    SDL_malloc_func malloc = nullptr;
    SDL_calloc_func calloc = nullptr;
    SDL_realloc_func realloc = nullptr;
    SDL_free_func free = nullptr;
};
const SdlFunctions& Earlier() {
    static const SdlFunctions earlier = [] {
        SdlFunctions f;
        SDL_GetMemoryFunctions(&f.malloc, &f.calloc, &f.realloc, &f.free);
        return f;
    }();
    return earlier;
}

std::mutex& Lock() {
    static auto* lock = new std::mutex;  // never destroyed: SDL frees at exit too
    return *lock;
}
std::map<void*, size_t>& LargeBlocks() {
    static auto* blocks = new std::map<void*, size_t>;
    return *blocks;
}

// A block faulted in ahead, a band at a time (ReadyLargeBlock), for the next one of its size.
struct ReadyBlock {
    void* block = nullptr;
    size_t bytes = 0;    // mapped, a whole number of small pages
    size_t touched = 0;  // faulted in so far
};
ReadyBlock ready;  // under Lock()

void* TakeLarge(size_t bytes) {
    {
        std::lock_guard<std::mutex> hold(Lock());
        // SDL asks a few bytes more than the pixels, for alignment.
        if (ready.block && bytes <= ready.bytes && ready.bytes - bytes < 2 * kSmallPage) {
            void* block = std::exchange(ready.block, nullptr);
            LargeBlocks()[block] = ready.bytes;
            return block;
        }
    }
    void* block = AllocateLarge(bytes);
    if (!block) return nullptr;
    std::lock_guard<std::mutex> hold(Lock());
    LargeBlocks()[block] = bytes;
    return block;
}

// The size of a block of ours, 0 for another.
size_t LargeSize(void* block) {
    std::lock_guard<std::mutex> hold(Lock());
    auto found = LargeBlocks().find(block);
    return found == LargeBlocks().end() ? 0 : found->second;
}

void GiveBack(void* block) {
    size_t bytes = 0;
    {
        std::lock_guard<std::mutex> hold(Lock());
        auto found = LargeBlocks().find(block);
        if (found == LargeBlocks().end()) {
            Earlier().free(block);
            return;
        }
        bytes = found->second;
        LargeBlocks().erase(found);
    }
    FreeLarge(block, bytes);
}

void* SDLCALL SdlMalloc(size_t bytes) {
    return bytes >= kLargeBlock ? TakeLarge(bytes) : Earlier().malloc(bytes);
}

void* SDLCALL SdlCalloc(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    // Fresh mappings are zero already.
    return count * size >= kLargeBlock ? TakeLarge(count * size) : Earlier().calloc(count, size);
}

// A block that was not ours stays where it is, whatever size it grows to: its size is not
// known here.
void* SDLCALL SdlRealloc(void* block, size_t bytes) {
    const size_t had = block ? LargeSize(block) : 0;
    if (block && had == 0) return Earlier().realloc(block, bytes);
    if (!block) return SdlMalloc(bytes);
    void* moved = bytes >= kLargeBlock ? TakeLarge(bytes) : Earlier().malloc(bytes ? bytes : 1);
    if (!moved) return nullptr;
    std::memcpy(moved, block, std::min(had, bytes));
    GiveBack(block);
    return moved;
}

void SDLCALL SdlFree(void* block) {
    if (block) GiveBack(block);
}

}  // namespace

void ReadyLargeBlock(size_t bytes) {
    DropReadyLargeBlock();
    // Room for what SDL adds for alignment.
    const size_t size = RoundUp(bytes + 1024, kSmallPage);
    void* block = AllocateLarge(size);
    std::lock_guard<std::mutex> hold(Lock());
    ready = {block, size, 0};
}

bool ReadyLargeBlockBand() {
    std::lock_guard<std::mutex> hold(Lock());
    if (!ready.block || ready.touched >= ready.bytes) return true;
    // One large page: a single fault where the kernel gives them.
    const size_t band = std::min(kLargePage, ready.bytes - ready.touched);
    std::memset(static_cast<char*>(ready.block) + ready.touched, 0, band);
    ready.touched += band;
    return ready.touched >= ready.bytes;
}

void DropReadyLargeBlock() {
    std::lock_guard<std::mutex> hold(Lock());
    if (ready.block) FreeLarge(ready.block, ready.bytes);
    ready = {};
}

void GiveSdlLargeBlocks() {
    if (TANDREL_ADDRESS_SANITIZER) return;
    static std::once_flag once;
    std::call_once(once, [] {
        Earlier();
        SDL_SetMemoryFunctions(SdlMalloc, SdlCalloc, SdlRealloc, SdlFree);
    });
}

}  // namespace platform::internal

namespace platform::testing {
int64_t LargeBytesHeld() {
    return internal::largeBytesHeld;
}

void ReadyLargeBlock(size_t bytes) {
    internal::ReadyLargeBlock(bytes);
}
bool ReadyLargeBlockBand() {
    return internal::ReadyLargeBlockBand();
}
void DropReadyLargeBlock() {
    internal::DropReadyLargeBlock();
}

MemoryFunctions LargePageMemoryFunctions() {
    return {internal::SdlMalloc, internal::SdlCalloc, internal::SdlRealloc, internal::SdlFree};
}
}  // namespace platform::testing
