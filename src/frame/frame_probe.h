// The presented picture and the pads, seen from outside the program: for end-to-end
// tests and tools that watch a headless run.
//
// TORVANE_FRAME_DUMP=<file>: the presented frames are written to <file> as binary PPM
//   pictures (P6, 8 bits per channel), at most one every 50 ms (the first at once),
//   through <file>.tmp and a rename, so a reader always finds one whole picture.
// TORVANE_KEY_FILE=<file>: at the same times the file is read as the keys to hold:
//   scan codes in hexadecimal (as in the key-state array: C8 up, CB left, CD right,
//   D0 down, ...), separated by blanks or lines. Keys it held before and no longer
//   names are released; a missing file holds nothing. While the file names keys the
//   input devices are acquired, as when the display window has the focus (a headless
//   run has no focus to give).
//
// Without the variables the probe costs one test per frame.
#pragma once
#include <cstdint>

// One presented frame: width x height pixels of 4 bytes (blue, green, red, unused),
// rows pitch bytes apart. Called by the display thread after each present.
void frame_probe(const uint8_t* pixels, int width, int height, int pitch);
