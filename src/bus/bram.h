// Internal backup RAM: 32 KB on the odd bytes of its bus window, kept in a file named
// by the ini key "backupram" of section "system".
#pragma once
#include <cstdint>
#include <string>

class BRAM {
public:
    static constexpr uint32_t SIZE = 0x8000;

    void init();  // clears the memory, then load
    void load();  // from the file the ini key names
    // To the file the ini key names, through a temporary file renamed over it (its
    // permissions kept, a link followed), so a crash leaves the old or the new file whole;
    // written over in place where no file can be made beside it. A read-only file is
    // left alone, with one line.
    void save();
    // The menu's change item, with the file the dialog chose (empty: cancelled): saves
    // to the current file, makes the chosen file the backup RAM file in the ini and loads it.
    void change(const std::string& chosen_file);

    // Byte i of mem is the odd byte at offset 2i + 1 of each 64 KB stretch; even bytes
    // read 0xFF and ignore writes.
    uint8_t read(uint32_t addr);
    void write(uint32_t addr, uint8_t data);
    // A word is its even byte (0xFF) and the data byte after it.
    uint16_t read2(uint32_t addr);
    void write2(uint32_t addr, uint16_t data);
    // A long word is two such words; the second one past the memory reads 0xFF and is
    // not stored.
    uint32_t read4(uint32_t addr);
    void write4(uint32_t addr, uint32_t data);

    uint8_t mem[SIZE] = {};
    std::string path;  // the file name as last read from the ini file

private:
    bool load_file(const std::string& name, bool* refused = nullptr);
};

extern BRAM bram;
