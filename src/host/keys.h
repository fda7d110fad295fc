// The input devices: the keyboard's key-state array, the device slots and the
// mapping from the front end's key codes.
//
// The key-state array has 256 entries in the PC keyboard's scan-code numbering; an
// entry with bit 7 (0x80) set is a held key. The front end fills it from the display
// window's key events (auto-repeat ignored), by the key's position where the platform
// gives it, else by its Qt key code, and tells this module when the window is
// activated and deactivated: activation acquires every device in the slots,
// deactivation unacquires them and clears the array, so no key sticks. A device
// that is not acquired, or a slot that holds no device, fails its reads.
#pragma once
#include <cstddef>
#include <cstdint>

// Key codes the pads and the arcade ports read.
enum KeyCode : uint8_t {
    KEY_ESCAPE = 0x01,
    KEY_1 = 0x02, KEY_2 = 0x03, KEY_3 = 0x04, KEY_4 = 0x05, KEY_5 = 0x06,
    KEY_6 = 0x07, KEY_7 = 0x08, KEY_8 = 0x09, KEY_9 = 0x0A, KEY_0 = 0x0B,
    KEY_Q = 0x10,
    KEY_A = 0x1E, KEY_S = 0x1F, KEY_D = 0x20, KEY_F = 0x21, KEY_G = 0x22,
    KEY_X = 0x2D, KEY_C = 0x2E, KEY_V = 0x2F,
    KEY_UP = 0xC8, KEY_LEFT = 0xCB, KEY_RIGHT = 0xCD, KEY_DOWN = 0xD0,
};
constexpr int KEY_STATES = 256;
constexpr uint8_t KEY_HELD = 0x80;

// ---- Key-state array (front end side) ----
void keys_set(int scancode, bool held);     // a key press or release; codes outside 0-255 are ignored
uint8_t keys_get(int scancode);             // 0x80 when held, else 0
void keys_clear();                          // every key released
// The display window was activated (true) or deactivated (false).
void keys_activate(bool active);

// Qt's key code (Qt::Key value) to the scan code; keypad is set for keys of the
// numeric keypad (Qt::KeypadModifier). Shifted symbols map to their key.
struct QtKeyMap {
    int qt_key;
    uint8_t keypad;
    uint8_t scancode;
};
extern const QtKeyMap qt_key_map[];
extern const size_t qt_key_map_size;
int keys_scancode_of_qt(int qt_key, bool keypad);   // -1 when the key has no scan code
// One key event of the display window: maps it, ignores auto-repeat, sets the entry.
// Returns true when the key has a scan code.
bool keys_qt_event(int qt_key, bool keypad, bool pressed, bool auto_repeat);
// A key's position as X and Wayland number it (the XKB keycode: the Linux input code
// + 8) to the scan code of the key at that place on a PC keyboard; -1 for a key
// without one. The pads follow positions: with a French layout the key right of Tab
// types A and is still the Q position.
int keys_scancode_of_xkb(uint32_t xkb_keycode);
// The display window's key hook (host/window.h), installed by di_init: the front end
// has already dropped auto-repeats. A key event with a position (native scan code not
// 0) sets the entry of that position; one without (the offscreen platform) is mapped
// from its Qt key code.
void keys_key_hook(int qt_key, uint32_t native_scan_code, bool pressed);

// ---- Device slots (the machine side) ----
enum DeviceKind : uint8_t { DEV_NONE = 0, DEV_KEYBOARD, DEV_MOUSE, DEV_JOYSTICK };

// State of a joystick: six axes, two sliders, four hat switches, 32 buttons (bit 7 = pressed).
struct JOYSTATE {
    int32_t lX, lY, lZ, lRx, lRy, lRz;
    int32_t rglSlider[2];
    uint32_t rgdwPOV[4];
    uint8_t rgbButtons[32];
};
static_assert(sizeof(JOYSTATE) == 80, "joystick state is 80 bytes");
constexpr size_t KEYBOARD_STATE_SIZE = 256;
constexpr size_t MOUSE_STATE_SIZE = 16;
constexpr int DID_SLOTS = 8;

extern uint8_t chDIDnum;   // devices created so far: the next free slot

// Creates the keyboard, the mouse and one device per attached joystick, in that
// order, into the slots, printing "<DirectInput> ", a letter or slot number per
// device and "\n". Never fills more slots than there are. With a keyboard device it
// hooks the display window's key events into the key-state array.
void di_init();
// Releases every device ("DirectInput Device Release %d\n" per slot), unhooks the
// key events and releases the input object.
void di_free();

DeviceKind di_slot_kind(int slot);          // DEV_NONE for an empty slot
bool di_acquired(int slot);
bool di_poll(int slot);                      // false for an empty or unacquired slot
// Reads the device's state; size must be its format's (256 keyboard, 16 mouse,
// 80 joystick). Fails (false) for an empty slot, an unacquired device or another size.
bool di_get_state(int slot, void* buffer, size_t size);

// ---- Host joysticks and set-up faults (stand-ins that tests drive) ----
int joystick_plug();                                  // a joystick attached to the host; its index
void joystick_set(int index, const JOYSTATE& state);
void joystick_unplug_all();

// Failing set-up steps: DI_FAIL_OBJECT, or DI_FAIL_STEP(kind, step) with kind
// 0 keyboard, 1 mouse, 2 joystick and step 0 create, 1 data format, 2 cooperative level.
constexpr uint32_t DI_FAIL_OBJECT = 1;
constexpr uint32_t DI_FAIL_STEP(int kind, int step) { return 1u << (1 + kind * 3 + step); }
void di_set_faults(uint32_t mask);
