// The CD drive library: an image drive and real drives behind SCSI request blocks.
#include "host/aspi.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "host/console.h"
#include "host/profile.h"

#if defined(TORVANE_HAVE_CDIO)
#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <cdio/mmc.h>
#include <cdio/read.h>
#include <cdio/track.h>
#endif

bool aspi_simulate_missing = false;
bool aspi_use_real_drives = true;

namespace {

// SCSI operation codes the library passes on.
enum : uint8_t {
    OP_TEST_UNIT_READY = 0x00,
    OP_REQUEST_SENSE = 0x03,
    OP_INQUIRY = 0x12,
    OP_READ_CAPACITY = 0x25,
    OP_READ10 = 0x28,
    OP_READ_SUBCHANNEL = 0x42,
    OP_READ_TOC = 0x43,
    OP_PLAY_AUDIO10 = 0x45,
    OP_PAUSE_RESUME = 0x4B,
    OP_STOP_PLAY_SCAN = 0x4E,
};

// Audio status of READ SUB-CHANNEL.
enum : uint8_t { AUDIO_PLAYING = 0x11, AUDIO_PAUSED = 0x12, AUDIO_NONE = 0x15 };

constexpr uint32_t BLOCK = 2048;
constexpr uint32_t RAW_BLOCK = 2352;

enum class Dir { none, in, refused };

// The data direction comes from the command itself, never from the request's flags.
// Commands that could change the medium or the drive's settings are not passed on.
Dir direction_of(uint8_t op) {
    switch (op) {
    case OP_TEST_UNIT_READY:
    case OP_PLAY_AUDIO10:
    case OP_PAUSE_RESUME:
    case OP_STOP_PLAY_SCAN:
        return Dir::none;
    case OP_REQUEST_SENSE:
    case OP_INQUIRY:
    case OP_READ_CAPACITY:
    case OP_READ10:
    case OP_READ_SUBCHANNEL:
    case OP_READ_TOC:
        return Dir::in;
    default:
        return Dir::refused;
    }
}

unsigned cdb_length_of(uint8_t op) {
    switch (op >> 5) {
    case 0: return 6;
    case 1: case 2: return 10;
    case 5: return 12;
    default: return 16;
    }
}

uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
void put16(uint8_t* p, uint32_t v) { p[0] = uint8_t(v >> 8); p[1] = uint8_t(v); }
void put32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24); p[1] = uint8_t(v >> 16); p[2] = uint8_t(v >> 8); p[3] = uint8_t(v);
}

// Bytes the command asks for: its allocation or transfer length.
uint32_t expected_length(const uint8_t* cdb) {
    switch (cdb[0]) {
    case OP_REQUEST_SENSE: return cdb[4];
    case OP_INQUIRY: return be16(cdb + 3);
    case OP_READ_CAPACITY: return 8;
    case OP_READ10: return uint32_t(be16(cdb + 7)) * BLOCK;
    case OP_READ_SUBCHANNEL:
    case OP_READ_TOC: return be16(cdb + 7);
    default: return 0;
    }
}

struct Sense {
    uint8_t key = 0, asc = 0, ascq = 0;
    bool deferred = false;
};

struct Result {
    uint8_t targ = STATUS_GOOD;
    Sense sense;
    uint32_t transferred = 0;
    uint8_t ha_stat = 0;
    bool failed = false;  // ended with an error but no sense data
};

Result check(uint8_t key, uint8_t asc, uint8_t ascq) {
    Result r;
    r.targ = STATUS_CHKCOND;
    r.sense = {key, asc, ascq, false};
    return r;
}

void fixed_sense(const Sense& s, uint8_t out[18]) {
    std::memset(out, 0, 18);
    out[0] = s.deferred ? 0x71 : 0x70;
    out[2] = s.key & 0x0F;
    out[7] = 10;
    out[12] = s.asc;
    out[13] = s.ascq;
}

// Copies a built answer into the caller's buffer, at most limit bytes.
Result answer(const uint8_t* data, size_t n, uint8_t* buf, uint32_t limit) {
    Result r;
    r.transferred = uint32_t(std::min<size_t>(n, limit));
    if (r.transferred) std::memcpy(buf, data, r.transferred);
    return r;
}

