// The CUE sheet reader: the track table it makes of the sheets people write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cue_sheet.h"

namespace {

// The fields mirror CueTrack's in the same order, so the loop below can build each one with
// braces. The defaulted == compares every field.
struct Track {
    unsigned number;
    TrackMode mode;
    unsigned file;
    int32_t index0, index1;
    uint32_t pregap, postgap;
    uint8_t flags;
    bool operator==(const Track&) const = default;
};

// Lets gtest print each track field by field when the tables differ.
std::ostream& operator<<(std::ostream& o, const Track& t) {
    return o << "track " << t.number << " mode " << int(t.mode) << " file " << t.file << " index0 " << t.index0
             << " index1 " << t.index1 << " pregap " << t.pregap << " postgap " << t.postgap << " flags "
             << int(t.flags);
}

// Times are minutes:seconds:frames at 75 frames a second: 01:02:03 is 60*75+2*75+3 = 4653,
// 01:04:03 is 4803, and 00:02:00 is 150. index0 stays -1 for a track with no INDEX 00. file is the
// position of the track's FILE line in sheet.files, so the second FILE gives 1. The third case
// also shows a byte order mark, lower case, tabs, CR LF, one-digit time fields and a backslash
// becoming a slash.
TEST(CueSheet, ReadsTheTrackTableOfEveryCommonLayout) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> files;  // names, "!" in front for MOTOROLA
        std::vector<Track> tracks;
    } cases[] = {
        {"one BIN, data and audio",
         "FILE \"game.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
         "  TRACK 02 AUDIO\n    INDEX 00 01:02:03\n    INDEX 01 01:04:03\n",
         {"game.bin"},
         {{1, TrackMode::mode1_2352, 0, -1, 0, 0, 0, 0}, {2, TrackMode::audio, 0, 4653, 4803, 0, 0, 0}}},
        {"one BIN per track, gaps, flags",
         "FILE \"Track 01.bin\" BINARY\nTRACK 01 MODE2/2352\nINDEX 01 00:00:00\nPOSTGAP 00:02:00\n"
         "FILE \"Track 02.bin\" MOTOROLA\nTRACK 02 AUDIO\nFLAGS DCP 4CH PRE SCMS\nPREGAP 00:02:00\nINDEX 01 00:00:00\n",
         {"Track 01.bin", "!Track 02.bin"},
         {{1, TrackMode::mode2_2352, 0, -1, 0, 0, 150, 0}, {2, TrackMode::audio, 1, -1, 0, 150, 0, 0x0B}}},
        {"unquoted names with blanks and backslashes, lower case, tabs, CR LF, byte order mark",
         "\xEF\xBB\xBF" "file my disc\\data  1.bin binary\r\n\ttrack 1 mode1/2048\r\n\t\tindex 1 0:2:0\r\n"
         "REM a comment\r\nfile b.img Motorola\r\n\ttrack 02 Mode2/2336\r\n\t\tindex 01 00:00:00",
         {"my disc/data  1.bin", "!b.img"},
         {{1, TrackMode::mode1_2048, 0, -1, 150, 0, 0, 0}, {2, TrackMode::mode2_2336, 1, -1, 0, 0, 0, 0}}},
        {"disc texts and further index points ignored",
         "REM GENRE Game\nCATALOG 1234567890123\nPERFORMER \"Us\"\nTITLE \"T\"\nSONGWRITER \"S\"\nCDTEXTFILE \"x.cdt\"\n"
         "FILE a.bin BINARY\n  TRACK 01 AUDIO\n    TITLE \"One\"\n    ISRC ABCDE1234567\n"
         "    INDEX 01 00:00:00\n    INDEX 02 00:00:10\n    INDEX 03 00:00:10\n"
         "  TRACK 02 AUDIO\n    INDEX 01 00:00:11\n",
         {"a.bin"},
         {{1, TrackMode::audio, 0, -1, 0, 0, 0, 0}, {2, TrackMode::audio, 0, -1, 11, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CueSheet sheet;
        std::string error;
        // A sheet that parses returns true and must leave error empty.
        ASSERT_TRUE(cue_parse(c.text, sheet, error)) << error;
        EXPECT_EQ(error, "");
        std::vector<std::string> files;
        // A big_endian file, as MOTOROLA gives, gets a leading "!" to match the case table.
        for (const CueFile& f : sheet.files) files.push_back((f.big_endian ? "!" : "") + f.name);
        EXPECT_EQ(files, c.files);
        std::vector<Track> tracks;
        // Only the fields Track mirrors are compared; anything else in CueTrack is not checked
        // here.
        for (const CueTrack& t : sheet.tracks)
            tracks.push_back({t.number, t.mode, t.file, t.index0, t.index1, t.pregap, t.postgap, t.flags});
        EXPECT_EQ(tracks, c.tracks);
    }
}

}  // namespace
