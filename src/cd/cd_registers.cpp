// CD block host registers, command interpreter and status dump.
#include <cinttypes>

#include "bus/memory.h"
#include "bus/switch_word.h"
#include "cd/cd.h"
#include "host/console.h"
#include "scu/scu.h"
#include "sh2/sh.h"

// The CD block instance that cd/cd.h declares extern; the member functions below serve the bus,
// the time base and the monitor.
CD cd;

namespace {

// Bus address of the transfer page where drive data lands; Get TOC copies its first word into CR2.
constexpr uint32_t TRANSFER_PAGE = 0xDFFF0000;

// What a carried-out command does after its drive poll.
enum class Action : uint8_t {
    logged,        // named but only logged
    // Every action except logged first runs the drive poll, so its case adds bits to the CR1-CR4
    // the poll left.
    get_status,
    hardware_info,
    get_toc,
    initialize,
    get_subcode,
    abort_file,
};

struct Command {
    // Matched against the whole CR1 word, so 0x0401 needs a row of its own beside 0x0400.
    uint16_t word;
    const char* piece;
    Action action;
    // Zero for logged rows: they leave CMOK clear, so the next CD period takes the same CR1 word
    // again, logging it and raising its line once more.
    uint16_t hirq;  // hi_reg flags the command sets
    // Each row includes the command line; a few add TOC or FILE_END.
    uint32_t isr3;  // lines it raises
};

using namespace cd_hirq;
constexpr uint32_t REQ = cd_line::COMMAND;

// The command set, by the whole CR1 word.
constexpr Command COMMANDS[] = {
    {0x0000, "CD(0x0000) Get Status ", Action::get_status, CMOK, REQ},
    {0x0100, "CD(0x0100) Get Hardware Info ", Action::hardware_info, CMOK, REQ},
    {0x0200, "CD(0x0200) Get TOC ", Action::get_toc, CMOK | DRDY, REQ | cd_line::TOC},
    {0x0300, "CD(0x0300) Get Session Info ", Action::logged, 0, REQ},
    {0x0400, "CD(0x0400) Initialize CD System ", Action::initialize, CMOK | ESEL, REQ | cd_line::FILE_END},
    {0x0401, "CD(0x0401) Initialize CD System ", Action::initialize, CMOK | ESEL, REQ | cd_line::FILE_END},
    {0x0500, "CD(0x0500) Open CD Tray ", Action::logged, 0, REQ},
    {0x0600, "CD(0x0600) End Data Transfer ", Action::logged, 0, REQ},
    {0x1000, "CD(0x1000) Play Disk ", Action::logged, 0, REQ},
    {0x1100, "CD(0x1100) Disk Seek ", Action::logged, 0, REQ},
    {0x1200, "CD(0x1200) CD Scan ", Action::logged, 0, REQ},
    {0x2000, "CD(0x2000) Get Current Subcode ", Action::get_subcode, CMOK | DRDY, REQ},
    {0x3000, "CD(0x3000) Set CD Device Connection ", Action::logged, 0, REQ},
    {0x3100, "CD(0x3100) Get CD Device Connection ", Action::logged, 0, REQ},
    {0x3200, "CD(0x3200) Get Last Buffer Destination ", Action::logged, 0, REQ},
    {0x4000, "CD(0x4000) Set Filter Range ", Action::logged, 0, REQ},
    {0x4100, "CD(0x4100) Get Filter Range ", Action::logged, 0, REQ},
    {0x4200, "CD(0x4200) Set Filter Subheader Conditions ", Action::logged, 0, REQ},
    {0x4300, "CD(0x4300) Get Filter Subheader Conditions ", Action::logged, 0, REQ},
    {0x4400, "CD(0x4400) Set Filter Mode ", Action::logged, 0, REQ},
    {0x4500, "CD(0x4500) Get Filter Mode ", Action::logged, 0, REQ},
    {0x4600, "CD(0x4600) Set Filter Connection ", Action::logged, 0, REQ},
    {0x4700, "CD(0x4700) Get Filter Connection ", Action::logged, 0, REQ},
    {0x4800, "CD(0x4800) Reset Selector ", Action::logged, 0, REQ},
    {0x5000, "CD(0x5000) Get CD Block Size ", Action::logged, 0, REQ},
    {0x5100, "CD(0x5100) Get Buffer Size ", Action::logged, 0, REQ},
    {0x5200, "CD(0x5200) Calculate Actual Size ", Action::logged, 0, REQ},
    {0x5300, "CD(0x5300) Get Actual Block Size ", Action::logged, 0, REQ},
    {0x5400, "CD(0x5400) Get Sector Info ", Action::logged, 0, REQ},
    {0x5500, "CD(0x5500) Execute FAD Search ", Action::logged, 0, REQ},
    {0x5600, "CD(0x5600) Get FAD Search Results ", Action::logged, 0, REQ},
    {0x6000, "CD(0x6000) Set Sector Length ", Action::logged, 0, REQ},
    {0x6100, "CD(0x6100) Get Sector Data ", Action::logged, 0, REQ},
    {0x6200, "CD(0x6200) Delete Sector Data ", Action::logged, 0, REQ},
    {0x6300, "CD(0x6300) Get then Delete Sector Data ", Action::logged, 0, REQ},
    {0x6500, "CD(0x6500) Copy Sector Data ", Action::logged, 0, REQ},
    {0x6600, "CD(0x6600) Move Sector Data ", Action::logged, 0, REQ},
    {0x6700, "CD(0x6700) Get Copy Error ", Action::logged, 0, REQ},
    {0x7000, "CD(0x7000) Change Directory ", Action::logged, 0, REQ},
    {0x7100, "CD(0x7100) Read Directory ", Action::logged, 0, REQ},
    {0x7200, "CD(0x7200) Get File System Scope ", Action::logged, 0, REQ},
    {0x7300, "CD(0x7300) Get File Info RW ", Action::logged, 0, REQ},
    {0x7400, "CD(0x7400) Read File ", Action::logged, 0, REQ},
    {0x7500, "CD(0x7500) Abort File ", Action::abort_file, CMOK | EFLS, REQ | cd_line::FILE_END},
};

// Linear search over the table; the words are distinct, so the first match is the only one. Null
// for a word not listed.
const Command* find_command(uint16_t word) {
    for (const Command& c : COMMANDS)
        if (c.word == word) return &c;
    return nullptr;
}

}  // namespace

