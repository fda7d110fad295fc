/*
 * Models the SMPC as a byte register file reached at odd addresses, each stored at half its
 * address. A write to the command register runs command, which changes the shared VCF flag word in
 * one atomic update. It can also start or stop the slave SH-2 and the 68000, or raise reset or
 * NMI. Interrupt-back only records its request in VSR; set_smpc_status later fills the output
 * registers with status, clock and SMPC memory. init reads the area code, SMPC memory and clock
 * flag from the profile, and free writes them back.
 */
#include "smpc/smpc.h"

#include <cstdio>

#include "bus/switch_word.h"
#include "host/clock.h"
#include "host/console.h"
#include "host/profile.h"
#include "host/shared_word.h"
#include "m68k/mc68k.h"
#include "sh2/sh.h"

SMPC smpc;

namespace {

// Two decimal digits as nibbles: 59 becomes 0x59; x must be below 100.
uint8_t bcd(unsigned x) { return static_cast<uint8_t>((x / 10) * 16 + x % 10); }

// A console line by its byte: a command code, a register address.
struct ByteLine {
    uint8_t key;
    const char* line;
};

template <size_t N>
const char* line_of(const ByteLine (&table)[N], uint32_t key) {
    for (const ByteLine& l : table)
        if (l.key == key) return l.line;
    return nullptr;
}

// The line of each handled command that takes no argument.
constexpr ByteLine command_lines[] = {
    {0x00, "0x00 - Master SH2 ON\n"},      {0x01, "0x01 - Master SH2 OFF\n"},
    {0x02, "0x02 - Slave SH2 ON\n"},       {0x03, "0x03 - Slave SH2 OFF\n"},
    {0x07, "0x07 - Sound OFF\n"},          {0x08, "0x08 - CD ON\n"},
    {0x09, "0x09 - CD OFF\n"},             {0x0D, "0x0d - System Reset\n"},
    {0x0E, "0x0e - Clock change 25MHz\n"}, {0x0F, "0x0f - Clock change 28MHz\n"},
    {0x16, "0x16 - date/time set\n"},      {0x17, "0x17 - SMPC memory set\n"},
    {0x18, "0x18 - NMI request\n"},        {0x19, "0x19 - Hot reset enable\n"},
    {0x1A, "0x1a - Hot reset disable\n"},
};

// The named registers whose write stores the byte and prints its line with the byte.
constexpr ByteLine write_lines[] = {
    {0x63, "\tSMPC_STATUS_FLUG < %02X\n"}, {0x79, "\tSMPC_DDRA < %02X\n"},
    {0x7B, "\tSMPC_DDRB < %02X\n"},        {0x7D, "\tSMPC_IOSEL < %02X\n"},
    {0x7F, "\tSMPC_EXLE < %02X\n"},
};

// Sets and clears bits of the system flags in one change of the word.
void vcf_change(uint32_t set, uint32_t clear) {
    // Clear is applied after set, so a bit named in both ends cleared.
    word::update(smpc.VCF, [=](uint32_t v) { return (v | set) & ~clear; });
}

}  // namespace

void SMPC::init() {
    for (auto& m : mem) m.store(0);
    VSR.store(0);
    VCF.store(VCF_MASTER_ON | VCF_SOUND_OFF | VCF_SYSTEM_RESET | VCF_NMI | VCF_CD_OFF);
    // A missing key gives 1 here and 0 for each SMEM byte.
    area_code = static_cast<uint8_t>(profile_get_int("system", "area_code", 1, szInifilePath));
    static const char* const smem_keys[4] = {"smem1", "smem2", "smem3", "smem4"};
    for (int i = 0; i < 4; ++i)
        SMEM[i].store(static_cast<uint8_t>(profile_get_int("system", smem_keys[i], 0, szInifilePath)));
    if (profile_get_int("system", "set_timer", 0, szInifilePath) != 0) VCF.fetch_or(VCF_CLOCK_SET);
    // test is what every read of a port data register returns.
    test = 0xFF;
}

void SMPC::free() {
    static const char* const smem_keys[4] = {"smem1", "smem2", "smem3", "smem4"};
    bool ok = true;
    char text[16];
    for (int i = 0; i < 4; ++i) {
        std::snprintf(text, sizeof text, "%2d", SMEM[i].load());
        ok &= profile_write_string("system", smem_keys[i], text, szInifilePath);
    }
    ok &= profile_write_string("system", "set_timer", (VCF.load() & VCF_CLOCK_SET) ? "1" : "0", szInifilePath);
    // Every key is tried even after a failure, and one caution covers them all.
    if (!ok) con.print("<Caution> SMPC keys not written to %s\n", szInifilePath.c_str());
}

