// The SDL side of input: events from the window loop, game controllers and the
// accelerometer. Nothing outside this file sees SDL.
#include "platform/input/input_system.h"
#include "platform/input/key_table.h"

#include <SDL.h>

namespace eng {

namespace {

// The devices we opened; SDL itself is process-wide, so this is too.
SDL_GameController* gController = nullptr;
// The instance id of the open controller, -1 when there is none; events from other controllers are
// told apart by it.
SDL_JoystickID gControllerId = -1;
SDL_Sensor* gAccelerometer = nullptr;

// Window coordinates to drawable pixels (they differ on high-density screens).
Vec2 toPixels(Uint32 windowId, float x, float y, bool normalized) {
    // An event may name no known window, so the window with mouse focus, then the one with
    // keyboard focus, stands in for scaling.
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (!w) w = SDL_GetMouseFocus();
    if (!w) w = SDL_GetKeyboardFocus();
    if (!w) return {x, y};
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &pw, &ph);
    // Without a usable drawable size, one window unit is taken as one pixel.
    if (pw <= 0 || ph <= 0) pw = ww, ph = wh;
    // Finger coordinates run from 0 to 1 across the window, so they scale by the pixel size alone:
    // 0.5 on a 1600 pixel wide drawable is 800.
    if (normalized) return {x * pw, y * ph};
    if (ww <= 0 || wh <= 0) return {x, y};
    // At 800 units across 1600 pixels, x = 300 becomes 600. The check above keeps this from
    // dividing by zero.
    return {x * pw / ww, y * ph / wh};
}

// Gives the button numbers that Input uses; -1 marks further mouse buttons, which the caller
// drops.
int mouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

// Buttons without a counterpart become Count, which InputState::setGamepadButton ignores.
GamepadButton padButton(Uint8 b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
        return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
        return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return GamepadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return GamepadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return GamepadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return GamepadButton::DPadRight;
    default:
        return GamepadButton::Count;
    }
}

// One controller is used at a time. The first test also makes it harmless when a device opened at
// startup is announced again by an added event.
void openController(Input& input, int deviceIndex) {
    if (gController || !SDL_IsGameController(deviceIndex)) return;
    gController = SDL_GameControllerOpen(deviceIndex);
    if (!gController) return;
    // A device index is only good for opening; later events name the controller by its instance
    // id, so that is what is kept.
    gControllerId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gController));
    input.setGamepadConnected(true);
}

// Takes null at shutdown, when the device is closed without telling the input state.
void closeController(Input* input) {
    if (!gController) return;
    SDL_GameControllerClose(gController);
    gController = nullptr;
    gControllerId = -1;
    if (input) input->setGamepadConnected(false);
}

void padAxis(Input& input, Uint8 axis, Sint16 raw) {
    // The raw range is -32768 to 32767, so the lowest value comes out just below -1;
    // InputState::setGamepadAxis clamps it.
    float v = raw / 32767.0f;
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        input.setGamepadAxis(GamepadAxis::LeftX, v);
        break;
    // SDL's sticks read down as positive; ours read up as positive.
    case SDL_CONTROLLER_AXIS_LEFTY:
        input.setGamepadAxis(GamepadAxis::LeftY, -v);
        break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        input.setGamepadAxis(GamepadAxis::RightX, v);
        break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        input.setGamepadAxis(GamepadAxis::RightY, -v);
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        input.setGamepadAxis(GamepadAxis::LeftTrigger, v);
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        input.setGamepadAxis(GamepadAxis::RightTrigger, v);
        break;
    default:
        break;
    }
}

} // namespace

void handleSdlEvent(Input& input, const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Held keys make the system send repeated downs; only the real press and release matter
        // here.
        if (e.key.repeat) break;
        // Scancodes outside the key table arrive as Key::None, which InputState::setKey ignores.
        input.setKey(keyFromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEMOTION:
        // Touches arrive as fingers too; their mouse copies would press twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        input.setMousePosition(
            toPixels(e.motion.windowID, float(e.motion.x), float(e.motion.y), false));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        int b = mouseButtonIndex(e.button.button);
        if (b < 0) break;
        // The pointer is moved before the button changes, so the press or release event carries
        // the place of the click even if no motion event came first.
        input.setMousePosition(
            toPixels(e.button.windowID, float(e.button.x), float(e.button.y), false));
        input.setMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // The precise value keeps the fractions of a step that smooth wheels and touchpads report.
        float steps = e.wheel.preciseY;
        // A flipped wheel reports the opposite sign; turning it back keeps positive as away from
        // the user.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        input.addScroll(steps);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL gives finger positions as fractions of the window, hence the normalized flag.
        Vec2 p = toPixels(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, true);
        int id = static_cast<int>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN)
            input.touchDown(id, p);
        else if (e.type == SDL_FINGERMOTION)
            input.touchMove(id, p);
        else
            input.touchUp(id, p);
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // In an added event `which` is a device index, while in the removed, axis and button
        // events below it is an instance id.
        openController(input, e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        // Unplugging some other controller must not disconnect the one in use.
        if (gController && e.cdevice.which == gControllerId) closeController(&input);
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (gController && e.caxis.which == gControllerId)
            padAxis(input, e.caxis.axis, e.caxis.value);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (gController && e.cbutton.which == gControllerId)
            input.setGamepadButton(padButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_SENSORUPDATE:
        if (gAccelerometer && e.sensor.which == SDL_SensorGetInstanceID(gAccelerometer)) {
            // SDL reports acceleration in metres per second squared; dividing by standard gravity
            // gives g, so a device at rest reads a length of about 1.
            const float g = SDL_STANDARD_GRAVITY;
            input.setAcceleration(true, e.sensor.data[0] / g, e.sensor.data[1] / g,
                                  e.sensor.data[2] / g);
        }
        break;
    default:
        break;
    }
}

// Controllers and sensors start independently: if the controller subsystem fails, the
// accelerometer is still tried. Each search stops at the first device that opens.
void openSdlInputDevices(Input& input) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        for (int i = 0; i < SDL_NumJoysticks() && !gController; ++i)
            openController(input, i);
    // Without sensors, no acceleration is set here, and InputState keeps reporting it as absent.
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
    for (int i = 0; i < SDL_NumSensors() && !gAccelerometer; ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        gAccelerometer = SDL_SensorOpen(i);
        float d[3];
        // Takes a first reading at once, so acceleration can be available before the first sensor
        // event; if this read fails, that event supplies it.
        if (gAccelerometer && SDL_SensorGetData(gAccelerometer, d, 3) == 0)
            input.setAcceleration(true, d[0] / SDL_STANDARD_GRAVITY, d[1] / SDL_STANDARD_GRAVITY,
                                  d[2] / SDL_STANDARD_GRAVITY);
    }
}

// The handles are reset to null as they are closed, so a second call does nothing and the devices
// can be opened again.
void closeSdlInputDevices() {
    closeController(nullptr);
    if (gAccelerometer) SDL_SensorClose(gAccelerometer);
    gAccelerometer = nullptr;
}

} // namespace eng
