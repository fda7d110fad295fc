#include "frame/rti.h"

#include <thread>

#include "bus/switch_word.h"
#include "cd/cd.h"
#include "host/console.h"
#include "host/profile.h"
#include "host/shared_word.h"
#include "host/surfaces.h"
#include "host/threads.h"
#include "scsp/scsp.h"
#include "scu/scu.h"
#include "sh2/sh.h"
#include "smpc/smpc.h"
#include "vdp2/vdp2.h"

RTI rti;

namespace {

// Deadline sums wrap instead of overflowing: with sane ini values they never get near
// the end of the 64-bit range.
int64_t after(int64_t t, int64_t d) { return static_cast<int64_t>(static_cast<uint64_t>(t) + static_cast<uint64_t>(d)); }
int64_t after_u(int64_t t, uint64_t d) { return static_cast<int64_t>(static_cast<uint64_t>(t) + d); }

// c_dot x 368 x 256 x factor / 1000, the product wrapping in 64 bits, the quotient
// truncated toward zero.
int64_t frame_part(int64_t dot, uint64_t factor) {
    uint64_t p = static_cast<uint64_t>(dot) * 368u * 256u * factor;
    return static_cast<int64_t>(p) / 1000;
}

// Number of lines in a frame: the emulated screen height.
uint16_t screen_lines() { return word::load(SMX[0].size_y); }

// Sound chip timer registers, offsets into scsp.reg.
struct SoundTimer {
    uint16_t control, count, pending_lo, pending_hi, enable;
    uint8_t bit;
};
constexpr SoundTimer sound_timers[3] = {
    {0x418, 0x419, 0x421, 0x42D, 0x42B, 0x40},  // A
    {0x41A, 0x41B, 0x421, 0x42D, 0x42B, 0x80},  // B
    {0x41C, 0x41D, 0x420, 0x42C, 0x42A, 0x01},  // C
};

}  // namespace

void RTI::init() {
    r_Vsync = profile_get_int("rti", "rate_of_Vsync", 16, szInifilePath);
    c_dot = static_cast<int64_t>(static_cast<uint64_t>(profile_get_int("rti", "count_of_dot", 4, szInifilePath)));
    uint64_t vmax_factor = static_cast<uint32_t>(r_Vsync + 1000u);  // 32-bit sum, widened
    c_Vmax = frame_part(c_dot, vmax_factor);
    c_Vsync = frame_part(c_dot, r_Vsync);
    c_Vdisp = c_Vmax - c_Vsync;
    c_Hmax = c_Hsync = c_Hdisp = 0;
    c_cd = c_Vsync > 0x240000 ? 0x240000 : c_Vsync;

    con.print("count_of_Vmax =%016X\n", static_cast<uint32_t>(c_Vmax));
    con.print("count_of_Vsync=%016X\n", static_cast<uint32_t>(c_Vsync));
    con.print("count_of_dot  =%016X\n", static_cast<uint32_t>(c_dot));
    con.print("count_of_cd   =%016X\n", static_cast<uint32_t>(c_cd));

    t_bsca = t_bscb = t_frta = t_frtb = t_sta = t_stb = t_stc = t_sib = t_cd = t_vsync = 0;
    t_hbin = t_now = 0;
    c_vstep = c_ystep = 0;
    VSR.store(vsr::CPU_ACTIVE | vsr::DEVICE_TRACE);  // the time base runs, the CD command log is on
}

bool RTI::pass() { return pass(sh2a.cycle_time_count.load()); }

bool RTI::pass(int64_t now) {
    if (!(VSR.load() & vsr::CPU_ACTIVE)) return false;
    t_now = now;
    bool fired = false;
    if (t_now >= t_bsca) { rti_bsc(sh2a, t_bsca); fired = true; }
    if (t_now >= t_bscb) { rti_bsc(sh2b, t_bscb); fired = true; }
    if (t_now >= t_frta) { rti_frt(sh2a, t_frta); fired = true; }
    if (t_now >= t_frtb) { rti_frt(sh2b, t_frtb); fired = true; }
    if (t_now >= t_sta || t_now >= t_stb || t_now >= t_stc) { rti_stim(); fired = true; }
    if (t_now >= t_sib) { rti_smpc(); fired = true; }
    if (t_now >= t_cd) { rti_cd(); fired = true; }
    if (t_now >= t_vsync) { rti_vsyn(); fired = true; }
    return fired;
}

