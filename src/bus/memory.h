// The memory bus: every access of a processor, a DMA engine or the monitor to the
// console's 32-bit address space. A page table maps 64 KB pages straight to host
// memory; an address on an unmapped page is decoded to the device that owns it.
//
// Emulated memory is big-endian and is kept in host memory in the console's order.
#pragma once
#include <cstdint>
#include <cstdio>

class MEMORY {
public:
    MEMORY();
    ~MEMORY();
    MEMORY(const MEMORY&) = delete;
    MEMORY& operator=(const MEMORY&) = delete;

    // Bus functions: cn is the requester's CPU number (1 master SH-2, 2 slave SH-2,
    // 3 68000, 0 SCU DMA and the CD block; the monitor passes its selection 1-6).
    uint8_t read1(int cn, uint32_t addr);
    uint16_t read2ba(int cn, uint32_t addr);
    uint32_t read4ba(int cn, uint32_t addr);
    void write1(int cn, uint32_t addr, uint8_t data);
    void write2ba(int cn, uint32_t addr, uint16_t data);
    void write4ba(int cn, uint32_t addr, uint32_t data);

    // Page-table-only helpers: byte by byte, an unmapped byte reads 0xFF and stops a write.
    uint16_t read2b(uint32_t addr);
    uint32_t read4b(uint32_t addr);
    void write2b(uint32_t addr, uint16_t data);
    void write4b(uint32_t addr, uint32_t data);

    // Block pointers, valid from the end of init until exit.
    uint8_t* vdp1_vram_addr() { return MAT[0x05C0]; }
    uint8_t* vdp2_vram_addr() { return MAT[0x05E0]; }
    uint8_t* aspi_buff_addr() { return MAT[0xDFFF]; }

    // Page table and page services.
    void init();
    void shadow_ac();
    uint16_t shadow_oa(uint16_t addr);
    uint16_t mnew(uint16_t addr);
    void mdelete(uint16_t addr);
    void mat_list();
    void dump(uint32_t addr);
    uint32_t moutput(int fd, uint32_t addr, uint32_t length);

    // Host pointer of a mapped page (nullptr when unmapped). For the processors' fast
    // paths: a hit costs this look-up and one host access.
    uint8_t* page(uint32_t addr) const { return MAT[addr >> 16]; }

    // Big-endian access helpers on host memory.
    static uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
    static uint32_t be32(const uint8_t* p) {
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    static void put16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v >> 8); p[1] = uint8_t(v); }
    static void put32(uint8_t* p, uint32_t v) {
        p[0] = uint8_t(v >> 24); p[1] = uint8_t(v >> 16); p[2] = uint8_t(v >> 8); p[3] = uint8_t(v);
    }

private:
    uint8_t* MAT[65536];
};

extern MEMORY mem;
