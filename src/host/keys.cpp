#include "host/keys.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "host/console.h"
#include "host/window.h"

namespace {

std::atomic<uint8_t> key_state[KEY_STATES];

struct InputDevice {
    DeviceKind kind = DEV_NONE;
    int joystick = -1;                 // host joystick index for DEV_JOYSTICK
    std::atomic<bool> acquired{false};
};

InputDevice device_pool[DID_SLOTS];
std::atomic<InputDevice*> lpDID[DID_SLOTS];
bool input_object = false;             // the input object exists (di_init succeeded)
uint32_t fault_mask = 0;

std::mutex joystick_lock;
std::vector<JOYSTATE> host_joysticks;

InputDevice* slot_device(int slot) {
    if (slot < 0 || slot >= DID_SLOTS) return nullptr;
    return lpDID[slot].load();
}

constexpr const char* create_false[3] = {"DirectInput Create Keyboard Device false\n",
                                         "DirectInput Create Mouse Device false\n",
                                         "DirectInput Create Device false\n"};
constexpr const char* format_false[3] = {"DirectInput Keyboard SetDataFormat false\n",
                                         "DirectInput Mouse SetDataFormat false\n",
                                         "DirectInput SetDataFormat false\n"};
constexpr const char* coop_false[3] = {"DirectInput Keyboard SetCooperativeLavel false\n",
                                       "DirectInput Mouse SetCooperativeLavel false\n",
                                       "DirectInput SetCooperativeLavel false\n"};

// One device into the next free slot: create, data format, cooperative level.
// kind_index: 0 keyboard, 1 mouse, 2 joystick.
void create_device(int kind_index, int joystick) {
    if (chDIDnum >= DID_SLOTS) return;  // the slot table is full: the device is left out
    if (fault_mask & DI_FAIL_STEP(kind_index, 0)) {
        con.print("%s", create_false[kind_index]);
        return;
    }
    InputDevice& d = device_pool[chDIDnum];
    d.kind = kind_index == 0 ? DEV_KEYBOARD : kind_index == 1 ? DEV_MOUSE : DEV_JOYSTICK;
    d.joystick = joystick;
    d.acquired.store(false);
    lpDID[chDIDnum].store(&d);
    for (int step = 1; step <= 2; ++step) {
        if (fault_mask & DI_FAIL_STEP(kind_index, step)) {
            con.print("%s", step == 1 ? format_false[kind_index] : coop_false[kind_index]);
            lpDID[chDIDnum].store(nullptr);
            d.kind = DEV_NONE;
            return;
        }
    }
    if (kind_index == 0) con.print("K");
    else if (kind_index == 1) con.print("M");
    else con.print("%d", chDIDnum);
    ++chDIDnum;
}

}  // namespace

uint8_t chDIDnum = 0;

// ---- Key-state array ----

void keys_set(int scancode, bool held) {
    if (scancode < 0 || scancode >= KEY_STATES) return;
    key_state[scancode].store(held ? KEY_HELD : 0);
}

uint8_t keys_get(int scancode) {
    if (scancode < 0 || scancode >= KEY_STATES) return 0;
    return key_state[scancode].load();
}

void keys_clear() {
    for (auto& k : key_state) k.store(0);
}

void keys_activate(bool active) {
    for (int slot = 0; slot < DID_SLOTS; ++slot)
        if (InputDevice* d = slot_device(slot)) d->acquired.store(active);
    if (!active) keys_clear();
}