uint8_t SMPC::read1(int, uint32_t addr, uint16_t vsr) {
    // Only the address's low byte counts; odd addresses are stored at half of it, so 0x21 reads
    // mem[0x10].
    uint32_t a = addr & 0xFF;
    switch (a) {
    case 0x61:
        return mem[SR].load();
    case 0x63: {
        uint8_t v = mem[STATUS_FLAG].load();
        if (vsr & vsr::DEVICE_TRACE) con.print("\tSMPC_STATUS_FLUG > %02X\n", v);
        return v;
    }
    case 0x75:
        // A port read overwrites its data register with test, so a value written there is never
        // read back.
        mem[PDR1].store(test);
        return test;
    case 0x77:
        mem[PDR2].store(test);
        return test;
    default:
        break;
    }
    uint8_t v = mem[a >> 1].load();
    // Addresses 0x21 through 0x5F read without a trace line. Any other address not handled above
    // traces as unknown.
    if (a < 0x21 || a > 0x5F) {
        if (vsr & vsr::DEVICE_TRACE) con.print("\tSMPC_unknown(%02X) > %02X\n", static_cast<unsigned>(a), v);
    }
    return v;
}

void SMPC::write1(int, uint32_t addr, uint8_t d, uint16_t vsr) {
    const bool trace = vsr & vsr::DEVICE_TRACE;
    uint32_t a = addr & 0xFF;
    switch (a) {
    case 0x01:
        mem[IREG].store(d);
        // 0x40 in the first input register is a break; any other byte is a continue.
        if (d == 0x40) {
            VSR.fetch_and(~IB_REQUEST);  // break: idle, nothing wanted
        } else {
            // Continue: only a report waiting for it moves on.
            word::update(VSR, [](uint32_t v) {
                // A continue with no report waiting leaves VSR unchanged and is lost.
                return (v & IB_STATE) == IB_WAITING ? (v & ~IB_STATE) | IB_CONTINUED : v;
            });
        }
        return;
    case 0x1F:
        mem[COMREG].store(d);
        command(d, vsr);
        return;
    case 0x75:
        // Port writes are kept only while the direction register holds exactly 1.
        if (mem[DDRA].load() == 1) mem[PDR1].store(d);
        return;
    case 0x77:
        if (mem[DDRB].load() == 1) mem[PDR2].store(d);
        return;
    default:
        break;
    }
    if (const char* line = line_of(write_lines, a)) {
        const bool direction = (a >> 1) == DDRA || (a >> 1) == DDRB;  // only bit 0 is kept
        // A direction write of 0xFF stores 1 and so enables the port writes above.
        mem[a >> 1].store(direction ? d & 1 : d);
        if (trace) con.print(line, d);
        return;
    }
    mem[a >> 1].store(d);
    if (a == 0x00 || (a >= 0x02 && a <= 0x0D)) return;  // input registers: no continue or break
    if (trace) con.print("\tSMPC_unknown(%02X) < %02X\n", static_cast<unsigned>(a), d);
}