void put_address(uint8_t* p, int32_t lba, bool msf, bool absolute) {
    if (!msf) {
        put32(p, uint32_t(lba));
        return;
    }
    int32_t f = lba + (absolute ? 150 : 0);
    if (f < 0) f = 0;
    p[0] = 0;
    p[1] = uint8_t(f / (60 * 75));
    p[2] = uint8_t(f / 75 % 60);
    p[3] = uint8_t(f % 75);
}

class Device {
public:
    virtual ~Device() = default;
    // cdb: the command (cdb_len: the length its group code gives); buf/limit: where
    // its data goes (limit 0 for no data).
    virtual Result exec(const uint8_t* cdb, unsigned cdb_len, uint8_t* buf, uint32_t limit) = 0;
    virtual void set_timeout(uint32_t seconds) { timeout_s = seconds; }
    uint32_t timeout_s = 20;
};

// ---------------------------------------------------------------------------------
// The disc image drive.

struct Track {
    uint8_t number;
    uint32_t start;
    uint32_t length;
    bool audio;
    uint8_t ctrl;
};

class ImageDrive : public Device {
public:
    ~ImageDrive() override { close(); }

    bool insert(const std::string& name) {
        close();
        std::string path = profile_path(name);
        bool ok = is_cue(path) ? open_cue(path) : open_iso(path);
        if (!ok) {
            close();
            return false;
        }
        present = true;
        position = tracks.front().start;
        audio_status = AUDIO_NONE;
        return true;
    }

    void eject() {
        close();
        attention = false;
    }

    bool attention = false;
    uint8_t fail_op = 0;
    int fail_count = 0;

    Result exec(const uint8_t* cdb, unsigned, uint8_t* buf, uint32_t limit) override {
        uint8_t op = cdb[0];
        if (fail_count > 0 && op == fail_op) {
            --fail_count;
            Result r = check(0x04, 0x44, 0x00);  // internal target failure
            last = r.sense;
            return r;
        }
        if (op == OP_INQUIRY) return inquiry(cdb, buf, limit);
        if (op == OP_REQUEST_SENSE) return request_sense(buf, limit);
        Result r = run(cdb, buf, limit);
        last = r.targ == STATUS_CHKCOND ? r.sense : Sense{};
        return r;
    }

private:
    Result run(const uint8_t* cdb, uint8_t* buf, uint32_t limit) {
        if (attention) {
            attention = false;
            return check(0x06, 0x28, 0x00);  // not ready to ready change, medium changed
        }
        if (!present) return check(0x02, 0x3A, 0x00);  // medium not present
        switch (cdb[0]) {
        case OP_TEST_UNIT_READY: return Result{};
        case OP_READ_CAPACITY: {
            uint8_t d[8];
            put32(d, leadout - 1);
            put32(d + 4, BLOCK);
            return answer(d, 8, buf, limit);
        }
        case OP_READ10: return read10(cdb, buf, limit);
        case OP_READ_SUBCHANNEL: return subchannel(cdb, buf, limit);
        case OP_READ_TOC: return toc(cdb, buf, limit);
        case OP_PLAY_AUDIO10: return play(be32(cdb + 2), be16(cdb + 7));
        case OP_PAUSE_RESUME:  // only while a play is in progress or paused
            if (audio_status != AUDIO_PAUSED && audio_status != AUDIO_PLAYING) break;
            audio_status = (cdb[8] & 1) ? AUDIO_PLAYING : AUDIO_PAUSED;
            return Result{};
        case OP_STOP_PLAY_SCAN: audio_status = AUDIO_NONE; return Result{};
        default: return check(0x05, 0x20, 0x00);  // invalid command operation code
        }
        return check(0x05, 0x2C, 0x00);  // command sequence error
    }

    Result inquiry(const uint8_t* cdb, uint8_t* buf, uint32_t limit) {
        if (cdb[1] & 1) return check(0x05, 0x24, 0x00);  // no vital product data pages
        uint8_t d[96] = {};
        d[0] = 0x05;  // CD-ROM device
        d[1] = 0x80;  // removable medium
        d[2] = 0x00;
        d[3] = 0x02;
        d[4] = sizeof d - 5;
        std::memcpy(d + 8, "TORVANE CD IMAGE DRIVE  1.00", 28);
        return answer(d, sizeof d, buf, limit);
    }