// Qt key codes (Qt::Key) to PC scan codes, for a US layout. Shifted symbols share the
// scan code of their key, so a key released after Shift still finds its entry.
const QtKeyMap qt_key_map[] = {
    {0x01000000, 0, 0x01},  // Escape
    {0x31, 0, 0x02}, {0x21, 0, 0x02},  // 1 !
    {0x32, 0, 0x03}, {0x40, 0, 0x03},  // 2 @
    {0x33, 0, 0x04}, {0x23, 0, 0x04},  // 3 #
    {0x34, 0, 0x05}, {0x24, 0, 0x05},  // 4 $
    {0x35, 0, 0x06}, {0x25, 0, 0x06},  // 5 %
    {0x36, 0, 0x07}, {0x5e, 0, 0x07},  // 6 ^
    {0x37, 0, 0x08}, {0x26, 0, 0x08},  // 7 &
    {0x38, 0, 0x09}, {0x2a, 0, 0x09},  // 8 *
    {0x39, 0, 0x0A}, {0x28, 0, 0x0A},  // 9 (
    {0x30, 0, 0x0B}, {0x29, 0, 0x0B},  // 0 )
    {0x2d, 0, 0x0C}, {0x5f, 0, 0x0C},  // - _
    {0x3d, 0, 0x0D}, {0x2b, 0, 0x0D},  // = +
    {0x01000003, 0, 0x0E},             // Backspace
    {0x01000001, 0, 0x0F}, {0x01000002, 0, 0x0F},  // Tab, Backtab
    {0x51, 0, 0x10}, {0x57, 0, 0x11}, {0x45, 0, 0x12}, {0x52, 0, 0x13}, {0x54, 0, 0x14},  // Q W E R T
    {0x59, 0, 0x15}, {0x55, 0, 0x16}, {0x49, 0, 0x17}, {0x4f, 0, 0x18}, {0x50, 0, 0x19},  // Y U I O P
    {0x5b, 0, 0x1A}, {0x7b, 0, 0x1A},  // [ {
    {0x5d, 0, 0x1B}, {0x7d, 0, 0x1B},  // ] }
    {0x01000004, 0, 0x1C},             // Return
    {0x01000021, 0, 0x1D},             // Control
    {0x41, 0, 0x1E}, {0x53, 0, 0x1F}, {0x44, 0, 0x20}, {0x46, 0, 0x21}, {0x47, 0, 0x22},  // A S D F G
    {0x48, 0, 0x23}, {0x4a, 0, 0x24}, {0x4b, 0, 0x25}, {0x4c, 0, 0x26},                   // H J K L
    {0x3b, 0, 0x27}, {0x3a, 0, 0x27},  // ; :
    {0x27, 0, 0x28}, {0x22, 0, 0x28},  // ' "
    {0x60, 0, 0x29}, {0x7e, 0, 0x29},  // ` ~
    {0x01000020, 0, 0x2A},             // Shift
    {0x5c, 0, 0x2B}, {0x7c, 0, 0x2B},  // backslash |
    {0x5a, 0, 0x2C}, {0x58, 0, 0x2D}, {0x43, 0, 0x2E}, {0x56, 0, 0x2F}, {0x42, 0, 0x30},  // Z X C V B
    {0x4e, 0, 0x31}, {0x4d, 0, 0x32},                                                     // N M
    {0x2c, 0, 0x33}, {0x3c, 0, 0x33},  // , <
    {0x2e, 0, 0x34}, {0x3e, 0, 0x34},  // . >
    {0x2f, 0, 0x35}, {0x3f, 0, 0x35},  // / ?
    {0x01000023, 0, 0x38},             // Alt
    {0x20, 0, 0x39},                   // Space
    {0x01000024, 0, 0x3A},             // CapsLock
    {0x01000030, 0, 0x3B}, {0x01000031, 0, 0x3C}, {0x01000032, 0, 0x3D}, {0x01000033, 0, 0x3E},  // F1-F4
    {0x01000034, 0, 0x3F}, {0x01000035, 0, 0x40}, {0x01000036, 0, 0x41}, {0x01000037, 0, 0x42},  // F5-F8
    {0x01000038, 0, 0x43}, {0x01000039, 0, 0x44},                                                // F9 F10
    {0x01000025, 0, 0x45},             // NumLock
    {0x01000026, 0, 0x46},             // ScrollLock
    {0x37, 1, 0x47}, {0x38, 1, 0x48}, {0x39, 1, 0x49}, {0x2d, 1, 0x4A},  // keypad 7 8 9 -
    {0x34, 1, 0x4B}, {0x35, 1, 0x4C}, {0x36, 1, 0x4D}, {0x2b, 1, 0x4E},  // keypad 4 5 6 +
    {0x31, 1, 0x4F}, {0x32, 1, 0x50}, {0x33, 1, 0x51}, {0x30, 1, 0x52},  // keypad 1 2 3 0
    {0x2e, 1, 0x53}, {0x2a, 1, 0x37},                                    // keypad . *
    {0x0100003a, 0, 0x57}, {0x0100003b, 0, 0x58},                        // F11 F12
    {0x01000005, 0, 0x9C}, {0x01000005, 1, 0x9C},                        // keypad Enter
    {0x2f, 1, 0xB5},                                                     // keypad /
    {0x01000009, 0, 0xB7}, {0x0100000a, 0, 0xB7},                        // Print, SysReq
    {0x01000008, 0, 0xC5},                                               // Pause
    {0x01000010, 0, 0xC7}, {0x01000010, 1, 0xC7},                        // Home
    {0x01000013, 0, 0xC8}, {0x01000013, 1, 0xC8},                        // Up
    {0x01000016, 0, 0xC9}, {0x01000016, 1, 0xC9},                        // PageUp
    {0x01000012, 0, 0xCB}, {0x01000012, 1, 0xCB},                        // Left
    {0x01000014, 0, 0xCD}, {0x01000014, 1, 0xCD},                        // Right
    {0x01000011, 0, 0xCF}, {0x01000011, 1, 0xCF},                        // End
    {0x01000015, 0, 0xD0}, {0x01000015, 1, 0xD0},                        // Down
    {0x01000017, 0, 0xD1}, {0x01000017, 1, 0xD1},                        // PageDown
    {0x01000006, 0, 0xD2}, {0x01000006, 1, 0xD2},                        // Insert
    {0x01000007, 0, 0xD3}, {0x01000007, 1, 0xD3},                        // Delete
    {0x01000022, 0, 0xDB}, {0x01000053, 0, 0xDB}, {0x01000054, 0, 0xDC}, // Meta, Super L/R
    {0x01000055, 0, 0xDD},                                               // Menu
};
const size_t qt_key_map_size = sizeof(qt_key_map) / sizeof(qt_key_map[0]);

