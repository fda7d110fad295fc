// The shell: the monitor thread's loop, the line scan and the dispatch by command
// letter.
#include <cctype>
#include <cstring>
#include <unistd.h>

#include "frame/frame.h"
#include "host/console.h"
#include "host/threads.h"
#include "monitor/monitor.h"
#include "monitor/monitor_text.h"

MONITOR mon;

void MONITOR::init() {
    if (hREDIRECT >= 0) {  // a fresh monitor writes to the terminal again
        con.set_output(-1);
        ::close(hREDIRECT);
    }
    if (hDUMP >= 0) ::close(hDUMP);
    std::memset(com_line, 0, sizeof com_line);
    std::memset(fname, 0, sizeof fname);
    clpp = 0;
    hDUMP = hREDIRECT = -1;
    TC1 = TC2 = TC3 = 0;
    TS1 = 0;
    TL1 = TL2 = TL3 = 0;
    TP1 = nullptr;
    for (auto& m : MDC) m = 0;
    CCN = 1;
    TDC = 0;
    quit_seen = false;
}

void MONITOR::prompt() {
    con.print("%s", kPrompt[(CCN >= 1 && CCN <= 6 ? CCN : 1) - 1]);
    con.flush();  // the prompt has no line end
}

void MONITOR::shell() {
    std::string line;
    while (!stop_requested(ROLE_MON)) {
        prompt();
        if (!con.read_line(line)) {
            // The end of standard input quits; a cancelled read is the teardown itself.
            if (!stop_requested(ROLE_MON)) frame_request_teardown();
            return;
        }
        if (!execute(line)) return;
        if (thread_pause(ROLE_MON, 200)) return;
    }
}

// The first character that names a command runs it; one command per line. The scan
// ends at white space or at the end of the text.
bool MONITOR::execute(const std::string& line) {
    std::memset(com_line, 0, sizeof com_line);
    quit_seen = false;
    if (line.size() > sizeof com_line - 1) {
        con.print("line too long: %zu characters, at most %zu\n", line.size(), sizeof com_line - 1);
        return true;
    }
    std::memcpy(com_line, line.data(), line.size());
    const Command* table = dispatch_table();
    for (clpp = 0; com_line[clpp] != 0 && !std::isspace(static_cast<unsigned char>(com_line[clpp])); ++clpp) {
        if (Command c = table[static_cast<unsigned char>(com_line[clpp])]) {
            (this->*c)();
            break;
        }
    }
    con.flush();
    return !quit_seen;
}

const MONITOR::Command* MONITOR::dispatch_table() {
    static const struct Table {
        Command at[256] = {};
        Table() {
            at[uint8_t('?')] = &MONITOR::c_help;    // help text
            at[uint8_t('!')] = &MONITOR::c_bang;    // switch table
            at[uint8_t('#')] = &MONITOR::c_hash;    // arcade-port test value
            at[uint8_t('$')] = &MONITOR::c_dollar;  // CD drive test read
            at[uint8_t('%')] = &MONITOR::c_percent; // arcade-port status
            at[uint8_t('&')] = &MONITOR::c_amp;     // CD block status
            at[uint8_t('a')] = &MONITOR::c_a;       // as at ar ac af: CD drive
            at[uint8_t('b')] = &MONITOR::c_b;       // bs bc bl: breakpoints
            at[uint8_t('c')] = &MONITOR::c_c;       // c1-c6: select CPU
            at[uint8_t('d')] = &MONITOR::c_d;       // memory dump
            at[uint8_t('e')] = &MONITOR::c_e;       // ec es el: enter memory
            at[uint8_t('g')] = &MONITOR::c_g;       // go
            at[uint8_t('i')] = &MONITOR::c_i;       // interrupt or exception
            at[uint8_t('m')] = &MONITOR::c_m;       // ma mf ml: pages
            at[uint8_t('p')] = &MONITOR::c_p;       // p1-p6: run switch
            at[uint8_t('q')] = &MONITOR::c_q;       // quit
            at[uint8_t('r')] = &MONITOR::c_r;       // registers
            at[uint8_t('t')] = &MONITOR::c_t;       // trace
            at[uint8_t('u')] = &MONITOR::c_u;       // disassemble
            at[uint8_t('v')] = &MONITOR::c_v;       // layer switches, VDP2 status
            at[uint8_t('w')] = &MONITOR::c_w;       // wd wr we: files
            at[uint8_t('x')] = &MONITOR::c_x;       // switch toggles
        }
    } table;
    return table.at;
}

void MONITOR::needs(const char* usage) { con.print("usage: %s (nothing done)\n", usage); }

void MONITOR::unknown() {
    const char c2 = second();
    if (c2 != 0 && !std::isspace(static_cast<unsigned char>(c2)))
        con.print("unknown command %c%c (? lists the commands)\n", com_line[clpp], c2);
    else
        con.print("unknown command %c (? lists the commands)\n", com_line[clpp]);
}
