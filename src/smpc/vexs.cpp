#include "smpc/vexs.h"

#include <cstring>

#include "host/console.h"
#include "host/keys.h"

VEXS vexs;

namespace {

// Keys of ports 0/1 and 2, bit 0 first. A held key reads 0, a released one 1.
constexpr uint8_t port01_keys[8] = {KEY_X, KEY_C, KEY_V, KEY_S, KEY_DOWN, KEY_UP, KEY_RIGHT, KEY_LEFT};
constexpr uint8_t port2_keys[8] = {KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8};

bool read_keyboard(uint8_t (&keys)[KEYBOARD_STATE_SIZE]) {
    di_poll(0);
    return di_get_state(0, keys, sizeof keys);
}

uint8_t released(const uint8_t (&keys)[KEYBOARD_STATE_SIZE], uint8_t code) { return (keys[code] & KEY_HELD) ? 0 : 1; }

}  // namespace

void VEXS::init() {
    std::memset(r, 0, sizeof r);
    std::memset(w, 0, sizeof w);
    test = 0;
    counter = 0;
}

uint8_t VEXS::read(uint32_t addr) {
    unsigned port = (addr >> 1) & 0xFF;
    uint8_t keys[KEYBOARD_STATE_SIZE];
    if (port <= 2) {
        if (!read_keyboard(keys)) return 0xFF;
        const uint8_t* map = port == 2 ? port2_keys : port01_keys;
        uint8_t v = 0;
        for (int bit = 0; bit < 8; ++bit) v |= static_cast<uint8_t>(released(keys, map[bit]) << bit);
        return v;
    }
    if (port == 3) {
        r[3] = w[3] & 0xFC;
        if (read_keyboard(keys))
            r[3] |= static_cast<uint8_t>(released(keys, KEY_9) | released(keys, KEY_0) << 1);
        else
            r[3] |= 0x03;
        return r[3];
    }
    if (port <= 6) return r[port];
    r[port] = test;
    return r[port];
}

void VEXS::write(uint32_t addr, uint8_t data) {
    unsigned port = (addr >> 1) & 0xFF;
    uint8_t w8 = w[8];
    if (port == 3) {
        r[3] = data;
    } else if (port == 4) {
        if ((w8 & 0x60) == 0x60) r[6] = data;
        if (w8 & 0x20) r[5] = data;
    } else if (port == 5) {
        if (w8 & 0x10) r[4] = data;
    }
    w[port] = data;
}

void VEXS::stat() {
    con.print("r(07 0E 11) w(07 0E 11)\n");
    con.print("  %02X %02X %02X    %02X %02X %02X\n", r[3], r[7], r[8], w[3], w[7], w[8]);
}
