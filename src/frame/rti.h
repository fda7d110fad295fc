// The time base: the machine's only clock.
//
// Emulated time is the master SH-2's instruction count. Each pass reads that count
// once and fires every timed event whose deadline has passed: the refresh counters
// and free-running timers of both SH-2s, the sound chip's three timers, the SMPC's
// interrupt-back delivery, the CD block's period and the video timing (frame ready
// flag, VDP2 status bit, SCU sources 0-4). Every interval is a count of master
// instructions.
#pragma once
#include <atomic>
#include <cstdint>

class SH;

class RTI {
public:
    // Derived counts (init).
    int64_t c_Vmax = 0;    // frame length
    int64_t c_Vsync = 0;   // vertical sync part of a frame; also the SMPC period
    int64_t c_Vdisp = 0;   // display part of a frame
    int64_t c_Hmax = 0;    // line interval (no horizontal timing is derived: 0)
    int64_t c_Hsync = 0;   // horizontal sync interval (0)
    int64_t c_Hdisp = 0;   // unused
    int64_t c_dot = 0;     // master instructions per dot (ini)
    int64_t c_cd = 0;      // CD period
    uint32_t r_Vsync = 0;  // vertical sync length in per mille of the display part (ini)

    // Switch word (bus/switch_word.h): vsr::DEVICE_TRACE the CD command log,
    // vsr::CPU_ACTIVE the time base runs, vsr::FRAME_READY a frame waits to be drawn.
    std::atomic<uint16_t> VSR{0};

    // Loop state: the deadlines of each block, the end of the current line while a
    // timer 1 delay runs, and the video state machine.
    int64_t t_bsca = 0, t_bscb = 0;          // refresh, master and slave
    int64_t t_frta = 0, t_frtb = 0;          // free-running timer, master and slave
    int64_t t_sta = 0, t_stb = 0, t_stc = 0; // sound timers A, B, C
    int64_t t_sib = 0;                       // SMPC
    int64_t t_cd = 0;                        // CD
    int64_t t_vsync = 0;                     // video
    int64_t t_hbin = 0;
    int64_t t_now = 0;
    uint16_t c_vstep = 0;                    // video state
    uint16_t c_ystep = 0;                    // line counter

    // Reads the ini keys, derives the counts, prints them and resets the loop state.
    void init();
    // Body of the time base thread: passes until its stop flag is raised.
    void interrupt_loop();
    // One pass at the master count `now`: nothing while CPU_ACTIVE of VSR is clear;
    // otherwise every block whose deadline has passed fires once. Returns true when
    // at least one block fired.
    bool pass(int64_t now);
    // One pass at the master's current count.
    bool pass();

private:
    void rti_bsc(SH& sh, int64_t& deadline);
    void rti_frt(SH& sh, int64_t& deadline);
    void rti_stim();
    void rti_smpc();
    void rti_cd();
    void rti_vsyn();
};

extern RTI rti;