void RTI::interrupt_loop() {
    // Passes follow each other with a yield in between, so deadlines a few master
    // instructions apart are met. While the time base is switched off, or once the
    // master's count has stood still for many passes (the master stopped: a frame's
    // line steps, which run at one count, take far fewer), the loop sleeps between
    // passes instead of spinning, so a two-core machine keeps a core for the others.
    constexpr int still_passes_before_sleep = 1000;
    int still = 0;
    int64_t last = 0;
    while (!stop_requested(ROLE_RTI)) {
        if (!(VSR.load() & vsr::CPU_ACTIVE)) {
            thread_pause(ROLE_RTI, 5);
            continue;
        }
        int64_t now = sh2a.cycle_time_count.load();
        if (now != last) {
            still = 0;
            last = now;
        }
        pass(now);
        // The count of still passes stops at the limit, so a master stopped for weeks
        // cannot overflow it.
        if (still < still_passes_before_sleep) {
            ++still;
            std::this_thread::yield();
        } else {
            thread_pause(ROLE_RTI, 1);
        }
    }
}

// Refresh counter of one SH-2.
void RTI::rti_bsc(SH& sh, int64_t& deadline) {
    uint8_t count = static_cast<uint8_t>(word::fetch_add(sh.BSC_RTCNT, 1) + 1);
    if (count == word::load(sh.BSC_RTCOR)) {
        word::replace(sh.BSC_RTCNT, count, 0);
        uint8_t csr = word::fetch_or(sh.BSC_RTCSR, 0x80);
        if (csr & 0x40) sh.raise_isr1(isr1::REFRESH_CMI);
        return;  // the next count comes on the next pass
    }
    unsigned shift = word::load(sh.BSC_RTCSR) & 0x0A;  // bits 1 and 3: 0, 2, 8 or 10
    deadline = after_u(t_now, static_cast<uint64_t>(c_dot) << shift);
}

// Free-running timer of one SH-2.
void RTI::rti_frt(SH& sh, int64_t& deadline) {
    static constexpr int64_t period[4] = {8, 32, 128, 256};
    uint16_t frc = static_cast<uint16_t>(word::fetch_add(sh.FRT_FRC, 1) + 1);
    uint8_t tier = word::load(sh.FRT_TIER);
    if (frc == 0xFFFF) {  // the overflow flag comes at 0xFFFF, not at the wrap to 0
        word::fetch_or(sh.FRT_FTCSR, 0x02);
        if (tier & 0x02) sh.raise_isr1(isr1::FRT_OVI);
    }
    if (frc == word::load(sh.FRT_OCRB)) {
        word::fetch_or(sh.FRT_FTCSR, 0x04);
        if (tier & 0x04) sh.raise_isr1(isr1::FRT_OCI);
    }
    if (frc == word::load(sh.FRT_OCRA)) {
        uint8_t csr = word::fetch_or(sh.FRT_FTCSR, 0x08);
        if (csr & 0x01) word::replace(sh.FRT_FRC, frc, 0);
        if (tier & 0x08) sh.raise_isr1(isr1::FRT_OCI);
    }
    deadline = after(t_now, period[word::load(sh.FRT_TCR) & 3]);
}

// The sound chip's timers A, B and C.
void RTI::rti_stim() {
    int64_t* deadlines[3] = {&t_sta, &t_stb, &t_stc};
    for (int i = 0; i < 3; ++i) {
        int64_t& deadline = *deadlines[i];
        if (t_now < deadline) continue;
        const SoundTimer& st = sound_timers[i];
        auto& count = scsp.reg[st.count];
        uint8_t c = word::load(count);
        if (c == 0xFF) {
            // A timer at 0xFF fires again on every pass until its count is rewritten.
            word::fetch_or(scsp.reg[st.pending_lo], st.bit);
            word::fetch_or(scsp.reg[st.pending_hi], st.bit);
            if (word::load(scsp.reg[st.enable]) & st.bit) scu.raise_unmasked(scu_source::SOUND_REQUEST);
            continue;
        }
        word::replace(count, c, c + 1);  // a program's rewrite in between wins
        unsigned prescale = word::load(scsp.reg[st.control]) & 7;
        int64_t scaled = static_cast<int64_t>(static_cast<uint64_t>(c_Vmax) << prescale);
        deadline = after(t_now, scaled / 4704);
    }
}

