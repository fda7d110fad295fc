// CUE sheets: the text that lays a disc's tracks out over one or more files.
//
// The reader takes what the image drive needs and checks it:
//   FILE "name" BINARY | MOTOROLA      a file of sectors; MOTOROLA audio samples are
//                                      big-endian (names relative to the sheet, quoted
//                                      or not, '/' or '\\' between directories)
//   TRACK nn mode                      nn 01-99, the first 01, each one more than the last;
//                                      mode AUDIO, MODE1/2048, MODE1/2352, MODE2/2336,
//                                      MODE2/2352 (the sector size in the file)
//   INDEX nn mm:ss:ff                  00 (the gap before the track, in the file), 01 (the
//                                      track's start), 02-99 accepted; times rise
//   PREGAP / POSTGAP mm:ss:ff          gap sectors before / after the track, not in the file
//   FLAGS DCP 4CH PRE SCMS             the track's control bits (SCMS has none)
//   REM CATALOG ISRC TITLE PERFORMER SONGWRITER CDTEXTFILE and the other CD-TEXT fields
//                                      are ignored
// Times count 75 frames (sectors) to the second. Anything else is refused with the
// line number and the reason.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TrackMode : uint8_t { audio, mode1_2048, mode1_2352, mode2_2336, mode2_2352 };

// Bytes one sector of the mode takes in its file.
uint32_t track_mode_sector_size(TrackMode mode);

struct CueFile {
    std::string name;         // as written in the sheet, separators made '/'
    bool big_endian = false;  // MOTOROLA
    unsigned line = 0;
};

struct CueTrack {
    uint8_t number = 0;
    TrackMode mode = TrackMode::audio;
    unsigned file = 0;      // index into CueSheet::files
    int32_t index0 = -1;    // frame of INDEX 00 in the file, -1 when not given
    int32_t index1 = -1;    // frame of INDEX 01 in the file
    uint32_t pregap = 0;    // PREGAP frames
    uint32_t postgap = 0;   // POSTGAP frames
    uint8_t flags = 0;      // control bits from FLAGS: 0x08 4CH, 0x02 DCP, 0x01 PRE
    unsigned line = 0;      // line of the TRACK command
};

struct CueSheet {
    std::vector<CueFile> files;
    std::vector<CueTrack> tracks;
};

// Parses the text of a sheet. On a fault returns false with `error` set to one line of
// text without a line end ("line 4: ..." for a fault on a line).
bool cue_parse(std::string_view text, CueSheet& sheet, std::string& error);

// "mm:ss:ff" of a frame count, as a sheet writes it.
std::string cue_time(uint32_t frames);
