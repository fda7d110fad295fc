// Shift-JIS bytes shown on a UTF-8 terminal, as the memory dump's character column
// shows them: one terminal cell per byte, so the column lines up under its header.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace shift_jis {

// A byte that opens a two-byte character, and a byte that may close one.
constexpr bool is_lead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
constexpr bool is_trail(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// The character of a lead and a trail byte in code page 932, or 0 where the pair
// stands for none: unassigned, or the user-defined area (F040-F9FC), which a terminal
// has no glyph for. Safe from any thread.
char32_t pair_char(uint8_t lead, uint8_t trail);

// Terminal cells a character of code page 932 takes: 2 for the wide and full-width
// ones (kanji, kana, full-width forms), 1 for the rest. Greek, Cyrillic, box drawing
// and the like are "ambiguous" in width; they count as one cell, as terminals outside
// a CJK setting show them.
int cells(char32_t c);

// count bytes as UTF-8 text exactly count cells wide, each byte in its own cell:
// - a lead byte with a trail byte after it (within the count) is a pair: its character
//   over the two cells (a one-cell character with a blank after it), or ".." where
//   the pair stands for no character; the trail byte is not looked at again;
// - 0x00-0x1F and 0x7F: ".";
// - 0x20-0x7E: the byte itself;
// - 0xA1-0xDF: the half-width katakana U+FF61-U+FF9F;
// - any other byte from 0x80 up (a lead byte without its trail, 0x80, 0xA0,
//   0xFD-0xFF): ".".
std::string text(const uint8_t* bytes, size_t count);

}  // namespace shift_jis