// ---- host registers ---------------------------------------------------------

uint16_t CD::read2(uint32_t addr, uint16_t CPU_VSR) {
    switch (addr & 0xFFFF) {
    case 0x0008: return hi_reg.load();
    case 0x000C: return hi_mask.load();
    case 0x0018: return cr1.load();
    case 0x001C: return cr2.load();
    case 0x0020: return cr3.load();
    case 0x0024: return cr4.load();
    case 0x8000: {
        // Data port: the transfer page, word by word (0xDFFF0000 + cursor). With the
        // trace on, the word is read once for the line and then once more for the port.
        uint32_t at = trns_addr.fetch_add(2);
        if (CPU_VSR & vsr::DEVICE_TRACE)
            con.print("\tCD\tDTR\t>%04X\n", unsigned(mem.read2ba(0, at - 0x20010000u)));
        uint16_t word = mem.read2ba(0, at - 0x20010000u);
        tmp_s1.store(word);
        return word;
    }
    default:
        if (CPU_VSR & vsr::DEVICE_TRACE) con.print("\tCD\taddr(%04X)\t>0xffff\n", unsigned(addr & 0xFFFF));
        return 0xFFFF;
    }
}

void CD::write2(uint32_t addr, uint16_t data, uint16_t VSR) {
    switch (addr & 0xFFFF) {
    case 0x0008:
        if (VSR & vsr::DEVICE_TRACE)
            con.print("\tCD\tHirq\t<%04X (mask=%04X)\n", unsigned(data), unsigned(hi_mask.load()));
        // With AND, a 0 bit clears and a 1 bit keeps: hi_reg 0x0403 written with 0xFFFE becomes
        // 0x0402, and with CMOK clear the next CD period runs the interpreter.
        hi_reg.fetch_and(data);  // a write can only clear flags
        return;
    case 0x000C:
        if (VSR & vsr::DEVICE_TRACE) con.print("\tCD\tHirq_mask\t<%04X\n", unsigned(data));
        // The mask is only stored and read back; command_exec and cd_step set flags and raise
        // lines without testing it.
        hi_mask.store(data);
        return;
    // The word written here is the command the interpreter matches at the next CD period in which
    // CMOK is clear.
    case 0x0018: cr1.store(data); return;
    case 0x001C: cr2.store(data); return;
    case 0x0020: cr3.store(data); return;
    case 0x0024: cr4.store(data); return;
    default:
        if (VSR & vsr::DEVICE_TRACE) con.print("\tCD|t%04X\t<0xffff\n", unsigned(addr & 0xFFFF));
        return;
    }
}

