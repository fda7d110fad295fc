// Shell commands for memory and pages, files and output redirection, quitting, the
// display layer switches, the CD drive and the arcade ports.
#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <vector>

#include "bus/memory.h"
#include "bus/switch_word.h"
#include "cd/cd.h"
#include "frame/frame.h"
#include "frame/rti.h"
#include "host/console.h"
#include "host/fd_write.h"
#include "host/files.h"
#include "monitor/monitor.h"
#include "monitor/monitor_scan.h"
#include "monitor/monitor_text.h"
#include "smpc/vexs.h"
#include "vdp2/vdp2.h"

void MONITOR::c_help() { con.write(kMonitorHelp, sizeof kMonitorHelp - 1); }

// ---- pages --------------------------------------------------------------------------

void MONITOR::c_m() {
    unsigned v;
    switch (second()) {
    case 'a': {  // ma X: a new 64 KB page at index X
        if (monitor_scan(arg(2), "%x", &v) != 1) return needs("ma 4X");
        TS1 = uint16_t(v);
        const uint32_t base = uint32_t(TS1) << 16;
        if (mem.page(base)) {  // the page and its data stay as they are
            con.print("already memory allocate\n");
            return;
        }
        if (mem.mnew(TS1) == 0) {
            con.print("out of memory ...\n");
            return;
        }
        if (!mem.page(base))
            con.print("%04X: no page of its own can be allocated here (8000, A000-BFFF)\n", unsigned(TS1));
        return;
    }
    case 'f': {  // mf X: free page X (the fixed RAM and video blocks are refused)
        if (monitor_scan(arg(2), "%x", &v) != 1) return needs("mf 4X");
        TS1 = uint16_t(v);
        if (!mem.page(uint32_t(TS1) << 16)) {
            con.print("%04X is not allocated\n", unsigned(TS1));
            return;
        }
        // A mirror is freed through the page that holds its data; the CD transfer page
        // stands at an index whose home page may be absent.
        const uint16_t home = mem.shadow_oa(TS1);
        if (!mem.page(uint32_t(home) << 16)) {
            con.print("%04X: its home page %04X is not allocated, nothing freed\n", unsigned(TS1), unsigned(home));
            return;
        }
        mem.mdelete(TS1);
        return;
    }
    case 'l':
        mem.mat_list();
        return;
    default:
        unknown();
    }
}

// ---- enter --------------------------------------------------------------------------

// Shows the old value of width bytes at addr and writes value there; a short or a long
// must be aligned.
void MONITOR::enter(uint32_t addr, uint32_t value, int width) {
    if (addr & uint32_t(width - 1)) {
        con.print(width == 2 ? "not short alignment\n" : "not long alignment\n");
        return;
    }
    const uint32_t old = width == 1   ? mem.read1(CCN, addr)
                         : width == 2 ? mem.read2ba(CCN, addr)
                                      : mem.read4ba(CCN, addr);
    con.print("%08" PRIX32 " %0*" PRIX32 " -> %0*" PRIX32 "\n", addr, 2 * width, old, 2 * width, value);
    if (width == 1)
        mem.write1(CCN, addr, uint8_t(value));
    else if (width == 2)
        mem.write2ba(CCN, addr, uint16_t(value));
    else
        mem.write4ba(CCN, addr, value);
}

void MONITOR::c_e() {
    unsigned a, v;
    switch (second()) {
    case 'c':  // ec A V: byte
        if (monitor_scan(arg(2), "%8x %2x", &a, &v) != 2) return needs("ec 8X 2X");
        TL1 = a;
        TC1 = uint8_t(v);
        return enter(TL1, TC1, 1);
    case 's':  // es A V: short
        if (monitor_scan(arg(2), "%8x %4x", &a, &v) != 2) return needs("es 8X 4X");
        TL2 = a;
        TS1 = uint16_t(v);
        return enter(TL2, TS1, 2);
    case 'l':  // el A V: long
        if (monitor_scan(arg(2), "%8x %8x", &a, &v) != 2) return needs("el 8X 8X");
        TL1 = a;
        TL2 = v;
        return enter(TL1, TL2, 4);
    default:
        unknown();
    }
}

// ---- dump: 256 bytes; each CPU number keeps its own next address ----------------------

void MONITOR::c_d() {
    unsigned a;
    uint32_t& next = MDC[CCN - 1];
    if (monitor_scan(arg(1), "%8x", &a) == 1) {
        TDC = a;
        next = TDC + 0x100;
    } else {
        TDC = next;
        next += 0x100;
    }
    mem.dump(TDC, CCN);
}

// ---- files ----------------------------------------------------------------------------

void MONITOR::c_w() {
    switch (second()) {
    case 'd': return wd();
    case 'r': return wr();
    case 'e': return we();
    default: unknown();
    }
}