void SMPC::command(uint8_t code, uint16_t vsr) {
    const bool trace = vsr & vsr::DEVICE_TRACE;
    // Interrupt-back fills nothing now. It asks for status when IREG0 is nonzero and for pads when
    // bit 3 of IREG1 is set, so 01,08,xx asks for both.
    if (code == 0x10) {  // interrupt-back
        uint8_t i0 = mem[IREG + 0].load(), i1 = mem[IREG + 1].load(), i2 = mem[IREG + 2].load();
        if (trace) {
            con.print("0x10 - Intrupt Back ");
            con.print("(%02X,%02X,%02X)\n", i0, i1, i2);
        }
        uint32_t wanted = (i0 ? IB_STATUS : 0) | ((i1 & 0x08) ? IB_PAD : 0);
        // Old request bits are cleared and the new ones plus IB_ISSUED are set, all in one change.
        word::update(VSR, [=](uint32_t v) { return (v & ~IB_REQUEST) | IB_ISSUED | wanted; });
        return;
    }
    const char* line = line_of(command_lines, code);
    // 0x06 has no table line and traces the master's PC instead. An unknown code returns before
    // touching OREG+31 and the status flag.
    if (code == 0x06) {
        if (trace) con.print("0x06 - Sound ON PC=%08X\n", static_cast<uint32_t>(word::load(sh2a.PC)));
    } else if (!line) {
        if (trace) con.print("0x%02X - Unknown\n", code);
        return;
    } else if (trace) {
        con.print("%s", line);
    }
    // Each accepted code is echoed at OREG+31 with the status flag cleared.
    mem[OREG + 31].store(code);
    mem[STATUS_FLAG].store(0);
    switch (code) {
    case 0x00: vcf_change(VCF_MASTER_ON, 0); break;
    case 0x01: vcf_change(0, VCF_MASTER_ON); break;  // the master keeps running
    case 0x02:
        vcf_change(VCF_SLAVE_ON, 0);
        sh2b.i_por();  // taken by the slave's own thread before its next instruction
        sh2b.run_switch.start(SH::TTC_FREE);
        sh2b.control_changed();  // a stopped slave wakes at once
        break;
    case 0x03:
        vcf_change(0, VCF_SLAVE_ON);
        sh2b.run_switch.stop();
        sh2b.control_changed();  // a running slave stops before its next instruction
        break;
    case 0x06:
        vcf_change(VCF_SOUND_ON, VCF_SOUND_OFF);
        m68k.i_rst();  // taken by the 68000's own thread; the run switch is set here
        m68k.run_switch.start(MC68K::TTC_FREE);
        m68k.control_changed();  // a running loop takes the new budget at once
        break;
    case 0x07:
        vcf_change(VCF_SOUND_OFF, VCF_SOUND_ON);
        m68k.run_switch.stop();
        m68k.control_changed();
        break;
    case 0x08: vcf_change(VCF_CD_ON, VCF_CD_OFF); break;
    case 0x09: vcf_change(VCF_CD_OFF, VCF_CD_ON); break;
    case 0x0D:
        vcf_change(VCF_SYSTEM_RESET, 0);
        sh2a.raise_isr1(isr1::POWER_ON_RESET);
        break;
    case 0x0E:
        // Both clock changes raise NMI on the master; 0x0E clears the 28 MHz flag and 0x0F sets
        // it.
        vcf_change(0, VCF_CLOCK_28MHZ);
        sh2a.raise_isr1(isr1::NMI);
        break;
    case 0x0F:
        vcf_change(VCF_CLOCK_28MHZ, 0);
        sh2a.raise_isr1(isr1::NMI);
        break;
    case 0x16: vcf_change(VCF_CLOCK_SET, 0); break;  // the host clock is not changed
    case 0x17:
        // IREG0-3 become the SMPC memory that free writes to the profile.
        for (int i = 0; i < 4; ++i) SMEM[i].store(mem[IREG + i].load());
        break;
    case 0x18:
        sh2a.raise_isr1(isr1::NMI);
        sh2b.raise_isr1(isr1::NMI);
        vcf_change(VCF_NMI, 0);
        break;
    case 0x19: vcf_change(VCF_HOT_RESET, 0); break;
    case 0x1A: vcf_change(0, VCF_HOT_RESET); break;
    default: break;
    }
}

void SMPC::set_smpc_status(uint8_t remain) {
    uint32_t vcf = VCF.load();
    // A nonzero remain gives 0x60 and zero gives 0x40, each with the reset-button flag.
    mem[SR].store(static_cast<uint8_t>((remain ? 0x60 : 0x40) | (vcf & VCF_RESET_BUTTON)));
    HostTime t = clock_local_time();
    // The year takes two BCD bytes: 1998 gives (1 % 10)*16 + 9 = 0x19, then bcd(98) = 0x98. Day of
    // week and month share a byte, so the month is stored binary in the low nibble.
    const uint8_t out[16] = {
        static_cast<uint8_t>((vcf >> 8) & 0xC0),
        static_cast<uint8_t>(((t.year / 1000) % 10) * 16 + (t.year / 100) % 10),
        bcd(t.year % 100),
        static_cast<uint8_t>(t.day_of_week * 16 + t.month),
        bcd(t.day),
        bcd(t.hour),
        bcd(t.minute),
        bcd(t.second),
        0,
        area_code,
        static_cast<uint8_t>(((vcf >> 16) & 0x7F) | 0x34),
        static_cast<uint8_t>((vcf >> 24) & 0xBF),
        SMEM[0].load(), SMEM[1].load(), SMEM[2].load(), SMEM[3].load(),
    };
    for (int i = 0; i < 16; ++i) mem[OREG + i].store(out[i]);
    // 0x10 at OREG+31 is the interrupt-back code, just as command echoes each code there.
    mem[OREG + 31].store(0x10);
}