// Delivery of the SMPC's interrupt-back results.
void RTI::rti_smpc() {
    uint32_t v = smpc.VSR.load();
    uint32_t state = v & SMPC::IB_STATE;
    uint32_t kind = v & SMPC::IB_WANTED;
    if (state != SMPC::IB_ISSUED && state != SMPC::IB_CONTINUED) {
        t_sib = after(t_now, c_Vsync);
        return;
    }
    uint32_t next = v & ~SMPC::IB_REQUEST;  // request cleared
    bool raise = false;
    if (state == SMPC::IB_ISSUED) {
        if (kind == SMPC::IB_STATUS) {
            smpc.set_smpc_status(0);
            raise = true;
        } else if (kind == SMPC::IB_PAD) {
            smpc.keyboard_to_pad();
            raise = true;
        } else if (kind == (SMPC::IB_STATUS | SMPC::IB_PAD)) {
            smpc.set_smpc_status(1);
            next = (v & ~(SMPC::IB_STATUS | SMPC::IB_STATE)) | SMPC::IB_WAITING;
            raise = true;
        }
    } else if (kind == SMPC::IB_PAD) {
        smpc.keyboard_to_pad();
        raise = true;
    }
    // One change of the whole word; a command or break that the SH-2 wrote meanwhile stands.
    smpc.VSR.compare_exchange_strong(v, next);
    smpc.mem[SMPC::STATUS_FLAG].store(0);
    if (raise) scu.raise_unmasked(scu_source::SYSTEM_MANAGER);
}

// The CD block's period: its command interpreter, or the drive status poll.
void RTI::rti_cd() {
    cd.cd_step(VSR.load());
    t_cd = after(t_now, c_cd);
}

// Video timing: one step of the frame's state machine.
void RTI::rti_vsyn() {
    switch (c_vstep) {
    case 0:
        VSR.fetch_or(vsr::FRAME_READY);
        VSR.notify_all();  // a display thread may block on the flag instead of polling
        word::fetch_or(vdp2.reg[VDP2::STATUS], VDP2::STATUS_VIDEO_TIMING);
        scu.raise(scu_source::VBLANK_OUT);
        t_vsync = after(after(t_now, c_Hsync / 2), c_Vdisp);
        c_vstep = 1;
        break;
    case 1:
        scu.raise(scu_source::HBLANK_IN);
        c_ystep = 0;
        t_vsync = after(t_now, c_Hmax);
        c_vstep = 2;
        break;
    case 2: {
        uint32_t imr = word::load(scu.INTC_IMR);
        uint32_t timer0 = word::load(scu.TIMER0_CR);
        scu.raise(scu_source::HBLANK_IN);
        if (timer0 == c_ystep) scu.raise(scu_source::TIMER0);
        if (c_ystep >= screen_lines()) {
            // Reaching or passing the last line ends the frame, so a screen that
            // shrinks in the middle of a frame does not run on through 65536 lines.
            t_vsync = after(t_now, c_Hsync / 2);
            c_vstep = 4;
        } else if (!(imr & scu_source::imr_bit(scu_source::TIMER1)) &&
                   (!(word::load(scu.TIMER1_MR) & 0x100) || timer0 == c_ystep)) {
            t_hbin = after(t_now, c_Hmax);
            ++c_ystep;
            uint64_t delay = static_cast<uint64_t>(word::load(scu.TIMER1_SDR)) * static_cast<uint64_t>(c_dot);
            t_vsync = after_u(t_now, delay);
            c_vstep = 3;
        } else {
            ++c_ystep;
            t_vsync = after(t_now, c_Hmax);
        }
        break;
    }
    case 3:
        scu.raise_unmasked(scu_source::TIMER1);  // the mask was tested when this step was chosen
        t_vsync = t_hbin;
        c_vstep = 2;
        break;
    case 4:
        word::fetch_and(vdp2.reg[VDP2::STATUS], uint16_t(~VDP2::STATUS_VIDEO_TIMING));
        scu.raise(scu_source::VBLANK_IN);
        t_vsync = after(t_now, c_Vsync);
        c_vstep = 0;
        break;
    default:
        c_vstep = 0;
        break;
    }
}
