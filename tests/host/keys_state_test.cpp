// The key-state array, the front end's key mapping and the device slots.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "host/console.h"
#include "host/keys.h"
#include "support/input_devices.h"

namespace {

// Each test starts with freshly made input devices, their console output captured and dropped, and
// with keys active; TearDown deactivates, clears injected faults and unplugs every joystick, so
// the next test's slot count starts again from the keyboard and mouse.
class Keys : public ::testing::Test {
protected:
    void SetUp() override {
        con.capture_begin();
        support::fresh_input_devices();
        con.capture_end();
        keys_activate(true);
    }
    void TearDown() override {
        keys_activate(false);
        di_set_faults(0);
        joystick_unplug_all();
    }
    // Reads slot 0 through the device read rather than through `keys_get`, so a test checks that a
    // set key reaches what the device returns; a failed read counts as not held.
    static bool keyboard_reads(uint8_t code) {
        uint8_t state[KEYBOARD_STATE_SIZE];
        if (!di_get_state(0, state, sizeof state)) return false;
        return state[code] & KEY_HELD;
    }
};

// A held key reads 0x80; codes outside 0 to 255 are dropped on setting and read as 0; 0xFF, the
// last valid code, shows that `keys_clear` reaches the end of the array.
TEST_F(Keys, SetGetClear) {
    keys_set(KEY_Q, true);
    EXPECT_EQ(keys_get(KEY_Q), 0x80);
    EXPECT_TRUE(keyboard_reads(KEY_Q));
    keys_set(KEY_Q, false);
    EXPECT_EQ(keys_get(KEY_Q), 0);
    keys_set(-1, true);  // outside the array: ignored
    keys_set(256, true);
    EXPECT_EQ(keys_get(256), 0);
    keys_set(0xFF, true);
    keys_clear();
    EXPECT_EQ(keys_get(0xFF), 0);
}

// Upper and lower case letters share a scan code, as do each shifted digit symbol and its digit;
// the keypad flag gives a different code for the same key code, so '8' is KEY_8 off the keypad and
// 0x48 on it; unmapped codes give -1.
TEST_F(Keys, QtKeyCodesMapToScanCodes) {
    struct { int qt; bool keypad; int code; } cases[] = {
        {0x01000012, false, KEY_LEFT}, {0x01000013, false, KEY_UP}, {0x01000014, false, KEY_RIGHT},
        {0x01000015, false, KEY_DOWN}, {0x01000015, true, KEY_DOWN},
        {'A', false, KEY_A}, {'a', false, KEY_A}, {'Q', false, KEY_Q}, {'X', false, KEY_X},
        {'C', false, KEY_C}, {'V', false, KEY_V}, {'S', false, KEY_S}, {'D', false, KEY_D},
        {'F', false, KEY_F}, {'G', false, KEY_G},
        {'1', false, KEY_1}, {'!', false, KEY_1}, {'8', false, KEY_8}, {'*', false, KEY_8},
        {'9', false, KEY_9}, {'0', false, KEY_0}, {')', false, KEY_0},
        {'8', true, 0x48}, {'0', true, 0x52}, {'*', true, 0x37}, {'/', true, 0xB5},
        {0x01000005, true, 0x9C}, {0x01000004, false, 0x1C}, {' ', false, 0x39},
        {0x01000000, false, KEY_ESCAPE}, {0x0100003b, false, 0x58},
        {0x01000099, false, -1}, {0x00E9, false, -1},
    };
    for (auto c : cases) EXPECT_EQ(keys_scancode_of_qt(c.qt, c.keypad), c.code) << std::hex << c.qt;
}

// Each key code and keypad flag pair appears once, so a lookup cannot be ambiguous, and no entry
// maps to scan code 0.
TEST_F(Keys, MapTableHasOneCodePerKey) {
    std::set<std::pair<int, int>> seen;
    for (size_t i = 0; i < qt_key_map_size; ++i) {
        EXPECT_TRUE(seen.insert({qt_key_map[i].qt_key, qt_key_map[i].keypad}).second)
            << std::hex << qt_key_map[i].qt_key;
        EXPECT_NE(qt_key_map[i].scancode, 0);
    }
}

// Auto-repeat presses and releases change nothing; the return value tells whether the key code was
// mapped at all.
TEST_F(Keys, QtEventsIgnoreAutoRepeat) {
    EXPECT_TRUE(keys_qt_event(0x01000014, false, true, false));  // Right pressed
    EXPECT_EQ(keys_get(KEY_RIGHT), 0x80);
    keys_qt_event(0x01000014, false, false, true);  // auto-repeat release
    keys_qt_event(0x01000014, false, true, true);   // auto-repeat press
    EXPECT_EQ(keys_get(KEY_RIGHT), 0x80);
    keys_qt_event(0x01000014, false, false, false);
    EXPECT_EQ(keys_get(KEY_RIGHT), 0);
    EXPECT_FALSE(keys_qt_event(0x01000099, false, true, false));
    // Shift+1 pressed, then released after Shift: the same key.
    keys_qt_event('!', false, true, false);
    keys_qt_event('1', false, false, false);
    // '!' and '1' share KEY_1, so releasing after Shift still frees the key pressed with it and
    // nothing sticks.
    EXPECT_EQ(keys_get(KEY_1), 0);
}

// Where the platform numbers the keys (X and Wayland: the Linux input code + 8), the
// key's position decides its scan code, whatever the layout makes it type.
TEST_F(Keys, PositionCodesMapToScanCodes) {
    // 0 and 8 lie below the first position once the offset is added, 84 + 8 and 113 + 8 are gaps
    // with no scan code, and 255 and 0x10000 lie past the table: all give -1.
    struct { uint32_t xkb; int code; } cases[] = {
        {1 + 8, KEY_ESCAPE}, {2 + 8, KEY_1}, {11 + 8, KEY_0}, {16 + 8, KEY_Q}, {30 + 8, KEY_A},
        {31 + 8, KEY_S}, {34 + 8, KEY_G}, {45 + 8, KEY_X}, {47 + 8, KEY_V}, {54 + 8, 0x36},
        {55 + 8, 0x37}, {83 + 8, 0x53}, {86 + 8, 0x56}, {88 + 8, 0x58},  // keypad *, keypad ., the 102nd key, F12
        {96 + 8, 0x9C}, {97 + 8, 0x9D}, {98 + 8, 0xB5}, {100 + 8, 0xB8},  // keypad Enter, right Ctrl, keypad /, right Alt
        {103 + 8, KEY_UP}, {105 + 8, KEY_LEFT}, {106 + 8, KEY_RIGHT}, {108 + 8, KEY_DOWN},
        {102 + 8, 0xC7}, {111 + 8, 0xD3}, {119 + 8, 0xC5}, {125 + 8, 0xDB}, {127 + 8, 0xDD},
        {0, -1}, {8, -1}, {84 + 8, -1}, {113 + 8, -1}, {255, -1}, {0x10000, -1},
    };
    for (auto c : cases) EXPECT_EQ(keys_scancode_of_xkb(c.xkb), c.code) << c.xkb;
}

// The position argument wins over the key code whenever it is non-zero; only a zero position falls
// back to the key code.
TEST_F(Keys, TheKeyHookTakesThePositionWhenTheEventHasOne) {
    // French layout: the key right of Tab types A, and is the Q position (start).
    keys_key_hook('A', 16 + 8, true);
    EXPECT_EQ(keys_get(KEY_Q), 0x80);
    EXPECT_EQ(keys_get(KEY_A), 0);
    keys_key_hook('A', 16 + 8, false);
    EXPECT_EQ(keys_get(KEY_Q), 0);
    // The key that types Q there sits at the A position.
    keys_key_hook('Q', 30 + 8, true);
    EXPECT_EQ(keys_get(KEY_A), 0x80);
    EXPECT_EQ(keys_get(KEY_Q), 0);
    keys_key_hook('Q', 30 + 8, false);
    EXPECT_EQ(keys_get(KEY_A), 0);
    // A position that has no scan code sets nothing, whatever the key code.
    keys_key_hook('A', 113 + 8, true);
    EXPECT_EQ(keys_get(KEY_A), 0);
    // Without a position (the offscreen platform) the key code decides.
    keys_key_hook('A', 0, true);
    EXPECT_EQ(keys_get(KEY_A), 0x80);
    keys_key_hook('A', 0, false);
    EXPECT_EQ(keys_get(KEY_A), 0);
}

// Deactivation unacquires the keyboard and mouse slots, releases every held key and makes reads
// and polls fail; after reactivation the read works again and the key is still released.
TEST_F(Keys, DeactivationUnacquiresAndClears) {
    keys_set(KEY_LEFT, true);
    EXPECT_TRUE(di_acquired(0));
    keys_activate(false);
    EXPECT_FALSE(di_acquired(0));
    EXPECT_FALSE(di_acquired(1));
    EXPECT_EQ(keys_get(KEY_LEFT), 0);  // no key sticks
    uint8_t state[KEYBOARD_STATE_SIZE];
    EXPECT_FALSE(di_get_state(0, state, sizeof state));
    EXPECT_FALSE(di_poll(0));
    keys_activate(true);
    EXPECT_TRUE(di_get_state(0, state, sizeof state));
    EXPECT_EQ(state[KEY_LEFT], 0);
}

// After the fresh devices, slot 0 is the keyboard, slot 1 the mouse and slot 2 is empty; a read
// fails for an empty slot, an index out of range, or a size that is not exactly the slot kind's
// state size.
TEST_F(Keys, ReadsFailForEmptySlotsAndWrongSizes) {
    uint8_t state[KEYBOARD_STATE_SIZE];
    EXPECT_EQ(di_slot_kind(0), DEV_KEYBOARD);
    EXPECT_EQ(di_slot_kind(1), DEV_MOUSE);
    EXPECT_EQ(di_slot_kind(2), DEV_NONE);
    EXPECT_FALSE(di_get_state(2, state, sizeof state));
    EXPECT_FALSE(di_get_state(-1, state, sizeof state));
    EXPECT_FALSE(di_get_state(8, state, sizeof state));
    EXPECT_FALSE(di_get_state(0, state, 80));
    EXPECT_FALSE(di_get_state(1, state, sizeof state));  // a mouse has no 256-byte state
    EXPECT_TRUE(di_get_state(1, state, MOUSE_STATE_SIZE));
}

// In each expected line, K and M stand for the keyboard and the mouse and each digit for the slot
// a joystick took; a failing step prints its message and ends the line. A device that fails leaves
// its slot to the next one, so with the mouse failing the joystick takes slot 1, and with the
// keyboard failing the mouse takes slot 0.
TEST_F(Keys, InitLinesAndSlots) {
    struct { int joysticks; uint32_t faults; const char* line; int devices; } cases[] = {
        {0, 0, "<DirectInput> KM\n", 2},
        {1, 0, "<DirectInput> KM2\n", 3},
        {3, 0, "<DirectInput> KM234\n", 5},
        {10, 0, "<DirectInput> KM234567\n", 8},  // never more than the eight slots
        {0, DI_FAIL_OBJECT, "<DirectInput> DirectInput Create false\n", 0},
        {1, DI_FAIL_STEP(1, 0), "<DirectInput> KDirectInput Create Mouse Device false\n1\n", 2},
        {0, DI_FAIL_STEP(0, 1), "<DirectInput> DirectInput Keyboard SetDataFormat false\nM\n", 1},
        {0, DI_FAIL_STEP(1, 2), "<DirectInput> KDirectInput Mouse SetCooperativeLavel false\n\n", 1},
        {2, DI_FAIL_STEP(2, 1), "<DirectInput> KMDirectInput SetDataFormat false\nDirectInput SetDataFormat false\n\n", 2},
        {1, DI_FAIL_STEP(2, 0), "<DirectInput> KMDirectInput Create Device false\n\n", 2},
        {1, DI_FAIL_STEP(2, 2), "<DirectInput> KMDirectInput SetCooperativeLavel false\n\n", 2},
        {0, DI_FAIL_STEP(0, 2), "<DirectInput> DirectInput Keyboard SetCooperativeLavel false\nM\n", 1},
        {0, DI_FAIL_STEP(1, 1), "<DirectInput> KDirectInput Mouse SetDataFormat false\n\n", 1},
        {0, DI_FAIL_STEP(0, 0), "<DirectInput> DirectInput Create Keyboard Device false\nM\n", 1},
    };
    for (auto& c : cases) {
        joystick_unplug_all();
        for (int j = 0; j < c.joysticks; ++j) joystick_plug();
        di_set_faults(c.faults);
        con.capture_begin();
        di_init();
        EXPECT_EQ(con.capture_end(), c.line);
        // The count must equal the devices made, 0 when the object itself could not be made.
        EXPECT_EQ(chDIDnum, c.devices);
        // Slots stay packed: every slot below the count holds a device and every slot from it on
        // is empty.
        for (int s = 0; s < DID_SLOTS; ++s) EXPECT_EQ(di_slot_kind(s) != DEV_NONE, s < c.devices) << c.line << s;
    }
}

// One plugged joystick makes three devices, and freeing releases them in slot order with one line
// each, then empties and unacquires slot 0.
TEST_F(Keys, FreeReleasesEverySlot) {
    joystick_plug();
    con.capture_begin();
    di_init();
    keys_activate(true);
    di_free();
    EXPECT_EQ(con.capture_end(),
              "<DirectInput> KM2\nDirectInput Device Release 0\nDirectInput Device Release 1\n"
              "DirectInput Device Release 2\n");
    EXPECT_EQ(di_slot_kind(0), DEV_NONE);
    EXPECT_FALSE(di_acquired(0));
    // After the free the count is expected to read 8, not the three devices that were made.
    EXPECT_EQ(chDIDnum, 8);
}

}  // namespace