    Result request_sense(uint8_t* buf, uint32_t limit) {
        Sense s = last;
        if (attention) {
            attention = false;
            s = {0x06, 0x28, 0x00, false};
        } else if (!present) {
            s = {0x02, 0x3A, 0x00, false};
        }
        last = {};
        uint8_t d[18];
        fixed_sense(s, d);
        return answer(d, sizeof d, buf, limit);
    }

    const Track* track_of(uint32_t lba) const {
        const Track* t = &tracks.front();
        for (const Track& x : tracks)
            if (x.start <= lba) t = &x;
        return t;
    }

    Result read10(const uint8_t* cdb, uint8_t* buf, uint32_t limit) {
        uint32_t lba = be32(cdb + 2);
        uint32_t count = be16(cdb + 7);
        if (uint64_t(lba) + count > leadout) return check(0x05, 0x21, 0x00);  // out of range
        Result r;
        for (uint32_t i = 0; i < count; ++i) {
            if (r.transferred + BLOCK > limit) {
                Result e = check(0x05, 0x24, 0x00);  // the buffer cannot hold the blocks
                e.transferred = r.transferred;
                return e;
            }
            if (track_of(lba + i)->audio) {
                Result e = check(0x05, 0x64, 0x00);  // illegal mode for this track
                e.transferred = r.transferred;
                return e;
            }
            if (!read_block(lba + i, buf + r.transferred)) {
                Result e = check(0x03, 0x11, 0x00);  // unrecovered read error
                e.transferred = r.transferred;
                return e;
            }
            r.transferred += BLOCK;
            position = lba + i;
        }
        audio_status = AUDIO_NONE;
        return r;
    }

    Result subchannel(const uint8_t* cdb, uint8_t* buf, uint32_t limit) {
        bool msf = cdb[1] & 0x02;
        bool subq = cdb[2] & 0x40;
        uint8_t format = cdb[3];
        uint8_t d[24] = {};
        d[1] = audio_status;
        size_t n = 4;
        if (subq) {
            if (format == 1) {
                const Track* t = track_of(position);
                put16(d + 2, 12);
                d[4] = 0x01;
                d[5] = uint8_t(0x10 | t->ctrl);
                d[6] = t->number;
                d[7] = 1;
                put_address(d + 8, int32_t(position), msf, true);
                put_address(d + 12, int32_t(position - t->start), msf, false);
                n = 16;
            } else if (format == 2 || format == 3) {
                put16(d + 2, 20);
                d[4] = format;
                if (format == 3) {
                    d[5] = uint8_t(0x10 | track_of(position)->ctrl);
                    d[6] = cdb[6];
                }
                n = 24;  // no catalogue number, no recording code
            } else {
                return check(0x05, 0x24, 0x00);
            }
        }
        return answer(d, n, buf, limit);
    }

    Result toc(const uint8_t* cdb, uint8_t* buf, uint32_t limit) {
        bool msf = cdb[1] & 0x02;
        uint8_t format = cdb[2] & 0x0F;
        if (format == 0 && (cdb[9] >> 6)) format = uint8_t(cdb[9] >> 6);
        uint8_t start = cdb[6];
        std::vector<uint8_t> d(4);
        uint8_t first = tracks.front().number, last_no = tracks.back().number;
        d[2] = first;
        d[3] = last_no;
        auto descriptor = [&](uint8_t number, uint8_t ctrl, uint32_t lba) {
            uint8_t e[8] = {};
            e[1] = uint8_t(0x10 | ctrl);
            e[2] = number;
            put_address(e + 4, int32_t(lba), msf, true);
            d.insert(d.end(), e, e + 8);
        };
        if (format == 0) {
            if (start > last_no && start != 0xAA) return check(0x05, 0x24, 0x00);
            for (const Track& t : tracks)
                if (start != 0xAA && t.number >= start) descriptor(t.number, t.ctrl, t.start);
            descriptor(0xAA, tracks.back().ctrl, leadout);
        } else if (format == 1) {
            d[2] = d[3] = 1;  // one session
            descriptor(first, tracks.front().ctrl, tracks.front().start);
        } else {
            return check(0x05, 0x24, 0x00);
        }
        put16(d.data(), uint32_t(d.size() - 2));
        return answer(d.data(), d.size(), buf, limit);
    }

