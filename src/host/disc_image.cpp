// Disc images: ISO files and CUE sheets laid out as tracks, sectors read from the files.
#include "host/disc_image.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/files.h"

namespace {

constexpr uint32_t BLOCK = 2048;
constexpr uint32_t RAW_BLOCK = 2352;
constexpr uint64_t MAX_BLOCKS = 450000;    // 100 minutes: longer than any CD
constexpr uint64_t MAX_SHEET = 1u << 20;   // a sheet of 99 tracks is a few kilobytes

// Bytes 0-15 of a data sector: the sync pattern, then the header (its address as
// minutes, seconds and frames in BCD, counted from 2 seconds before block 0, and the
// mode byte).
void sync_and_header(uint8_t* s, uint32_t lba, uint8_t mode) {
    s[0] = 0x00;
    std::memset(s + 1, 0xFF, 10);
    s[11] = 0x00;
    uint32_t f = lba + 150;
    auto bcd = [](uint32_t v) { return uint8_t(v / 10 << 4 | v % 10); };
    s[12] = bcd(f / 4500);
    s[13] = bcd(f / 75 % 60);
    s[14] = bcd(f % 75);
    s[15] = mode;
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string extension_of(const std::string& path) {
    size_t slash = path.find_last_of('/'), dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return lower(path.substr(dot));
}

// "" for a name without a directory.
std::string directory_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// A file named by a sheet: relative names are taken against the sheet's directory; a
// name that differs from the file only in the case of its letters (sheets written on
// systems that ignore case) finds it too.
std::string resolve(const std::string& sheet_dir, const std::string& name) {
    std::string path = name[0] == '/' ? name : sheet_dir + name;
    if (exists(path)) return path;
    std::string dir = directory_of(path), base = path.substr(dir.size());
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return path;
    std::string found = path;
    while (dirent* e = readdir(d)) {
        if (lower(e->d_name) == lower(base)) {
            found = dir + e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

// The refusal of a name that is there but no regular file, for the drive's own line.
std::string not_regular(const std::string& path, const FileOpen& f) {
    return path + " is " + file_kind(f.mode) + ", not a regular file: not opened";
}

bool read_text(const std::string& path, std::string& text, bool& too_large, FileOpen& opened) {
    too_large = false;
    opened = file_open_read(path, false);
    if (!opened) return false;
    const int fd = opened.fd;
    struct stat st {};
    bool ok = fstat(fd, &st) == 0;
    if (ok && uint64_t(st.st_size) > MAX_SHEET) {
        too_large = true;
        ok = false;
    }
    text.clear();
    char buf[4096];
    while (ok) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        text.append(buf, size_t(n));
    }
    ::close(fd);
    return ok;
}

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    char text[1024];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    return text;
}

}  // namespace

bool DiscImage::open(const std::string& path, std::string& error) {
    close();
    std::string ext = extension_of(path);
    bool ok;
    if (ext == ".cue") {
        ok = open_cue(path, error);
    } else if (ext == ".bin") {  // track data: opened through its sheet
        std::string base = path.substr(0, path.size() - 4);
        std::string sheet = exists(base + ".cue") ? base + ".cue" : base + ".CUE";
        if (!exists(path)) {
            error = format("cannot open %s", path.c_str());
            ok = false;
        } else if (!exists(sheet)) {
            error = format("%s has no CUE sheet", path.c_str());
            ok = false;
        } else {
            ok = open_cue(sheet, error);
        }
    } else {
        ok = open_iso(path, error);
    }
    if (!ok) close();
    return ok;
}

void DiscImage::close() {
    for (File& f : files_)
        if (f.fd >= 0) ::close(f.fd);
    files_.clear();
    tracks_.clear();
    leadout_ = 0;
}

// A FIFO or a device named as an image is refused without being opened in a way
// that could wait.
FileOpen DiscImage::open_file(const std::string& name, File& f) {
    FileOpen o = file_open_read(name, false);
    f.fd = o.fd;
    struct stat st {};
    if (f.fd >= 0 && fstat(f.fd, &st) != 0) {
        ::close(f.fd);
        f.fd = o.fd = -1;
        o.error = errno;
    }
    if (f.fd >= 0) f.size = uint64_t(st.st_size);
    return o;
}

bool DiscImage::open_iso(const std::string& path, std::string& error) {
    File f;
    FileOpen o = open_file(path, f);
    if (!o) {
        error = o.refused ? not_regular(path, o) : format("cannot open %s", path.c_str());
        return false;
    }
    files_.push_back(f);
    uint64_t blocks = (f.size + BLOCK - 1) / BLOCK;
    if (blocks == 0 || blocks > MAX_BLOCKS) {
        error = format("%s is no CD image (%lld bytes)", path.c_str(), static_cast<long long>(f.size));
        return false;
    }
    DiscTrack t;
    t.count = t.end = leadout_ = uint32_t(blocks);
    tracks_.push_back(t);
    return true;
}

bool DiscImage::open_cue(const std::string& path, std::string& error) {
    std::string text;
    bool too_large;
    FileOpen sheet_file;
    if (!read_text(path, text, too_large, sheet_file)) {
        error = too_large          ? format("%s is too large for a CUE sheet", path.c_str())
                : sheet_file.refused ? not_regular(path, sheet_file)
                                     : format("cannot open %s", path.c_str());
        return false;
    }
    CueSheet sheet;
    std::string fault;
    if (!cue_parse(text, sheet, fault)) {
        error = path + " " + fault;
        return false;
    }
    std::vector<std::string> names;
    for (const CueFile& cf : sheet.files) {
        const std::string& name = names.emplace_back(resolve(directory_of(path), cf.name));
        File f;
        FileOpen o = open_file(name, f);
        if (!o) {
            error = o.refused ? not_regular(name, o)
                              : format("%s needs its track data in %s", path.c_str(), name.c_str());
            return false;
        }
        files_.push_back(f);
    }

    // Each track's place in its file: from the file's start for its first track, else
    // from its first INDEX; up to the next track of the file, or the file's end.
    auto first_frame = [](const CueTrack& t) { return uint32_t(t.index0 >= 0 ? t.index0 : t.index1); };
    uint64_t lba = 0;
    for (size_t i = 0; i < sheet.tracks.size(); ++i) {
        const CueTrack& ct = sheet.tracks[i];
        const File& f = files_[ct.file];
        const uint32_t size = track_mode_sector_size(ct.mode);
        const bool opens_file = i == 0 || sheet.tracks[i - 1].file != ct.file;
        const bool file_goes_on = i + 1 < sheet.tracks.size() && sheet.tracks[i + 1].file == ct.file;
        const uint32_t from = opens_file ? 0 : first_frame(ct);

        DiscTrack t;
        t.number = ct.number;
        t.mode = ct.mode;
        t.ctrl = uint8_t(t.audio() ? (ct.flags & 0x0B) : (0x04 | (ct.flags & 0x02)));
        t.file = ct.file;
        t.swap = t.audio() && sheet.files[ct.file].big_endian;
        if (!opens_file) {
            const DiscTrack& prev = tracks_.back();
            t.offset = prev.offset + uint64_t(prev.count) * track_mode_sector_size(prev.mode);
        }
        // The track's start must lie in the file; a track that runs up to the next one
        // of its file ends where that one begins (checked in its turn).
        const uint32_t before_start = uint32_t(ct.index1) - from;  // index 0 blocks in the file
        if (t.offset + (uint64_t(before_start) + 1) * size > f.size) {
            error = format("%s: track %u lies outside the data", path.c_str(), unsigned(ct.number));
            return false;
        }
        uint64_t count;
        if (file_goes_on) {
            count = first_frame(sheet.tracks[i + 1]) - from;
        } else {
            const uint64_t rest = f.size - t.offset;
            if (rest % size) {
                error = format("%s: %s is %llu bytes, not a whole number of %u-byte sectors", path.c_str(),
                               names[ct.file].c_str(), static_cast<unsigned long long>(f.size), unsigned(size));
                return false;
            }
            count = rest / size;
        }
        t.first = uint32_t(lba);
        t.data = uint32_t(lba + (i == 0 ? 0 : ct.pregap));
        t.start = t.data + before_start;
        t.count = uint32_t(count);
        lba = uint64_t(t.data) + count + ct.postgap;
        if (lba > MAX_BLOCKS) {
            error = format("%s: %llu blocks, longer than a CD", path.c_str(), static_cast<unsigned long long>(lba));
            return false;
        }
        t.end = uint32_t(lba);
        tracks_.push_back(t);
    }
    leadout_ = uint32_t(lba);
    return true;
}

const DiscTrack& DiscImage::track_of(uint32_t lba) const {
    auto it = std::upper_bound(tracks_.begin(), tracks_.end(), lba,
                               [](uint32_t v, const DiscTrack& t) { return v < t.first; });
    return it == tracks_.begin() ? tracks_.front() : *(it - 1);
}

// n bytes of block lba of track t from its file; the last block of an ISO whose size
// is not a whole number of blocks reads with zeros after the file's end.
bool DiscImage::read_file(const DiscTrack& t, uint32_t lba, uint8_t* out, uint32_t n) const {
    const File& f = files_[t.file];
    const uint64_t at = t.offset + uint64_t(lba - t.data) * n;
    if (at >= f.size) return false;
    const uint32_t want = uint32_t(std::min<uint64_t>(n, f.size - at));
    uint32_t got = 0;
    while (got < want) {
        ssize_t r = pread(f.fd, out + got, want - got, off_t(at + got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;  // an error, or a file cut short since it was opened
        got += uint32_t(r);
    }
    std::memset(out + want, 0, n - want);
    return true;
}

SectorRead DiscImage::read(uint32_t lba, SectorForm form, uint8_t* out, uint32_t& bytes) const {
    bytes = 0;
    const DiscTrack& t = track_of(lba);
    const bool in_file = lba >= t.data && lba - t.data < t.count;

    // The whole sector first, built around what the file holds.
    uint8_t s[RAW_BLOCK] = {};
    const uint8_t mode = t.mode == TrackMode::mode2_2336 || t.mode == TrackMode::mode2_2352 ? 2 : 1;
    switch (t.mode) {
    case TrackMode::audio:
        if (in_file && !read_file(t, lba, s, RAW_BLOCK)) return SectorRead::read_error;
        if (t.swap)
            for (uint32_t k = 0; k < RAW_BLOCK; k += 2) std::swap(s[k], s[k + 1]);
        break;
    case TrackMode::mode1_2352:
    case TrackMode::mode2_2352:
        if (in_file) {
            if (!read_file(t, lba, s, RAW_BLOCK)) return SectorRead::read_error;
        } else {
            sync_and_header(s, lba, mode);
        }
        break;
    case TrackMode::mode1_2048:
    case TrackMode::mode2_2336:
        sync_and_header(s, lba, mode);  // error codes of a mode 1 sector stay zero
        if (in_file && !read_file(t, lba, s + 16, track_mode_sector_size(t.mode)))
            return SectorRead::read_error;
        break;
    }

    if (form == SectorForm::whole || (t.audio() && form == SectorForm::user)) {
        std::memcpy(out, s, RAW_BLOCK);
        bytes = RAW_BLOCK;
        return SectorRead::ok;
    }
    if (t.audio()) return SectorRead::illegal_mode;
    if (mode == 1) {
        std::memcpy(out, s + 16, BLOCK);
        bytes = BLOCK;
        return SectorRead::ok;
    }
    // Mode 2: the subheader's submode byte tells form 1 (2048 bytes of data) from
    // form 2 (2324 bytes).
    const bool form2 = s[18] & 0x20;
    if (form2 && form == SectorForm::data2048) return SectorRead::illegal_mode;
    bytes = form2 ? 2324 : BLOCK;
    std::memcpy(out, s + 24, bytes);
    return SectorRead::ok;
}
