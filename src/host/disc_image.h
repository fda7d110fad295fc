// A disc image: the track table of an ISO file or of a CUE sheet with its files, and
// the sectors read from those files in the form a drive command asks for.
//
// Layout of a CUE disc: logical block 0 is the first sector of the first file; the
// tracks follow one another in sheet order, each made of its PREGAP (sectors of zeros
// that no file holds; the first track's PREGAP is the gap before block 0 and takes no
// block), its sectors in its file (from the start of the file for a file's first track,
// else from its first INDEX, up to the next track of the file or the file's end), and
// its POSTGAP. A track's start, which the table of contents lists, is its INDEX 01;
// the blocks before it in the track are its index 0.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/cue_sheet.h"
#include "host/files.h"

struct DiscTrack {
    uint8_t number = 1;
    TrackMode mode = TrackMode::mode1_2048;
    uint8_t ctrl = 0x04;   // control field: 0x04 data, 0x00 audio, FLAGS bits
    uint32_t first = 0;    // first block of the track, its gaps included
    uint32_t start = 0;    // block of INDEX 01
    uint32_t data = 0;     // first block held in the file
    uint32_t count = 0;    // blocks held in the file
    uint32_t end = 0;      // one past the last block, POSTGAP included
    unsigned file = 0;     // index into the image's open files
    uint64_t offset = 0;   // byte offset of block `data` in the file
    bool swap = false;     // audio samples big-endian in the file

    bool audio() const { return mode == TrackMode::audio; }
};

// What a sector read asks for.
enum class SectorForm : uint8_t {
    data2048,  // the 2048 bytes of user data of a mode 1 or mode 2 form 1 sector (READ(10))
    user,      // the user data of any sector: 2048, 2324 (mode 2 form 2) or 2352 (audio)
    whole,     // the whole 2352-byte sector: sync, header, (subheader,) data, error codes
};

enum class SectorRead : uint8_t {
    ok,
    illegal_mode,  // the sector holds no data of that form (audio, or mode 2 form 2 for data2048)
    read_error,    // the file could not give the sector
};

class DiscImage {
public:
    DiscImage() = default;
    DiscImage(const DiscImage&) = delete;
    DiscImage& operator=(const DiscImage&) = delete;
    ~DiscImage() { close(); }

    // Opens an ISO file, a CUE sheet, or a BIN file through the sheet named after it
    // (".cue" by the file name). On a fault returns false, keeps nothing open and
    // sets `error` to one line without its line end.
    bool open(const std::string& path, std::string& error);
    void close();

    bool empty() const { return tracks_.empty(); }
    const std::vector<DiscTrack>& tracks() const { return tracks_; }
    uint32_t leadout() const { return leadout_; }
    // The track that holds block lba (the last one for blocks past the lead-out).
    const DiscTrack& track_of(uint32_t lba) const;

    // Reads block lba (below the lead-out) into out, which holds 2352 bytes; `bytes`
    // is set to the length of what was read.
    SectorRead read(uint32_t lba, SectorForm form, uint8_t* out, uint32_t& bytes) const;

private:
    struct File {
        int fd = -1;
        uint64_t size = 0;
    };
    std::vector<File> files_;
    std::vector<DiscTrack> tracks_;
    uint32_t leadout_ = 0;

    bool open_iso(const std::string& path, std::string& error);
    bool open_cue(const std::string& path, std::string& error);
    FileOpen open_file(const std::string& name, File& f);
    bool read_file(const DiscTrack& t, uint32_t lba, uint8_t* out, uint32_t n) const;
};