    Result play(uint32_t lba, uint16_t count) {
        if (count == 0) return Result{};
        if (uint64_t(lba) + count > leadout) return check(0x05, 0x21, 0x00);
        if (!track_of(lba)->audio) return check(0x05, 0x64, 0x00);
        position = lba;  // the image drive does not move on while it plays
        audio_status = AUDIO_PLAYING;
        return Result{};
    }

    static bool is_cue(const std::string& path) {
        if (path.size() < 4) return false;
        std::string ext = path.substr(path.size() - 4);
        for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
        return ext == ".cue" || ext == ".bin";
    }

    bool open_iso(const std::string& path) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            con.print("<error>aspi image: cannot open %s\n", path.c_str());
            return false;
        }
        uint64_t blocks = (uint64_t(st.st_size) + BLOCK - 1) / BLOCK;
        if (blocks == 0 || blocks > 450000) {  // empty, or longer than a CD
            con.print("<error>aspi image: %s is no CD image (%lld bytes)\n", path.c_str(),
                      static_cast<long long>(st.st_size));
            return false;
        }
        tracks = {Track{1, 0, uint32_t(blocks), false, 0x04}};
        leadout = uint32_t(blocks);
        return true;
    }

#if defined(TORVANE_HAVE_CDIO)
    bool open_cue(const std::string& path) {
        if (access(path.c_str(), R_OK) != 0) {
            con.print("<error>aspi image: cannot open %s\n", path.c_str());
            return false;
        }
        // The BIN/CUE reader takes the track data from the BIN beside the sheet,
        // named after it, in 2352-byte raw sectors; a BIN is opened through its sheet.
        std::string sheet = path, data;
        if (char* bin = cdio_is_cuefile(path.c_str())) {
            data = bin;
            std::free(bin);
        } else if (char* cue = cdio_is_binfile(path.c_str())) {
            sheet = cue;
            data = path;
            std::free(cue);
        }
        if (data.empty() || access(sheet.c_str(), R_OK) != 0) {
            con.print("<error>aspi image: %s has no CUE sheet\n", path.c_str());
            return false;
        }
        if (access(data.c_str(), R_OK) != 0) {
            con.print("<error>aspi image: %s needs its track data in %s\n", path.c_str(), data.c_str());
            return false;
        }
        cdio = cdio_open(path.c_str(), DRIVER_BINCUE);
        if (!cdio) {
            con.print("<error>aspi image: %s is no readable CUE sheet\n", path.c_str());
            return false;
        }
        track_t first = cdio_get_first_track_num(cdio);
        track_t n = cdio_get_num_tracks(cdio);
        lsn_t end = cdio_get_track_lsn(cdio, CDIO_CDROM_LEADOUT_TRACK);
        if (first == CDIO_INVALID_TRACK || n == CDIO_INVALID_TRACK || n == 0 || end <= 0) {
            con.print("<error>aspi image: %s lists no tracks\n", path.c_str());
            return false;
        }
        for (track_t t = first; t < first + n; ++t) {
            lsn_t lsn = cdio_get_track_lsn(cdio, t);
            if (lsn < 0 || lsn >= end) {
                con.print("<error>aspi image: %s: track %u lies outside the data\n", path.c_str(),
                          unsigned(t));
                return false;
            }
            bool audio = cdio_get_track_format(cdio, t) == TRACK_FORMAT_AUDIO;
            uint8_t ctrl = audio ? 0x00 : 0x04;
            if (cdio_get_track_copy_permit(cdio, t) == CDIO_TRACK_FLAG_TRUE) ctrl |= 0x02;
            if (audio && cdio_get_track_preemphasis(cdio, t) == CDIO_TRACK_FLAG_TRUE) ctrl |= 0x01;
            tracks.push_back(Track{uint8_t(t), uint32_t(lsn), cdio_get_track_sec_count(cdio, t),
                                   audio, ctrl});
        }
        leadout = uint32_t(end);
        return true;
    }
