// The CD block: its host registers, the command interpreter that the time base runs
// once per CD period, and the access to one CD-ROM drive through the drive library
// (src/host/aspi.h), which feeds the status reports and serves the monitor's drive
// commands. Drive data lands in the transfer page at bus address 0xDFFF0000.
#pragma once
#include <atomic>
#include <cstdint>

#include "host/aspi.h"
#include "sh2/sh_bits.h"

// Flags of the host interrupt register hi_reg that the CD block sets; a program's
// write can only clear them.
namespace cd_hirq {
constexpr uint16_t CMOK = 0x0001;  // the command in CR1-CR4 has been taken and answered
constexpr uint16_t DRDY = 0x0002;  // Get TOC, Get Current Subcode
constexpr uint16_t DCHG = 0x0020;  // the drive reported a unit attention
constexpr uint16_t ESEL = 0x0040;  // Initialize CD System
constexpr uint16_t EFLS = 0x0200;  // Abort File
constexpr uint16_t SCDQ = 0x0400;  // a periodic status report
}  // namespace cd_hirq

// The external request lines of the master SH-2 that the CD block raises (ISR3, no
// mask test), as request bits.
namespace cd_line {
constexpr uint32_t COMMAND = isr3::external(0);         // every command the interpreter handles
constexpr uint32_t TOC = isr3::external(1);             // Get TOC, beside COMMAND
constexpr uint32_t DISC_CHANGE = isr3::external(5);     // the drive reported a unit attention
constexpr uint32_t FILE_END = isr3::external(9);        // Initialize CD System, Abort File, beside COMMAND
constexpr uint32_t STATUS_REPORT = isr3::external(10);  // every periodic status report
}  // namespace cd_line

// Bits of the SCU's ABUS_IAR that the CD block clears as it raises its lines.
namespace cd_iar {
constexpr uint32_t COMMAND = 0x01;      // with every command the interpreter handles
constexpr uint32_t DISC_CHANGE = 0x20;  // with a unit attention
}  // namespace cd_iar

class CD {
public:
    // Host registers. Several threads change them: every update is one atomic
    // operation (the bus clears hi_reg bits, the interpreter and the time base set them).
    std::atomic<uint16_t> hi_reg{0};  // 0x08: the cd_hirq flags
    std::atomic<uint16_t> cr1{0}, cr2{0}, cr3{0}, cr4{0};  // 0x18-0x24
    uint16_t VSR = 0;  // shown by the status dump

    // Drive address: host adapter, target, LUN; 0xFF = not chosen.
    std::atomic<uint8_t> cCD_HA{0}, cCD_ID{0}, cCD_LUN{0};

    void init();
    void release();

    // Bus handlers for 16-bit accesses of the SH-2s at 0x25890000-0x2589FFFF.
    uint16_t read2(uint32_t addr, uint16_t CPU_VSR);
    void write2(uint32_t addr, uint16_t data, uint16_t VSR);

    // The time base's CD step: the interpreter while CMOK is clear, otherwise the
    // periodic status report (poll, CR1 bit 13, SCDQ, line STATUS_REPORT).
    void command_exec(uint16_t rti_vsr);
    void cd_step(uint16_t rti_vsr);

    // Monitor: "&" status dump.
    void status();

    // Drive access. The poll runs on the time base's thread; the rest are the
    // monitor's "as" (search), "at" (TOC), "ar" (sector read) and "$" (test read).
    void aspi_get_cd_stat();
    void aspi_device_serch();
    void aspi_toc_view();
    void aspi_sector_read(uint32_t addr);
    void aspi_test();

private:
    std::atomic<uint16_t> hi_mask{0};    // 0x0C: stored and read back
    std::atomic<uint32_t> trns_addr{0};  // data port cursor in the transfer page
    std::atomic<uint16_t> tmp_s1{0};     // last word of the data port

    uint32_t (*GetSupportInfo)() = nullptr;
    uint32_t (*SendCommand)(void*) = nullptr;
    SRB_GetSetTimeouts srbgsto{};
    ASPI_LIBRARY* hWinASPI32 = nullptr;
    uint8_t* ASPIBUF = nullptr;
    std::atomic<uint32_t> lASPIStatus{0};
    uint8_t cHaCount = 0;
    uint8_t cASPIStatus = 0;

    void set_cr234(uint16_t c2, uint16_t c3, uint16_t c4);  // CR2-CR4, in this order
    void aspi_set_timeout();
    // Sends one SCSI request to the drive address (or the given one) and waits for it.
    // Returns its status, or 0 when no request could be sent.
    uint8_t aspi_exec(SRB_ExecSCSICmd& srb, unsigned sleep_ms);
    void aspi_wait(uint8_t* status, unsigned sleep_ms);
};

extern CD cd;
