// What the SDL layer asks of a POSIX system: pages for big blocks (in 2 MiB pages where
// the kernel has them), pages faulted in at once, whether there is a GPU, and the hang-up
// and quit signals that end the game like a close.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>

#include "platform/input.h"
#include "platform/platform_internal.h"

namespace platform {

namespace {

constexpr size_t kLargePage = size_t{2} << 20;

// Set by an end signal. SDL leaves alone the handlers it finds set, so this one also serves
// interrupt and terminate, from before SDL starts.
volatile std::sig_atomic_t endSignal = 0;

void OnEndSignal(int) {
    endSignal = 1;
}

}  // namespace

namespace internal {

void* MapPages(size_t bytes) {
    // Mapped one large page longer, then trimmed to start on a large page: the whole
    // block can then be made of them.
    const size_t mapped = bytes + kLargePage;
    void* base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(base);
    const uintptr_t aligned = (start + kLargePage - 1) / kLargePage * kLargePage;
    if (aligned > start) munmap(base, aligned - start);
    const size_t after = start + mapped - (aligned + bytes);
    if (after > 0) munmap(reinterpret_cast<void*>(aligned + bytes), after);
    void* block = reinterpret_cast<void*>(aligned);
#if defined(MADV_HUGEPAGE)
    madvise(block, bytes, MADV_HUGEPAGE);
#endif
    return block;
}

void UnmapPages(void* block, size_t bytes) {
    munmap(block, bytes);
}

void PrefaultPages(void* begin, size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<uintptr_t>(begin) & ~(page - 1);
    const auto end = reinterpret_cast<uintptr_t>(begin) + bytes;
    // Older kernels refuse the advice: the pages then come as they are written.
    madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)begin;
    (void)bytes;
#endif
}

// Without a GPU's device node OpenGL could only be a CPU rasteriser.
bool HasGpuDevice() {
    struct stat node;
    return stat("/dev/dri", &node) == 0;
}

bool EndRequested() {
    return endSignal != 0;
}

}  // namespace internal

void CatchEndSignals() {
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        struct sigaction old {};
        // A game started with nohup keeps ignoring the hang-up, one in a shell's background
        // the interrupt.
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

void SaveAtSessionEnd(void (*)()) {
    // Signals only set a flag; the game saves at the end of its frame.
}

}  // namespace platform