#else
    bool open_cue(const std::string& path) {
        con.print("<error>aspi image: %s: this build reads no CUE sheets\n", path.c_str());
        return false;
    }
#endif

    // The 2048 bytes of user data of one block.
    bool read_block(uint32_t lba, uint8_t* out) {
#if defined(TORVANE_HAVE_CDIO)
        if (cdio) {
            uint8_t raw[RAW_BLOCK];
            if (cdio_read_audio_sectors(cdio, raw, lsn_t(lba), 1) != DRIVER_OP_SUCCESS) return false;
            switch (raw[15]) {
            case 1: std::memcpy(out, raw + 16, BLOCK); break;  // mode 1
            case 2: std::memcpy(out, raw + 24, BLOCK); break;  // mode 2 form 1
            default: std::memset(out, 0, BLOCK); break;
            }
            return true;
        }
#endif
        std::memset(out, 0, BLOCK);
        ssize_t got = pread(fd, out, BLOCK, off_t(lba) * BLOCK);
        return got >= 0;  // the last block of a short file reads with zeros after its end
    }

    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
#if defined(TORVANE_HAVE_CDIO)
        if (cdio) cdio_destroy(cdio);
        cdio = nullptr;
#endif
        tracks.clear();
        leadout = 0;
        present = false;
        position = 0;
        audio_status = AUDIO_NONE;
    }

    bool present = false;
    std::vector<Track> tracks;
    uint32_t leadout = 0;
    uint32_t position = 0;
    uint8_t audio_status = AUDIO_NONE;
    Sense last;
    int fd = -1;
#if defined(TORVANE_HAVE_CDIO)
    CdIo_t* cdio = nullptr;
#endif
};

// ---------------------------------------------------------------------------------
// Real drives through libcdio's MMC pass-through.

#if defined(TORVANE_HAVE_CDIO)
class RealDrive : public Device {
public:
    explicit RealDrive(std::string p) : path(std::move(p)) {}
    ~RealDrive() override {
        if (cdio) cdio_destroy(cdio);
    }

    Result exec(const uint8_t* cdb, unsigned cdb_len, uint8_t* buf, uint32_t limit) override {
        Result r;
        if (!cdio) cdio = cdio_open(path.c_str(), DRIVER_LINUX);
        if (!cdio) {
            r.failed = true;
            r.ha_stat = 0x11;  // selection time-out: the device cannot be opened
            return r;
        }
        if (cdb_len > MAX_CDB_LEN) {  // longer command blocks are never passed on
            return check(0x05, 0x20, 0x00);
        }
        mmc_cdb_t c{};
        std::memcpy(c.field, cdb, cdb_len);
        cdio_mmc_direction_t dir = limit ? SCSI_MMC_DATA_READ : SCSI_MMC_DATA_NONE;
        driver_return_code_t rc =
            mmc_run_cmd_len(cdio, timeout_s * 1000, &c, cdb_len, dir, limit, limit ? buf : nullptr);
        if (rc == DRIVER_OP_SUCCESS) {
            r.transferred = limit;
            return r;
        }
        cdio_mmc_request_sense_t* sense = nullptr;
        int n = mmc_last_cmd_sense(cdio, &sense);
        uint8_t fixed[18];
        if (n > 0 && sense &&
            aspi_sense_to_fixed(reinterpret_cast<const uint8_t*>(sense), size_t(n), fixed)) {
            r.targ = STATUS_CHKCOND;
            r.sense = {uint8_t(fixed[2] & 0x0F), fixed[12], fixed[13], fixed[0] == 0x71};
        } else {
            r.failed = true;
        }
        if (sense) cdio_free(sense);
        return r;
    }

private:
    std::string path;
    CdIo_t* cdio = nullptr;
};

void log_handler(cdio_log_level_t level, const char message[]) {
    if (level >= CDIO_LOG_ERROR) con.print("<aspi> %s\n", message);
}
#endif

// ---------------------------------------------------------------------------------
// The library.

struct Slot {
    uint8_t ha, id, lun;
    std::unique_ptr<Device> dev;
};

std::mutex aspi_lock;

}  // namespace

struct ASPI_LIBRARY {
    std::vector<Slot> slots;
    unsigned ha_count = 0;
    ImageDrive* image = nullptr;

