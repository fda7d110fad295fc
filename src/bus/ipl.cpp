// Boot ROM.
#include "bus/ipl.h"

#include <cstring>

#include "bus/cartport.h"
#include "bus/files.h"
#include "host/big_endian.h"
#include "host/console.h"
#include "host/profile.h"

IPL ipl;

void IPL::init() {
    std::memset(mem, 0, sizeof mem);
    const char* key = (cart.Device_type & 1) ? "arc_ipl" : "qel_ipl";
    char name[256];
    profile_get_string("system", key, "", name, sizeof name, szInifilePath);
    bool refused;
    FILE* f = bus_open_read(name, &refused);
    if (!f) {
        if (!refused) con.print("<Caution> IPL file not found\n");  // a refusal has said why
        return;
    }
    // A short file fills the start, the rest stays zero.
    if (bus_read(f, mem, SIZE) == 0) con.print("<Caution> IPL file %s is empty\n", name);
    std::fclose(f);
}

namespace {
// A byte past the ROM's end reads 0xFF (a 16- or 32-bit read at its last bytes).
inline uint8_t byte_at(const uint8_t* rom, uint64_t a) { return a < IPL::SIZE ? rom[a] : 0xFF; }
}

uint8_t IPL::read1(uint32_t addr) { return byte_at(mem, addr); }

uint16_t IPL::read2(uint32_t addr) {
    if (addr < SIZE - 1) return big_endian::read16(mem + addr);
    return uint16_t(byte_at(mem, addr) << 8 | byte_at(mem, uint64_t(addr) + 1));
}

uint32_t IPL::read4(uint32_t addr) {
    if (addr < SIZE - 3) return big_endian::read32(mem + addr);
    uint32_t v = 0;
    for (uint64_t k = 0; k < 4; ++k) v = v << 8 | byte_at(mem, addr + k);
    return v;
}
