// The system manager: its register file, its commands, the interrupt-back status
// and pad reports, the system flags, the area code and the SMPC memory.
//
// The SH-2s reach the registers byte by byte; the register at byte address a is entry
// a >> 1 of `mem`. The interrupt-back results are delivered later by the time base
// (set_smpc_status, keyboard_to_pad), which shares `VSR`, the status flag and the
// output registers with the SH-2 threads: every change of them is one whole-word
// atomic operation.
#pragma once
#include "host/keys.h"  // di_init, di_free
#include <atomic>
#include <cstdint>

class SMPC {
public:
    uint8_t area_code = 1;              // area code of the status report (ini)
    std::atomic<uint8_t> SMEM[4] = {};  // SMPC memory (ini; command 0x17; status report)
    std::atomic<uint8_t> mem[128] = {}; // register image
    std::atomic<uint32_t> VCF{0};       // system flags (VCF_*)
    std::atomic<uint32_t> VSR{0};       // interrupt-back state (IB_*)
    uint8_t test = 0xFF;                // what the port data registers read as

    // VCF: the system flags, shown by the status report and the status register.
    static constexpr uint32_t VCF_MASTER_ON = 1u << 0;
    static constexpr uint32_t VCF_SLAVE_ON = 1u << 1;
    static constexpr uint32_t VCF_SOUND_ON = 1u << 2;
    static constexpr uint32_t VCF_CD_ON = 1u << 3;
    static constexpr uint32_t VCF_RESET_BUTTON = 1u << 4;  // the menu's reset button was pressed
    static constexpr uint32_t VCF_HOT_RESET = 1u << 14;    // hot reset enabled
    static constexpr uint32_t VCF_CLOCK_SET = 1u << 15;    // kept in the ini file
    static constexpr uint32_t VCF_SOUND_OFF = 1u << 16;
    static constexpr uint32_t VCF_SYSTEM_RESET = 1u << 17;
    static constexpr uint32_t VCF_NMI = 1u << 19;
    static constexpr uint32_t VCF_CLOCK_28MHZ = 1u << 22;
    static constexpr uint32_t VCF_CD_OFF = 1u << 30;

    // VSR: the interrupt-back exchange between the SH-2 and the time base, which
    // delivers the wanted reports at the end of an SMPC period.
    static constexpr uint32_t IB_STATE = 0xF;  // bits 0-3
    static constexpr uint32_t IB_IDLE = 0;
    static constexpr uint32_t IB_ISSUED = 1;      // command 0x10 written
    static constexpr uint32_t IB_WAITING = 2;     // status delivered, the pad report waits for the continue
    static constexpr uint32_t IB_CONTINUED = 3;   // continue written
    static constexpr uint32_t IB_STATUS = 1u << 28;  // status report wanted
    static constexpr uint32_t IB_PAD = 1u << 29;     // pad report wanted
    static constexpr uint32_t IB_WANTED = 0xF0000000;  // the reports wanted, as the time base reads them
    static constexpr uint32_t IB_REQUEST = IB_WANTED | IB_STATE;

    // Entries of `mem`.
    static constexpr int IREG = 0;          // input registers 0-6
    static constexpr int COMREG = 15;       // command register
    static constexpr int OREG = 16;         // output registers 0-31
    static constexpr int SR = 48;           // status register
    static constexpr int STATUS_FLAG = 49;  // status flag
    static constexpr int PDR1 = 58, PDR2 = 59, DDRA = 60, DDRB = 61, IOSEL = 62, EXLE = 63;

    void init();
    void free();
    uint8_t read1(int cn, uint32_t addr, uint16_t vsr);
    void write1(int cn, uint32_t addr, uint8_t data, uint16_t vsr);
    // Status report; remain is non-zero when a pad report follows.
    void set_smpc_status(uint8_t remain);
    // Pad report from the keyboard (device slot 0), and from the first joystick (slot 2).
    void keyboard_to_pad();
    void pad_to_pad();

private:
    void command(uint8_t code, uint16_t vsr);
    void pad_header();
    void pad_bytes(bool ok, uint8_t pad1, uint8_t pad2);
};

extern SMPC smpc;
