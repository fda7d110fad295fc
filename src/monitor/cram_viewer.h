// The colour RAM viewer: a window that shows VDP2's colour table (vdp2.palc) as a grid
// of squares, one per colour, under a header of column digits and beside row labels
// that give the first colour number of each row. Every use opens a further window.
//
// Layout, in character cells of font_size_x pixels square: a header line, then 32 rows;
// each row is a 4-character label and S squares (S = 32 or 64 by the colour RAM mode),
// so the window's client area is font_size_x x (S + 4) by font_size_x x 33 pixels,
// fixed from the mode at the time it opens. Each paint reads the mode again.
#pragma once
#include <atomic>
#include <cstdint>

#include "host/window.h"

// One colour RAM mode (VDP2 register 0x0E bits 12-13).
struct CRAM_MODE {
    const char* title;  // window title
    int columns;        // text columns: squares + 4
    int squares;        // squares per row (and row label step)
    int colours;        // colours shown
};
// The mode of a value of register 0x0E.
const CRAM_MODE& cram_mode(uint16_t reg_0e);

// Header lines for 32 and 64 squares per row.
extern const char* const cram_header_32;
extern const char* const cram_header_64;

// Cell sizes outside 1-64 pixels fall back to 8.
constexpr uint32_t CRAM_FONT_MIN = 1, CRAM_FONT_MAX = 64, CRAM_FONT_DEFAULT = 8;
uint32_t cram_font_size(uint32_t value);

// The failure box of a viewer window that cannot be created (caption "ERROR").
extern const char* const w3_window_error;

// The number of the viewer window opened last (0: none, or its creation failed).
extern std::atomic<int> hWnd_w3;

// Opens one viewer window: reads font_size_x and font_size_y (section system) into
// vdp2.font_size_x/y, makes the cell font_size_x square and asks the window port for
// a window titled by the colour RAM mode. A window that cannot be created gets the
// failure box and the program goes on. Returns the window's number, 0 on failure.
int w3_cram_window();

// Paints a viewer window (the window port calls it whenever the window is painted).
void w3_paint(int window, WindowCanvas& canvas);