    Device* find(uint8_t ha, uint8_t id, uint8_t lun) {
        for (Slot& s : slots)
            if (s.ha == ha && s.id == id && s.lun == lun) return s.dev.get();
        return nullptr;
    }
};

namespace {

ASPI_LIBRARY* current = nullptr;

#if defined(TORVANE_HAVE_CDIO)
// Linux's host, channel, target and LUN of a drive, from sysfs.
bool scsi_address(const std::string& dev, unsigned& host, unsigned& target, unsigned& lun) {
    std::string name = dev.substr(dev.find_last_of('/') + 1);
    std::string link = "/sys/block/" + name + "/device";
    char resolved[PATH_MAX];
    if (!realpath(link.c_str(), resolved)) return false;
    const char* base = std::strrchr(resolved, '/');
    unsigned channel = 0;
    return base && std::sscanf(base + 1, "%u:%u:%u:%u", &host, &channel, &target, &lun) == 4;
}

void add_real_drives(ASPI_LIBRARY& lib, unsigned first_ha) {
    char** list = cdio_get_devices(DRIVER_LINUX);
    if (!list) return;
    std::vector<std::string> seen;
    unsigned next_host = 0;
    for (char** p = list; *p; ++p) {
        char resolved[PATH_MAX];
        std::string dev = realpath(*p, resolved) ? resolved : *p;
        if (std::find(seen.begin(), seen.end(), dev) != seen.end()) continue;
        seen.push_back(dev);
        unsigned host = 0, target = 0, lun = 0;
        if (!scsi_address(dev, host, target, lun)) host = next_host, target = 0, lun = 0;
        next_host = std::max(next_host, host + 1);
        if (first_ha + host > 254 || target > 254 || lun > 254) continue;
        uint8_t ha = uint8_t(first_ha + host);
        if (lib.find(ha, uint8_t(target), uint8_t(lun))) continue;
        lib.slots.push_back(Slot{ha, uint8_t(target), uint8_t(lun), std::make_unique<RealDrive>(dev)});
        lib.ha_count = std::max(lib.ha_count, unsigned(ha) + 1);
    }
    cdio_free_device_list(list);
}
#endif

void store_status(uint8_t* status, uint8_t value) {
    std::atomic_ref<uint8_t>(*status).store(value, std::memory_order_release);
}

uint8_t exec_scsi(SRB_ExecSCSICmd* s) {
    if (!current || s->SRB_HaId >= current->ha_count) return SS_INVALID_HA;
    Device* dev = current->find(s->SRB_HaId, s->SRB_Target, s->SRB_Lun);
    if (!dev) return SS_NO_DEVICE;
    const uint8_t* cdb = s->CDBByte;
    if (s->SRB_CDBLen == 0 || s->SRB_CDBLen > 16 || s->SRB_CDBLen < cdb_length_of(cdb[0]) ||
        (s->SRB_BufLen && !s->SRB_BufPointer))
        return SS_INVALID_SRB;
    Result r;
    Dir dir = direction_of(cdb[0]);
    uint32_t want = expected_length(cdb);
    if (dir == Dir::refused) {
        r = check(0x05, 0x20, 0x00);
    } else if (cdb[0] == OP_READ10 && want > s->SRB_BufLen) {
        r.failed = true;
        r.ha_stat = 0x12;  // data over-run: the buffer cannot hold the blocks
    } else {
        uint32_t limit = dir == Dir::in ? std::min(want, s->SRB_BufLen) : 0;
        r = dev->exec(cdb, cdb_length_of(cdb[0]), s->SRB_BufPointer, limit);
    }
    s->SRB_HaStat = r.ha_stat;
    s->SRB_TargStat = r.targ;
    s->SRB_BufLen = r.transferred;
    if (r.targ == STATUS_CHKCOND) {
        uint8_t sense[18];
        fixed_sense(r.sense, sense);
        std::memcpy(s->SenseArea, sense, std::min<size_t>(s->SRB_SenseLen, sizeof s->SenseArea));
    }
    return (r.failed || r.targ != STATUS_GOOD) ? SS_ERR : SS_COMP;
}

uint8_t exec_timeouts(SRB_GetSetTimeouts* s) {
    if (!current || s->SRB_HaId >= current->ha_count) return SS_INVALID_HA;
    Device* dev = current->find(s->SRB_HaId, s->SRB_Target, s->SRB_Lun);
    if (!dev) return SS_NO_DEVICE;
    if (s->SRB_Flags & SRB_TIMEOUTS_SET)
        dev->set_timeout(s->SRB_Timeout ? s->SRB_Timeout : 20);
    else
        s->SRB_Timeout = dev->timeout_s;
    return SS_COMP;
}

void unload_locked() {
    delete current;
    current = nullptr;
}

}  // namespace

