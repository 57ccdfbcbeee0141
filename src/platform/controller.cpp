// Controllers: SDL's button and axis events become presses of seven inputs. A held
// direction repeats after a delay and then at a steady rate, as a keyboard's arrows do;
// the left stick counts as a direction once pushed past a third of its travel.
#include "platform/controller.h"

#include <array>
#include <map>

#include "platform/platform_internal.h"
#include "platform/system.h"
#include "platform/testing.h"

namespace platform {

namespace {

constexpr int kInputs = static_cast<int>(PadInput::Count);
constexpr int64_t kRepeatDelay = 400;  // milliseconds before a held direction repeats
constexpr int64_t kRepeatEvery = 70;
constexpr Sint16 kStickThreshold = 11000;
constexpr int kMaxPresses = 8;

struct Pad {
    SDL_GameController* controller = nullptr;
    // Directions held by the D-pad and by the stick, apart, so letting go of one keeps the
    // other's hold.
    std::array<bool, 4> dpad{};
    std::array<bool, 4> stick{};
};

bool ready = false;
std::map<SDL_JoystickID, Pad> pads;
std::array<int, kInputs> pending{};
std::array<int, kInputs> presses{};
std::array<bool, 4> heldBefore{};
std::array<int64_t, 4> nextRepeat{};

int Index(PadInput input) {
    return static_cast<int>(input);
}

void Press(PadInput input) {
    int& count = pending[Index(input)];
    if (count < kMaxPresses) ++count;
}

void Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (pads.count(id)) {
        SDL_GameControllerClose(controller);  // one handle per controller is enough
        return;
    }
    pads[id].controller = controller;
}

void Close(SDL_JoystickID id) {
    auto found = pads.find(id);
    if (found == pads.end()) return;
    SDL_GameControllerClose(found->second.controller);
    pads.erase(found);
}

// Whether any controller holds a direction (0 up, 1 down, 2 left, 3 right) now.
bool Held(int direction) {
    for (const auto& [id, pad] : pads)
        if (pad.dpad[direction] || pad.stick[direction]) return true;
    return false;
}

}  // namespace

namespace internal {

void OnControllerEvent(const SDL_Event& event) {
    if (!ready) return;
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Open(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto found = pads.find(event.cbutton.which);
            if (found == pads.end()) break;
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            const int direction = event.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_UP      ? 0
                                  : event.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_DOWN  ? 1
                                  : event.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT  ? 2
                                  : event.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT ? 3
                                                                                             : -1;
            if (direction >= 0) {
                found->second.dpad[direction] = down;
            } else if (down && event.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
                Press(PadInput::Confirm);
            } else if (down && event.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
                Press(PadInput::Back);
            } else if (down && event.cbutton.button == SDL_CONTROLLER_BUTTON_START) {
                Press(PadInput::Menu);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto found = pads.find(event.caxis.which);
            if (found == pads.end()) break;
            std::array<bool, 4>& stick = found->second.stick;
            const Sint16 value = event.caxis.value;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                stick[0] = value < -kStickThreshold;
                stick[1] = value > kStickThreshold;
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                stick[2] = value < -kStickThreshold;
                stick[3] = value > kStickThreshold;
            }
            break;
        }
        default:
            break;
    }
}

void ShutdownControllers() {
    for (auto& [id, pad] : pads)
        SDL_GameControllerClose(pad.controller);
    pads.clear();
    pending.fill(0);
    presses.fill(0);
    heldBefore.fill(false);
    ready = false;
}

}  // namespace internal

bool InitControllers() {
    // A controller steers the game while its window is in front, also when the system
    // gives controller events to the focused window only.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return false;
    ready = true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        Open(i);
    return true;
}

void ExamineControllers() {
    internal::PumpEvents();
    const int64_t now = ElapsedMilliseconds();
    const PadInput directions[4] = {PadInput::Up, PadInput::Down, PadInput::Left, PadInput::Right};
    for (int d = 0; d < 4; ++d) {
        const bool held = Held(d);
        if (held && !heldBefore[d]) {
            Press(directions[d]);
            nextRepeat[d] = now + kRepeatDelay;
        } else if (held && now >= nextRepeat[d]) {
            Press(directions[d]);
            nextRepeat[d] = now + kRepeatEvery;
        }
        heldBefore[d] = held;
    }
    presses = pending;
    pending.fill(0);
}

int PadPresses(PadInput input) {
    return presses[static_cast<size_t>(Index(input))];
}

int ControllerCount() {
    return static_cast<int>(pads.size());
}

namespace testing {

bool ControllersStarted() {
    return ready;
}

int AttachVirtualController() {
    if (!ready) return -1;
    internal::FetchEventsAgain();  // seen at the test's next look
    const int device = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) return -1;
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    if (!joystick) return -1;
    return SDL_JoystickInstanceID(joystick);
}

bool DetachVirtualController(int id) {
    internal::FetchEventsAgain();  // seen at the test's next look
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id);
    if (!joystick) return false;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) != id) continue;
        SDL_JoystickClose(joystick);
        return SDL_JoystickDetachVirtual(i) == 0;
    }
    return false;
}

bool SetVirtualButton(int id, const std::string& button, bool down) {
    internal::FetchEventsAgain();  // seen at the test's next look
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id);
    const SDL_GameControllerButton which = SDL_GameControllerGetButtonFromString(button.c_str());
    if (!joystick || which == SDL_CONTROLLER_BUTTON_INVALID) return false;
    return SDL_JoystickSetVirtualButton(joystick, which, down ? 1 : 0) == 0;
}

bool SetVirtualAxis(int id, const std::string& axis, int value) {
    internal::FetchEventsAgain();  // seen at the test's next look
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id);
    const SDL_GameControllerAxis which = SDL_GameControllerGetAxisFromString(axis.c_str());
    if (!joystick || which == SDL_CONTROLLER_AXIS_INVALID) return false;
    return SDL_JoystickSetVirtualAxis(joystick, which, static_cast<Sint16>(value)) == 0;
}

}  // namespace testing

}  // namespace platform
