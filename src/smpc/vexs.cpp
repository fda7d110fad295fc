#include "smpc/vexs.h"

#include <cstring>

#include "host/shared_word.h"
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
    // The latches are shared by both SH-2s and the monitor: each is read and written
    // whole, and port 3 is built aside and stored once, so a reader never sees half of it.
    if (port == 3) {
        uint8_t v = word::load(w[3]) & 0xFC;
        if (read_keyboard(keys))
            v |= static_cast<uint8_t>(released(keys, KEY_9) | released(keys, KEY_0) << 1);
        else
            v |= 0x03;
        word::store(r[3], v);
        return v;
    }
    if (port <= 6) return word::load(r[port]);
    uint8_t v = test;
    word::store(r[port], v);
    return v;
}

void VEXS::write(uint32_t addr, uint8_t data) {
    unsigned port = (addr >> 1) & 0xFF;
    uint8_t w8 = word::load(w[8]);
    if (port == 3) {
        word::store(r[3], data);
    } else if (port == 4) {
        if ((w8 & 0x60) == 0x60) word::store(r[6], data);
        if (w8 & 0x20) word::store(r[5], data);
    } else if (port == 5) {
        if (w8 & 0x10) word::store(r[4], data);
    }
    word::store(w[port], data);
}

void VEXS::stat() {
    con.print("r(07 0E 11) w(07 0E 11)\n");
    con.print("  %02X %02X %02X    %02X %02X %02X\n", word::load(r[3]), word::load(r[7]), word::load(r[8]),
              word::load(w[3]), word::load(w[7]), word::load(w[8]));
}
