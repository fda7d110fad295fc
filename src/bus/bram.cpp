// Internal backup RAM and its file.
#include "bus/bram.h"

#include <cstring>

#include "bus/files.h"
#include "host/console.h"
#include "host/files.h"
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

bool BRAM::load_file(const std::string& name, bool* refused) {
    FILE* f = bus_open_read(name, refused);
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
    FileReplace r;
    // A new file beside the old one, renamed over it: a crash leaves one of the two
    // whole. Where no file can be made beside it, it is written over in place. Bytes of
    // an existing longer file past the memory stay, as they would under a write over
    // its start.
    if (!path.empty()) r = file_save(profile_path(path), mem, SIZE, /*keep_tail=*/true);
    if (r.read_only) {
        // The user's own mark on the file: it is left alone, and so is the key.
        con.print("Internal Backup RAM not saved: %s is read-only\n", path.c_str());
        return;
    }
    if (!r.opened) {
        if (path.empty())
            con.print("Internal Backup RAM not saved: no backupram file is set\n");
        else if (!r.refused)  // a refusal has had its line
            con.print("Internal Backup RAM not saved: cannot open %s\n", path.c_str());
        profile_write_string("system", "backupram", nullptr, szInifilePath);
        return;
    }
    con.print("Internal Backup RAM Saving %s ...\n", path.c_str());
    if (r.error) con.print("Internal Backup RAM not saved: writing %s failed\n", path.c_str());
}

void BRAM::change(const std::string& chosen_file) {
    if (chosen_file.empty()) return;  // the dialog was cancelled
    save();
    if (!profile_write_string("system", "backupram", chosen_file.c_str(), szInifilePath))
        con.print("Internal Backup RAM: cannot store %s in %s\n", chosen_file.c_str(), szInifilePath.c_str());
    path = chosen_file;
    bool refused;
    if (!load_file(path, &refused)) {
        if (!refused) con.print("Internal Backup RAM: cannot open %s\n", path.c_str());
        profile_write_string("system", "backuoram", nullptr, szInifilePath);
    }
}
