// Internal backup RAM and its file.
#include "bus/bram.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "bus/files.h"
#include "host/console.h"
#include "host/fd_write.h"
#include "host/profile.h"

BRAM bram;

namespace {
std::string configured_file() {
    char name[260];
    profile_get_string("system", "backupram", "", name, sizeof name, szInifilePath);
    return name;
}
}  // namespace

// ---- bus ------------------------------------------------------------------
// Only the low 16 bits of the address count: index (addr & 0xFFFF) >> 1. The 16- and
// 32-bit handlers take the access as starting at the even byte before the data byte.
// The second byte of a 32-bit access at offset 0xFFFE-0xFFFF would be index 0x8000,
// past the memory: it reads 0xFF and is not stored.

uint8_t BRAM::read(uint32_t addr) { return (addr & 1) ? mem[(addr & 0xFFFF) >> 1] : 0xFF; }

uint16_t BRAM::read2(uint32_t addr) { return uint16_t(0xFF00 | mem[(addr & 0xFFFF) >> 1]); }

uint32_t BRAM::read4(uint32_t addr) {
    uint32_t i = (addr & 0xFFFF) >> 1, j = ((addr & 0xFFFF) + 2) >> 1;
    uint32_t second = j < SIZE ? mem[j] : 0xFF;
    return uint32_t(mem[i]) << 16 | 0xFF00FF00u | second;
}

void BRAM::write(uint32_t addr, uint8_t data) {
    if (addr & 1) mem[(addr & 0xFFFF) >> 1] = data;
}

void BRAM::write2(uint32_t addr, uint16_t data) { mem[(addr & 0xFFFF) >> 1] = uint8_t(data); }

void BRAM::write4(uint32_t addr, uint32_t data) {
    uint32_t i = (addr & 0xFFFF) >> 1, j = ((addr & 0xFFFF) + 2) >> 1;
    mem[i] = uint8_t(data >> 16);
    if (j < SIZE) mem[j] = uint8_t(data);
}

// ---- file -----------------------------------------------------------------

void BRAM::init() {
    std::memset(mem, 0, sizeof mem);
    path.clear();
    load();
}

bool BRAM::load_file(const std::string& name) {
    FILE* f = bus_open_read(name);
    if (!f) return false;
    con.print("Internal Backup RAM Loading %s ...\n", name.c_str());
    bus_read(f, mem, SIZE);
    std::fclose(f);
    return true;
}

void BRAM::load() {
    path = configured_file();
    // A missing file leaves the memory as it is; the key named here is "backuoram".
    if (!load_file(path)) profile_write_string("system", "backuoram", nullptr, szInifilePath);
}

void BRAM::save() {
    path = configured_file();
    int fd = path.empty() ? -1 : ::open(profile_path(path).c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0) {
        if (path.empty())
            con.print("Internal Backup RAM not saved: no backupram file is set\n");
        else
            con.print("Internal Backup RAM not saved: cannot open %s\n", path.c_str());
        profile_write_string("system", "backupram", nullptr, szInifilePath);
        return;
    }
    con.print("Internal Backup RAM Saving %s ...\n", path.c_str());
    // Written over from the start; an existing longer file is not truncated.
    const size_t done = fd_write_all(fd, mem, SIZE);
    if (::close(fd) != 0 || done < SIZE)
        con.print("Internal Backup RAM not saved: writing %s failed\n", path.c_str());
}

void BRAM::change(const std::string& chosen_file) {
    if (chosen_file.empty()) return;  // the dialog was cancelled
    save();
    if (!profile_write_string("system", "backupram", chosen_file.c_str(), szInifilePath))
        con.print("Internal Backup RAM: cannot store %s in %s\n", chosen_file.c_str(), szInifilePath.c_str());
    path = chosen_file;
    if (!load_file(path)) {
        con.print("Internal Backup RAM: cannot open %s\n", path.c_str());
        profile_write_string("system", "backuoram", nullptr, szInifilePath);
    }
}
