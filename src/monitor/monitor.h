// The debug monitor: a command shell on the terminal that dumps and edits emulated
// memory, manages pages, writes memory and console output to files, and selects,
// starts, steps, stops and inspects the processors.
//
// Each line read runs its first command letter; `execute` runs one line in-process
// (the shell loop and the tests use it), `shell` is the monitor thread's loop.
#pragma once
#include <cstdint>
#include <string>

class MONITOR {
public:
    char com_line[256] = {};  // the line being scanned (at most 255 characters)
    uint16_t clpp = 0;        // scan position in com_line
    char fname[257] = {};     // file name of wd and wr
    int hDUMP = -1;           // the file wd writes while it runs
    int hREDIRECT = -1;       // the redirect file of wr, -1 while output is the terminal
    // Argument fields: each command stores the numbers it scanned here.
    uint8_t TC1 = 0, TC2 = 0, TC3 = 0;
    uint16_t TS1 = 0;
    uint32_t TL1 = 0, TL2 = 0, TL3 = 0;
    const char* TP1 = nullptr;  // register name of r
    uint32_t MDC[6] = {};       // next address of d, per CPU number 1-6
    uint8_t CCN = 1;            // selected CPU number, 1-6
    uint32_t TDC = 0;           // start address of the current dump

    void init();
    // The monitor thread: prompt, read a line, run it, pause; ends on q, at the end of
    // standard input (which asks for the teardown like q) or when the thread is stopped.
    void shell();
    // Runs one command line. Returns false when the line was q (the shell then ends).
    bool execute(const std::string& line);

    void prompt();

private:
    using Command = void (MONITOR::*)();
    static const Command* dispatch_table();
    bool quit_seen = false;

    // Scanning helpers: the text of the line from clpp + off on.
    const char* arg(unsigned off) const { return com_line + clpp + off; }
    char second() const { return com_line[clpp + 1]; }
    void needs(const char* usage);
    void unknown();

    // Commands of the shell, memory and files.
    void c_help();
    void c_m();
    void c_e();
    void c_d();
    void c_w();
    void c_q();
    void c_v();
    void c_a();
    void c_hash();
    void c_dollar();
    void c_percent();
    void c_amp();
    void wd();
    void wr();
    void we();
    void enter(uint32_t addr, uint32_t value, int width);

    // Processor control.
    void c_c();
    void c_p();
    void c_g();
    void c_t();
    void c_b();
    void c_u();
    void c_r();
    void c_x();
    void c_bang();
    void c_i();
    void r_sh(class SH& sh);
    void r_68k();
    void r_dsp();
    bool r_value(const char* name);
    void i_sh(class SH& sh, uint8_t n);
    void i_68k(uint8_t n);
};

extern MONITOR mon;