// wd A E name: the bytes from A up to E, straight from the pages; a page that is not
// mapped gives 0xFF for each of its bytes, so every byte stands at its offset.
void MONITOR::wd() {
    unsigned a, e;
    char name[sizeof fname];
    if (monitor_scan(arg(2), "%x %x %256s", &a, &e, name) != 3) return needs("wd 8X 8X str");
    TL1 = a;
    TL2 = e;
    std::memcpy(fname, name, sizeof fname);
    if (hREDIRECT >= 0) {  // never truncate the file the console is writing to
        struct stat out, target;
        if (::fstat(hREDIRECT, &out) == 0 && ::stat(fname, &target) == 0 && out.st_dev == target.st_dev &&
            out.st_ino == target.st_ino) {
            con.print("%s is the redirect file: not written\n", fname);
            return;
        }
    }
    const FileOpen f = file_open_write(fname, /*truncate=*/true);
    if (!f) {
        if (!f.refused) con.print("may be invalid filename\n");  // a refusal has had its line
        return;
    }
    hDUMP = f.fd;
    static const std::vector<uint8_t> ones(0x10000, 0xFF);

    uint64_t written = 0;
    const uint64_t total = TL2 > TL1 ? uint64_t(TL2) - TL1 : 0;
    bool ok = true;
    for (uint64_t at = TL1; at < TL2;) {
        TL3 = uint32_t(at);
        const uint32_t length = uint32_t(std::min<uint64_t>(TL2 - at, 0x10000 - (at & 0xFFFF)));
        const uint32_t n = mem.page(TL3) ? mem.moutput(hDUMP, TL3, length) : uint32_t(fd_write_all(hDUMP, ones.data(), length));
        written += n;
        if (n != length) {
            ok = false;
            break;
        }
        at = (at & ~uint64_t(0xFFFF)) + 0x10000;  // ends at the top of the address space
    }
    if (::close(hDUMP) != 0) ok = false;
    hDUMP = -1;
    if (!ok)
        con.print("short write to %s: %" PRIu64 " of %" PRIu64 " bytes\n", fname, written, total);
}

// wr name: every console line of every thread goes to the file until we; a second wr
// closes the first file.
void MONITOR::wr() {
    std::memset(fname, 0, sizeof fname);
    if (monitor_scan(arg(2), "%256s", fname) != 1) return needs("wr str");
    const FileOpen f = file_open_write(fname, /*truncate=*/true);
    if (!f) {
        if (!f.refused) con.print("may be invalid filename\n");  // a refusal has had its line
        return;
    }
    const int fd = f.fd;
    con.set_output(fd);
    if (hREDIRECT >= 0) ::close(hREDIRECT);
    hREDIRECT = fd;
}

void MONITOR::we() {
    con.set_output(-1);
    if (hREDIRECT >= 0) ::close(hREDIRECT);
    hREDIRECT = -1;
}

// q: asks for the teardown and leaves the loop; the teardown joins this thread.
void MONITOR::c_q() {
    quit_seen = true;
    frame_request_teardown();
}

// ---- display switches --------------------------------------------------------------------

void MONITOR::c_v() {
    const char c2 = second();
    if (c2 >= '2' && c2 <= '7')
        vdp2.VSR.fetch_xor(VDP2::layer_switch(c2 - '2'));  // layer 2 NBG0 ... 7 RBG1
    else if (c2 == 'b')
        vdp2.VSR.fetch_xor(VDP2::SPRITE_SWITCH);
    else
        vdp2.disp_status();
    rti.VSR.fetch_or(vsr::FRAME_READY);  // the next frame shows the change
}

// ---- CD drive ----------------------------------------------------------------------------

void MONITOR::c_a() {
    unsigned h, i, l;
    switch (second()) {
    case 's': {  // as H I L: the drive address; with fewer numbers: search the buses
        if (monitor_scan(arg(2), "%x %x %x", &h, &i, &l) != 3) {
            cd.aspi_device_serch();
            return;
        }
        TC1 = uint8_t(h);
        TC2 = uint8_t(i);
        TC3 = uint8_t(l);
        cd.cCD_HA = TC1;
        cd.cCD_ID = TC2;
        cd.cCD_LUN = TC3;
        return;
    }
    case 't':
        cd.aspi_toc_view();
        return;
    case 'r':
        if (monitor_scan(arg(2), "%8x", &h) != 1) return needs("ar 8X");
        TL1 = h;
        cd.aspi_sector_read(TL1);
        return;
    case 'c':  // kept for the drive layer; does nothing yet
        if (monitor_scan(arg(2), "%x %x", &h, &i) == 2) {
            TL1 = h;
            TS1 = uint16_t(i);
        }
        return;
    case 'f':
        return;
    default:
        unknown();
    }
}

// ---- arcade ports and CD block -------------------------------------------------------------

void MONITOR::c_hash() {
    unsigned v;
    if (monitor_scan(arg(1), "%2x", &v) != 1) return needs("# 2X");
    vexs.test = uint8_t(v);
}

void MONITOR::c_dollar() { cd.aspi_test(); }
void MONITOR::c_percent() { vexs.stat(); }
void MONITOR::c_amp() { cd.status(); }
