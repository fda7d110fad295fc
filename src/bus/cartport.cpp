// Cartridge port: no cartridge, the arcade ROM board, or read/write cartridge memory.
#include "bus/cartport.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bus/files.h"
#include "host/console.h"
#include "host/profile.h"

CARTPORT cart;

namespace {

// Offset within the cartridge buffer: (addr & 0x0FFFFFFF) - 0x02000000, unsigned.
inline uint32_t cart_offset(uint32_t addr) { return (addr & 0x0FFFFFFFu) - 0x02000000u; }

}  // namespace

// The buffer is left to the end of the process: an emulation thread may still be
// running on the way out.
CARTPORT::~CARTPORT() = default;

void CARTPORT::init() {
    std::free(mem);
    mem = nullptr;
    mem_size = 0;
    Device_type = profile_get_int("system", "cartport", 0, szInifilePath);
    if (Device_type == 1 || Device_type == 3) {
        mem = static_cast<uint8_t*>(std::calloc(1, SIZE));
        if (mem) mem_size = SIZE;
        else con.print("<cart> out of memory: the cartridge reads all ones\n");
    }
    if (Device_type == 1 && mem) load_board();
}

// The ROM board: each line of the section named by "slot1" puts an image at a 64 KB
// page of the cartridge. An image of up to 1 MB is spread over 2 MB on the odd bytes
// (0xFF on the even ones); a larger one is copied as it is. Nothing is placed past the
// end of the cartridge buffer.
void CARTPORT::load_board() {
    char section[256];
    profile_get_string("arcade", "slot1", "board1", section, sizeof section, szInifilePath);
    if (!section[0]) return;
    std::vector<uint8_t> staging(0x100000);
    for (const std::string& line : profile_get_section(section, szInifilePath)) {
        uint32_t page;
        std::string name;
        if (!bus_parse_line(line, 4, page, name)) break;
        FILE* f = bus_open_read(name);
        if (!f) continue;
        uint32_t offset = (page & 0xFFFF) << 16;
        con.print("%08X <= %s\n", offset, name.c_str());
        uint64_t size = bus_file_size(f);
        bool clipped = false;
        if (size <= 0x100000) {
            // Unused ROM reads as all ones; a shorter image leaves that in the rest.
            std::memset(staging.data(), 0xFF, staging.size());
            bus_read(f, staging.data(), staging.size());
            for (uint32_t k = 0; k < 0x100000; ++k) {
                uint64_t at = uint64_t(offset) + 2 * uint64_t(k);
                if (at + 1 >= SIZE) {
                    clipped = true;
                    break;
                }
                mem[at] = 0xFF;
                mem[at + 1] = staging[k];
            }
        } else {
            uint64_t room = offset < SIZE ? SIZE - offset : 0;
            if (size > room) clipped = true;
            if (room) bus_read(f, mem + offset, size_t(size < room ? size : room));
        }
        if (clipped) con.print("<cart> %s does not fit: clipped at 02000000\n", name.c_str());
        std::fclose(f);
    }
}

// ---- access ---------------------------------------------------------------
// Big-endian; a byte whose offset lies past the buffer reads 0xFF and is not stored.

uint32_t CARTPORT::read_be(uint32_t addr, int bytes) {
    uint32_t off = cart_offset(addr);
    uint32_t v = 0;
    if (off < mem_size && mem_size - off >= uint32_t(bytes)) {
        for (int k = 0; k < bytes; ++k) v = v << 8 | mem[off + k];
        return v;
    }
    for (int k = 0; k < bytes; ++k) {
        uint64_t at = uint64_t(off) + k;
        v = v << 8 | (at < mem_size ? mem[at] : 0xFFu);
    }
    return v;
}

void CARTPORT::write_be(uint32_t addr, uint32_t data, int bytes) {
    uint32_t off = cart_offset(addr);
    for (int k = 0; k < bytes; ++k) {
        uint64_t at = uint64_t(off) + k;
        if (at < mem_size) mem[at] = uint8_t(data >> (8 * (bytes - 1 - k)));
    }
}

// Type 0: nothing answers.
uint8_t CARTPORT::dt0_read1(uint32_t) { return 0xFF; }
uint16_t CARTPORT::dt0_read2(uint32_t) { return 0xFFFF; }
uint32_t CARTPORT::dt0_read4(uint32_t) { return 0xFFFFFFFF; }
void CARTPORT::dt0_write1(uint32_t, uint8_t) {}
void CARTPORT::dt0_write2(uint32_t, uint16_t) {}
void CARTPORT::dt0_write4(uint32_t, uint32_t) {}

// Type 1: the ROM board; a read at each 64 KB boundary is traced, before the fetch.
uint8_t CARTPORT::dt1_read1(uint32_t addr) {
    if ((cart_offset(addr) & 0xFFFF) == 0) con.print("<cart> r1 %08X\n", cart_offset(addr));
    return uint8_t(read_be(addr, 1));
}
uint16_t CARTPORT::dt1_read2(uint32_t addr) {
    if ((cart_offset(addr) & 0xFFFF) == 0) con.print("<cart> r2 %08X\n", cart_offset(addr));
    return uint16_t(read_be(addr, 2));
}
uint32_t CARTPORT::dt1_read4(uint32_t addr) {
    if ((cart_offset(addr) & 0xFFFF) == 0) con.print("<cart> r4 %08X\n", cart_offset(addr));
    return read_be(addr, 4);
}
void CARTPORT::dt1_write1(uint32_t, uint8_t) {}
void CARTPORT::dt1_write2(uint32_t, uint16_t) {}
void CARTPORT::dt1_write4(uint32_t, uint32_t) {}

// Type 3: cartridge memory, read and written, lost at exit.
uint8_t CARTPORT::dt3_read1(uint32_t addr) { return uint8_t(read_be(addr, 1)); }
uint16_t CARTPORT::dt3_read2(uint32_t addr) { return uint16_t(read_be(addr, 2)); }
uint32_t CARTPORT::dt3_read4(uint32_t addr) { return read_be(addr, 4); }
void CARTPORT::dt3_write1(uint32_t addr, uint8_t data) { write_be(addr, data, 1); }
void CARTPORT::dt3_write2(uint32_t addr, uint16_t data) { write_be(addr, data, 2); }
void CARTPORT::dt3_write4(uint32_t addr, uint32_t data) { write_be(addr, data, 4); }
