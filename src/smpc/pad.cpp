// The pad report: the keyboard (or the first joystick) as the console's two pads.
#include "host/keys.h"
#include "smpc/smpc.h"

// Ports 1 and 2 get the same two header bytes at OREG+0,1 and OREG+4,5. The status register takes
// 0xC0 plus the reset-button flag.
void SMPC::pad_header() {
    mem[OREG + 0].store(0xF1);
    mem[OREG + 4].store(0xF1);
    mem[OREG + 1].store(0x02);
    mem[OREG + 5].store(0x02);
    mem[SR].store(static_cast<uint8_t>(0xC0 | (VCF.load() & VCF_RESET_BUTTON)));
}

// Both ports carry the same pad bytes; a failed device read shows nothing pressed.
void SMPC::pad_bytes(bool ok, uint8_t pad1, uint8_t pad2) {
    // Pad bytes are active low: a set bit means not pressed, so 0xFF shows no button.
    if (!ok) pad1 = pad2 = 0xFF;
    mem[OREG + 2].store(pad1);
    mem[OREG + 6].store(pad1);
    mem[OREG + 3].store(pad2);
    mem[OREG + 7].store(pad2);
}

void SMPC::keyboard_to_pad() {
    pad_header();
    uint8_t keys[KEYBOARD_STATE_SIZE];
    di_poll(0);
    bool ok = di_get_state(0, keys, sizeof keys);
    auto held = [&](uint8_t code) { return (keys[code] & KEY_HELD) ? 1 : 0; };
    uint8_t pad1 = 0xFF, pad2 = 0xFF;
    if (ok) {
        // Each held key sets its bit before the inversion: only KEY_RIGHT held gives ~0x80 = 0x7F.
        pad1 = static_cast<uint8_t>(~(held(KEY_RIGHT) << 7 | held(KEY_LEFT) << 6 | held(KEY_DOWN) << 5 |
                                      held(KEY_UP) << 4 | held(KEY_Q) << 3 | held(KEY_X) << 2 |
                                      held(KEY_V) << 1 | held(KEY_C)));
        // Bits 0-2 of pad2 have no key and always read 1.
        pad2 = static_cast<uint8_t>(~(held(KEY_A) << 7 | held(KEY_S) << 6 | held(KEY_D) << 5 |
                                      held(KEY_F) << 4 | held(KEY_G) << 3));
    }
    pad_bytes(ok, pad1, pad2);
}

void SMPC::pad_to_pad() {
    pad_header();
    JOYSTATE js{};
    di_poll(2);
    bool ok = di_get_state(2, &js, sizeof js);
    // A button counts as pressed when bit 7 of its byte is set.
    auto button = [&](int n) { return (js.rgbButtons[n] & 0x80) ? 1 : 0; };
    uint8_t pad1 = 0xFF, pad2 = 0xFF;
    if (ok) {
        // An axis at exactly 0 sets neither direction bit; lX > 0 sets bit 7 as KEY_RIGHT does.
        pad1 = static_cast<uint8_t>(~((js.lX > 0) << 7 | (js.lX < 0) << 6 | (js.lY > 0) << 5 | (js.lY < 0) << 4 |
                                      button(8) << 3 | button(0) << 2 | button(1) << 1 | button(2)));
        pad2 = static_cast<uint8_t>(~(button(6) << 7 | button(3) << 6 | button(4) << 5 | button(5) << 4 |
                                      button(7) << 3));
    }
    pad_bytes(ok, pad1, pad2);
}
