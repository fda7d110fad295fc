/*
 * Opens and paints the colour RAM viewer windows. w3_cram_window clamps the profile's cell size
 * with cram_font_size and picks the layout from VDP2 register 0x0E through cram_mode. It then
 * opens a window with w3_paint as its paint callback and viewer_closed as its close callback.
 * hWnd_w3 holds the number of the latest window until viewer_closed clears it. w3_paint reads the
 * mode and the cell size again on each call.
 */
#include "monitor/cram_viewer.h"

#include <cstdio>

#include "host/console.h"
#include "host/profile.h"
#include "vdp2/vdp2.h"

std::atomic<int> hWnd_w3{0};

const char* const cram_header_32 = "    0123456789ABCDEF0123456789ABCDEF";
const char* const cram_header_64 = "    0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF";
const char* const w3_window_error = "TORVANE W3\nWindowの作成に失敗しました";

namespace {
constexpr int kRows = 32;
constexpr int kTextLines = kRows + 1;  // the header and the rows
constexpr int kLabelColumns = 4;

// Indexed by register bits 12-13. Values 2 and 3 both give the 32-square, 1024-colour layout, and
// columns is squares plus the 4 label cells.
const CRAM_MODE kModes[4] = {
    {"VDP2 Color RAM 16bit 1024color mode", 36, 32, 1024},
    {"VDP2 Color RAM 16bit 2048color mode", 68, 64, 2048},
    {"VDP2 Color RAM 32bit 1024color mode", 36, 32, 1024},
    {"VDP2 Color RAM 32bit 1024color mode", 36, 32, 1024},
};

// Offset 0x0E is halfword 7 of reg.
uint16_t mode_register() { return vdp2.reg[0x0E / 2].load(std::memory_order_relaxed); }

void viewer_closed(int window) {
    // Forget a closed window, unless a later one has taken its place.
    int w = window;
    // Clears hWnd_w3 only if it still holds this window. If window 5 closes after window 6 has
    // opened, hWnd_w3 keeps 6.
    hWnd_w3.compare_exchange_strong(w, 0);
}
}  // namespace

const CRAM_MODE& cram_mode(uint16_t reg_0e) { return kModes[(reg_0e >> 12) & 3]; }

uint32_t cram_font_size(uint32_t value) {
    return value >= CRAM_FONT_MIN && value <= CRAM_FONT_MAX ? value : CRAM_FONT_DEFAULT;
}

int w3_cram_window() {
    const uint32_t fx = profile_get_int("system", "font_size_x", 8, szInifilePath);
    const uint32_t fy = profile_get_int("system", "font_size_y", 8, szInifilePath);
    // Only an out-of-range x is reported. A y value outside the range falls back to the default
    // silently.
    if (cram_font_size(fx) != fx)
        con.print("font_size_x %u is outside %u-%u: the colour RAM viewer uses %u\n", unsigned(fx),
                  unsigned(CRAM_FONT_MIN), unsigned(CRAM_FONT_MAX), unsigned(CRAM_FONT_DEFAULT));
    vdp2.font_size_x = cram_font_size(fx);
    vdp2.font_size_y = cram_font_size(fy);
    const CRAM_MODE& mode = cram_mode(mode_register());
    // The clamped y from the profile is overwritten by x here.
    vdp2.font_size_y = vdp2.font_size_x;  // the cell is square
    const int cell = int(vdp2.font_size_x);
    // Example: with cell 8 in the 2048-colour mode, the client area is 8×68 = 544 by 8×33 = 264
    // pixels.
    const int window = window_port().open_window(mode.title, cell * mode.columns, cell * kTextLines,
                                                 w3_paint, viewer_closed);
    hWnd_w3.store(window);
    if (window <= 0) {
        // No viewer, but the machine goes on.
        window_port().message_box(w3_window_error, "ERROR");
        return 0;
    }
    return window;
}

void w3_paint(int, WindowCanvas& canvas) {
    const int fx = int(cram_font_size(vdp2.font_size_x));
    const int fy = int(cram_font_size(vdp2.font_size_y));
    const CRAM_MODE& mode = cram_mode(mode_register());
    const int s = mode.squares;
    canvas.draw_text(0, 0, s == 64 ? cram_header_64 : cram_header_32, fx, fy);
    char label[8];
    for (int r = 0; r < kRows; ++r) {
        // The label is the first colour number of the row. For example, row 3 with 64 squares
        // gives 00C0.
        std::snprintf(label, sizeof label, "%04X", unsigned(r * s));
        const int y = (r + 1) * fy;
        canvas.draw_text(0, y, label, fx, fy);
        for (int c = 0; c < s; ++c) {
            const uint8_t* rgb = vdp2.palc[r * s + c];
            // Squares start after the 4 label cells, so column c is drawn at x = fx × (c + 4).
            canvas.fill_rect(fx * (c + kLabelColumns), y, fx, fy, rgb[0], rgb[1], rgb[2]);
        }
    }
}