int keys_scancode_of_qt(int qt_key, bool keypad) {
    // Letters arrive in either case on some platforms.
    if (qt_key >= 'a' && qt_key <= 'z') qt_key -= 0x20;
    for (size_t i = 0; i < qt_key_map_size; ++i)
        if (qt_key_map[i].qt_key == qt_key && (qt_key_map[i].keypad != 0) == keypad) return qt_key_map[i].scancode;
    if (keypad)  // a keypad key without its own code is its main key
        return keys_scancode_of_qt(qt_key, false);
    return -1;
}

// Linux input codes to PC scan codes. Codes 1-83 (Escape to keypad .) are the scan
// codes themselves; the keys after them, and the keys that the PC sends with an E0
// prefix (scan code | 0x80 here), are listed.
namespace {
struct InputKeyMap {
    uint8_t input;
    uint8_t scancode;
};
constexpr uint32_t XKB_OFFSET = 8;     // an XKB keycode is the Linux input code + 8
constexpr uint32_t LAST_PLAIN_INPUT = 83;
constexpr InputKeyMap input_key_map[] = {
    {86, 0x56},                          // the 102nd key, between left Shift and Z
    {87, 0x57}, {88, 0x58},              // F11 F12
    {89, 0x73}, {92, 0x79}, {93, 0x70}, {94, 0x7B}, {124, 0x7D},  // Ro, Henkan, Kana, Muhenkan, Yen
    {95, 0xB3}, {121, 0xB3},             // keypad comma
    {117, 0x8D},                         // keypad =
    {96, 0x9C},                          // keypad Enter
    {97, 0x9D},                          // right Ctrl
    {98, 0xB5},                          // keypad /
    {99, 0xB7},                          // Print / SysRq
    {100, 0xB8},                         // right Alt
    {119, 0xC5},                         // Pause
    {102, 0xC7}, {103, 0xC8}, {104, 0xC9},  // Home, Up, PageUp
    {105, 0xCB}, {106, 0xCD},               // Left, Right
    {107, 0xCF}, {108, 0xD0}, {109, 0xD1},  // End, Down, PageDown
    {110, 0xD2}, {111, 0xD3},               // Insert, Delete
    {125, 0xDB}, {126, 0xDC}, {127, 0xDD},  // left and right Meta, Menu
};
}  // namespace

int keys_scancode_of_xkb(uint32_t xkb_keycode) {
    if (xkb_keycode <= XKB_OFFSET) return -1;
    const uint32_t input = xkb_keycode - XKB_OFFSET;
    if (input <= LAST_PLAIN_INPUT) return int(input);
    for (const InputKeyMap& k : input_key_map)
        if (k.input == input) return k.scancode;
    return -1;
}