ASPI_LIBRARY* aspi_load() {
    std::lock_guard<std::mutex> g(aspi_lock);
    unload_locked();
    if (aspi_simulate_missing) return nullptr;
#if defined(TORVANE_HAVE_CDIO)
    static bool cdio_ready = [] {
        cdio_log_set_handler(log_handler);
        return cdio_init();
    }();
    if (!cdio_ready) return nullptr;
#endif
    auto lib = std::make_unique<ASPI_LIBRARY>();
    std::string image = profile_get_string("aspi", "image", "", szInifilePath);
    if (!image.empty()) {
        auto drive = std::make_unique<ImageDrive>();
        drive->insert(image);  // a file that does not open leaves the drive empty
        lib->image = drive.get();
        lib->slots.push_back(Slot{0, 0, 0, std::move(drive)});
        lib->ha_count = 1;
    }
#if defined(TORVANE_HAVE_CDIO)
    if (aspi_use_real_drives) add_real_drives(*lib, lib->ha_count);
#endif
    current = lib.release();
    return current;
}

void aspi_free(ASPI_LIBRARY* lib) {
    std::lock_guard<std::mutex> g(aspi_lock);
    if (lib && lib == current) unload_locked();
}

uint32_t aspi_get_support_info() {
    std::lock_guard<std::mutex> g(aspi_lock);
    if (!current || current->ha_count == 0) return uint32_t(SS_NO_ADAPTERS) << 8;
    return uint32_t(SS_COMP) << 8 | (current->ha_count & 0xFF);
}

uint32_t aspi_send_command(void* srb) {
    if (!srb) return SS_INVALID_SRB;
    std::lock_guard<std::mutex> g(aspi_lock);
    uint8_t* head = static_cast<uint8_t*>(srb);
    uint8_t status;
    switch (head[0]) {
    case SC_EXEC_SCSI_CMD: status = exec_scsi(static_cast<SRB_ExecSCSICmd*>(srb)); break;
    case SC_GETSET_TIMEOUTS: status = exec_timeouts(static_cast<SRB_GetSetTimeouts*>(srb)); break;
    default: status = SS_INVALID_CMD; break;
    }
    store_status(head + 1, status);
    return status;
}

bool aspi_sense_to_fixed(const uint8_t* raw, size_t n, uint8_t out[18]) {
    if (!raw || n < 4) return false;
    uint8_t code = raw[0] & 0x7F;
    Sense s;
    if (code == 0x72 || code == 0x73) {  // descriptor format: key, code, qualifier up front
        s = {uint8_t(raw[1] & 0x0F), raw[2], raw[3], code == 0x73};
    } else if (code == 0x70 || code == 0x71) {
        s = {uint8_t(raw[2] & 0x0F), n > 12 ? raw[12] : uint8_t(0), n > 13 ? raw[13] : uint8_t(0),
             code == 0x71};
    } else {
        return false;
    }
    fixed_sense(s, out);
    return true;
}

bool aspi_image_insert(const std::string& path) {
    std::lock_guard<std::mutex> g(aspi_lock);
    if (!current || !current->image) return false;
    bool ok = current->image->insert(path);
    current->image->attention = ok;
    return ok;
}

void aspi_image_fail(uint8_t opcode, int count) {
    std::lock_guard<std::mutex> g(aspi_lock);
    if (!current || !current->image) return;
    current->image->fail_op = opcode;
    current->image->fail_count = count;
}

void aspi_image_eject() {
    std::lock_guard<std::mutex> g(aspi_lock);
    if (current && current->image) current->image->eject();
}
