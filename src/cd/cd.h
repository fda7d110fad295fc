// CD block (placeholder until it lands).
#pragma once
#include <atomic>
#include <cstdint>

class CD {
public:
    void init();
    void release();
    uint16_t read2(uint32_t addr, uint16_t vsr);
    void write2(uint32_t addr, uint16_t data, uint16_t vsr);

    // Drive address (host adapter, target, LUN) and the monitor's drive commands.
    std::atomic<uint8_t> cCD_HA{0}, cCD_ID{0}, cCD_LUN{0};
    void aspi_device_serch();
    void aspi_toc_view();
    void aspi_sector_read(uint32_t addr);
    void aspi_test();
    void status();
};

extern CD cd;