void keys_key_hook(int qt_key, uint32_t native_scan_code, bool pressed) {
    if (native_scan_code == 0) {
        keys_qt_event(qt_key, false, pressed, false);
        return;
    }
    const int code = keys_scancode_of_xkb(native_scan_code);
    if (code >= 0) keys_set(code, pressed);
}

bool keys_qt_event(int qt_key, bool keypad, bool pressed, bool auto_repeat) {
    int code = keys_scancode_of_qt(qt_key, keypad);
    if (code < 0) return false;
    if (!auto_repeat) keys_set(code, pressed);
    return true;
}

// ---- Device slots ----

void di_init() {
    con.print("<DirectInput> ");
    set_key_hook(nullptr);
    for (int slot = 0; slot < DID_SLOTS; ++slot) lpDID[slot].store(nullptr);
    chDIDnum = 0;
    input_object = false;
    if (fault_mask & DI_FAIL_OBJECT) {
        con.print("DirectInput Create false\n");
        return;
    }
    input_object = true;
    create_device(0, -1);
    create_device(1, -1);
    size_t joysticks;
    {
        std::lock_guard<std::mutex> g(joystick_lock);
        joysticks = host_joysticks.size();
    }
    for (size_t j = 0; j < joysticks; ++j) create_device(2, static_cast<int>(j));
    con.print("\n");
    bool keyboard = false;
    for (int slot = 0; slot < DID_SLOTS; ++slot) keyboard |= di_slot_kind(slot) == DEV_KEYBOARD;
    set_key_hook(keyboard ? keys_key_hook : nullptr);
}

void di_free() {
    for (chDIDnum = 0; chDIDnum < DID_SLOTS; ++chDIDnum) {
        if (InputDevice* d = lpDID[chDIDnum].load()) {
            con.print("DirectInput Device Release %d\n", chDIDnum);
            d->acquired.store(false);
            lpDID[chDIDnum].store(nullptr);
            d->kind = DEV_NONE;
        }
    }
    set_key_hook(nullptr);
    keys_clear();
    input_object = false;
}

DeviceKind di_slot_kind(int slot) {
    InputDevice* d = slot_device(slot);
    return d ? d->kind : DEV_NONE;
}

bool di_acquired(int slot) {
    InputDevice* d = slot_device(slot);
    return d && d->acquired.load();
}

bool di_poll(int slot) { return di_acquired(slot); }

bool di_get_state(int slot, void* buffer, size_t size) {
    InputDevice* d = slot_device(slot);
    if (!d || !d->acquired.load() || !buffer) return false;
    switch (d->kind) {
    case DEV_KEYBOARD: {
        if (size != KEYBOARD_STATE_SIZE) return false;
        auto* out = static_cast<uint8_t*>(buffer);
        for (int k = 0; k < KEY_STATES; ++k) out[k] = key_state[k].load(std::memory_order_relaxed);
        return true;
    }
    case DEV_MOUSE:
        if (size != MOUSE_STATE_SIZE) return false;
        std::memset(buffer, 0, size);  // no motion, no button
        return true;
    case DEV_JOYSTICK: {
        if (size != sizeof(JOYSTATE)) return false;
        std::lock_guard<std::mutex> g(joystick_lock);
        if (d->joystick < 0 || static_cast<size_t>(d->joystick) >= host_joysticks.size()) return false;
        std::memcpy(buffer, &host_joysticks[d->joystick], sizeof(JOYSTATE));
        return true;
    }
    default:
        return false;
    }
}

int joystick_plug() {
    std::lock_guard<std::mutex> g(joystick_lock);
    host_joysticks.push_back(JOYSTATE{});
    return static_cast<int>(host_joysticks.size() - 1);
}

void joystick_set(int index, const JOYSTATE& state) {
    std::lock_guard<std::mutex> g(joystick_lock);
    if (index >= 0 && static_cast<size_t>(index) < host_joysticks.size()) host_joysticks[index] = state;
}

void joystick_unplug_all() {
    std::lock_guard<std::mutex> g(joystick_lock);
    host_joysticks.clear();
}

void di_set_faults(uint32_t mask) { fault_mask = mask; }