// ---- command interpreter ----------------------------------------------------

void CD::command_exec(uint16_t rti_vsr) {
    // Taken from the time base's switch word, not from a processor's.
    const bool log = rti_vsr & vsr::DEVICE_TRACE;  // the CD command log
    const uint16_t word = cr1.load();
    // While CR1 holds it, no flag is set, so every CD period returns here until the program writes
    // a command.
    if (word == 0x0043) return;  // the start value: no command yet

    if (const Command* c = find_command(word)) {
        if (log) con.print("%s", c->piece);
        // The poll writes CR2-CR4 and may rewrite CR1 before the case below: Get Status when the
        // drive reports no disc gets 0x07FF from the poll, then 0x87FF.
        if (c->action != Action::logged) aspi_get_cd_stat();
        switch (c->action) {
        case Action::logged: break;
        case Action::get_status:
        case Action::initialize:
        case Action::abort_file: cr1.fetch_or(0x8000); break;
        case Action::hardware_info:
            cr1.fetch_or(0x8000);
            // Keeps only the high byte: a poll result 0x02F3 becomes 0x82F3, then 0x8200.
            cr1.fetch_and(0xFF00);
            set_cr234(0x0002, 0x0000, 0x0400);
            break;
        case Action::get_toc:
            cr1.fetch_or(0x4000);
            set_cr234(mem.read2ba(0, TRANSFER_PAGE), 0x0000, 0x0000);  // as the poll left the page
            // The data port then reads the page from its first word.
            trns_addr.store(0);
            break;
        case Action::get_subcode:
            cr1.fetch_or(0x8000);
            set_cr234(0x0100, 0x0000, 0x0010);
            break;
        }
        if (c->hirq) hi_reg.fetch_or(c->hirq);
        // The SCU acknowledge bit is cleared before the line goes up, in both branches.
        scu.ABUS_IAR.fetch_and(~cd_iar::COMMAND);
        sh2a.raise_isr3(c->isr3);
    } else {
        if (log)
            con.print("CD_command(%04X,%04X,%04X,%04X) ", unsigned(word), unsigned(cr2.load()),
                      unsigned(cr3.load()), unsigned(cr4.load()));
        // An unlisted word is still answered, with 0xFF00 and zeros, and CMOK is set so the next
        // period reports status rather than reading CR1 again.
        cr1.store(0xFF00);
        set_cr234(0x0000, 0x0000, 0x0000);
        hi_reg.fetch_or(cd_hirq::CMOK);
        scu.ABUS_IAR.fetch_and(~cd_iar::COMMAND);
        sh2a.raise_isr3(cd_line::COMMAND);
    }
    // Closes the log line begun with the command name, showing the registers as answered and the
    // master SH-2's PC.
    if (log)
        con.print("> (%04X,%04X,%04X,%04X) PC=%08" PRIX32 "\n", unsigned(cr1.load()),
                  unsigned(cr2.load()), unsigned(cr3.load()), unsigned(cr4.load()),
                  uint32_t(sh2a.PC));
}

void CD::cd_step(uint16_t rti_vsr) {
    // CMOK set means the last command is answered; until the program clears it through hi_reg,
    // each period sends a status report instead of taking a new command.
    if (hi_reg.load() & cd_hirq::CMOK) {
        aspi_get_cd_stat();
        cr1.fetch_or(0x2000);
        hi_reg.fetch_or(cd_hirq::SCDQ);
        sh2a.raise_isr3(cd_line::STATUS_REPORT);
    } else {
        command_exec(rti_vsr);
    }
}

void CD::status() {
    con.print("<CD-Block Status>\n");
    // VSR is shown as stored; init sets it to 0 and nothing here changes it.
    con.print("HI_REG=%04X HI_MASK=%04X VSR=%04X\n", unsigned(hi_reg.load()), unsigned(hi_mask.load()),
              unsigned(VSR));
    con.print("CR=(%04X,%04X,%04X,%04X)\n", unsigned(cr1.load()), unsigned(cr2.load()),
              unsigned(cr3.load()), unsigned(cr4.load()));
}
