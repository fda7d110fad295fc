// The image drive's SCSI commands.
#include "host/image_drive.h"

#include <vector>

#include "host/console.h"
#include "host/profile.h"

namespace aspi_device {

namespace {

using big_endian::read16;
using big_endian::read24;
using big_endian::read32;
using big_endian::write16;
using big_endian::write32;

// An address field of READ TOC and READ SUB-CHANNEL: a block address, or minutes,
// seconds and frames (absolute ones counted from 2 seconds before block 0).
void put_address(uint8_t* p, int32_t lba, bool msf, bool absolute) {
    if (!msf) {
        write32(p, uint32_t(lba));
        return;
    }
    int32_t f = lba + (absolute ? 150 : 0);
    if (f < 0) f = 0;
    p[0] = 0;
    p[1] = uint8_t(f / (60 * 75));
    p[2] = uint8_t(f / 75 % 60);
    p[3] = uint8_t(f % 75);
}

// READ CD's expected sector type: 0 any, 1 audio, 2 mode 1, 3-5 mode 2 (formless, form 1,
// form 2: the form is not told apart here).
bool of_type(const DiscTrack& t, uint8_t type) {
    switch (type) {
    case 0: return true;
    case 1: return t.audio();
    case 2: return t.mode == TrackMode::mode1_2048 || t.mode == TrackMode::mode1_2352;
    default: return t.mode == TrackMode::mode2_2336 || t.mode == TrackMode::mode2_2352;
    }
}

}  // namespace

bool ImageDrive::insert(const std::string& name) {
    eject();
    std::string error;
    if (!image.open(profile_path(name), error)) {
        con.print("<error>aspi image: %s\n", error.c_str());
        return false;
    }
    position = image.tracks().front().start;
    return true;
}

void ImageDrive::eject() {
    image.close();
    position = 0;
    audio_status = AUDIO_NONE;
    attention = false;
}

Result ImageDrive::exec(const uint8_t* cdb, unsigned, uint8_t* buf, uint32_t limit) {
    uint8_t op = cdb[0];
    if (fail_count > 0 && op == fail_op) {
        --fail_count;
        Result r = check(0x04, 0x44, 0x00);  // internal target failure
        last = r.sense;
        return r;
    }
    if (op == scsi_op::INQUIRY) return inquiry(cdb, buf, limit);
    if (op == scsi_op::REQUEST_SENSE) return request_sense(buf, limit);
    Result r = run(cdb, buf, limit);
    last = r.targ == STATUS_CHKCOND ? r.sense : Sense{};
    return r;
}

Result ImageDrive::run(const uint8_t* cdb, uint8_t* buf, uint32_t limit) {
    if (attention) {
        attention = false;
        return check(0x06, 0x28, 0x00);  // not ready to ready change, medium changed
    }
    if (image.empty()) return check(0x02, 0x3A, 0x00);  // medium not present
    switch (cdb[0]) {
    case scsi_op::TEST_UNIT_READY: return Result{};
    case scsi_op::READ_CAPACITY: {
        uint8_t d[8];
        write32(d, image.leadout() - 1);
        write32(d + 4, BLOCK);
        return answer(d, 8, buf, limit);
    }
    case scsi_op::READ10: return read10(cdb, buf, limit);
    case scsi_op::READ_CD: return read_cd(cdb, buf, limit);
    case scsi_op::READ_SUBCHANNEL: return subchannel(cdb, buf, limit);
    case scsi_op::READ_TOC: return toc(cdb, buf, limit);
    case scsi_op::PLAY_AUDIO10: return play(read32(cdb + 2), read16(cdb + 7));
    case scsi_op::PAUSE_RESUME:  // only while a play is in progress or paused
        if (audio_status != AUDIO_PAUSED && audio_status != AUDIO_PLAYING) break;
        audio_status = (cdb[8] & 1) ? AUDIO_PLAYING : AUDIO_PAUSED;
        return Result{};
    case scsi_op::STOP_PLAY_SCAN: audio_status = AUDIO_NONE; return Result{};
    default: return check(0x05, 0x20, 0x00);  // invalid command operation code
    }
    return check(0x05, 0x2C, 0x00);  // command sequence error
}

Result ImageDrive::inquiry(const uint8_t* cdb, uint8_t* buf, uint32_t limit) {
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

Result ImageDrive::request_sense(uint8_t* buf, uint32_t limit) {
    Sense s = last;
    if (attention) {
        attention = false;
        s = {0x06, 0x28, 0x00, false};
    } else if (image.empty()) {
        s = {0x02, 0x3A, 0x00, false};
    }
    last = {};
    uint8_t d[18];
    fixed_sense(s, d);
    return answer(d, sizeof d, buf, limit);
}

Result ImageDrive::read_blocks(uint32_t lba, uint32_t count, SectorForm form, uint8_t expected_type,
                               uint8_t* buf, uint32_t limit) {
    if (uint64_t(lba) + count > image.leadout()) return check(0x05, 0x21, 0x00);  // out of range
    Result r;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t sector[RAW_BLOCK];
        uint32_t n = 0;
        SectorRead got = of_type(image.track_of(lba + i), expected_type)
                             ? image.read(lba + i, form, sector, n)
                             : SectorRead::illegal_mode;
        Result e;
        if (got == SectorRead::illegal_mode)
            e = check(0x05, 0x64, 0x00);  // illegal mode for this track
        else if (got == SectorRead::read_error)
            e = check(0x03, 0x11, 0x00);  // unrecovered read error
        else if (r.transferred + n > limit)
            e = check(0x05, 0x24, 0x00);  // the buffer cannot hold the blocks
        if (e.targ != STATUS_GOOD) {
            e.transferred = r.transferred;
            return e;
        }
        std::memcpy(buf + r.transferred, sector, n);
        r.transferred += n;
        position = lba + i;
    }
    audio_status = AUDIO_NONE;
    return r;
}

Result ImageDrive::read10(const uint8_t* cdb, uint8_t* buf, uint32_t limit) {
    return read_blocks(read32(cdb + 2), read16(cdb + 7), SectorForm::data2048, 0, buf, limit);
}

// READ CD: whole sectors (main channel selection 0xF8: sync, headers, user data, error
// codes) or user data alone (0x10); no sub-channel and no C2 error data.
Result ImageDrive::read_cd(const uint8_t* cdb, uint8_t* buf, uint32_t limit) {
    const uint8_t expected_type = (cdb[1] >> 2) & 7;
    const uint32_t count = read24(cdb + 6);
    if (expected_type > 5 || cdb[10] != 0 || (cdb[9] != 0xF8 && cdb[9] != 0x10 && cdb[9] != 0))
        return check(0x05, 0x24, 0x00);  // invalid field in the command
    if (cdb[9] == 0) return Result{};     // no main channel data asked for
    return read_blocks(read32(cdb + 2), count, cdb[9] == 0xF8 ? SectorForm::whole : SectorForm::user,
                       expected_type, buf, limit);
}

Result ImageDrive::subchannel(const uint8_t* cdb, uint8_t* buf, uint32_t limit) {
    bool msf = cdb[1] & 0x02;
    bool subq = cdb[2] & 0x40;
    uint8_t format = cdb[3];
    uint8_t d[24] = {};
    d[1] = audio_status;
    size_t n = 4;
    if (subq) {
        const DiscTrack& t = image.track_of(position);
        if (format == 1) {
            write16(d + 2, 12);
            d[4] = 0x01;
            d[5] = uint8_t(0x10 | t.ctrl);
            d[6] = t.number;
            d[7] = position < t.start ? 0 : 1;  // index 0: the gap before the track's start
            put_address(d + 8, int32_t(position), msf, true);
            put_address(d + 12, int32_t(position - t.start), msf, false);
            n = 16;
        } else if (format == 2 || format == 3) {
            write16(d + 2, 20);
            d[4] = format;
            if (format == 3) {
                d[5] = uint8_t(0x10 | t.ctrl);
                d[6] = cdb[6];
            }
            n = 24;  // no catalogue number, no recording code
        } else {
            return check(0x05, 0x24, 0x00);
        }
    }
    return answer(d, n, buf, limit);
}

Result ImageDrive::toc(const uint8_t* cdb, uint8_t* buf, uint32_t limit) {
    bool msf = cdb[1] & 0x02;
    uint8_t format = cdb[2] & 0x0F;
    if (format == 0 && (cdb[9] >> 6)) format = uint8_t(cdb[9] >> 6);
    uint8_t start = cdb[6];
    const std::vector<DiscTrack>& tracks = image.tracks();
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
        for (const DiscTrack& t : tracks)
            if (start != 0xAA && t.number >= start) descriptor(t.number, t.ctrl, t.start);
        descriptor(0xAA, tracks.back().ctrl, image.leadout());
    } else if (format == 1) {
        d[2] = d[3] = 1;  // one session
        descriptor(first, tracks.front().ctrl, tracks.front().start);
    } else {
        return check(0x05, 0x24, 0x00);
    }
    write16(d.data(), uint16_t(d.size() - 2));
    return answer(d.data(), d.size(), buf, limit);
}

Result ImageDrive::play(uint32_t lba, uint16_t count) {
    if (count == 0) return Result{};
    if (uint64_t(lba) + count > image.leadout()) return check(0x05, 0x21, 0x00);
    if (!image.track_of(lba).audio()) return check(0x05, 0x64, 0x00);
    position = lba;  // the image drive does not move on while it plays
    audio_status = AUDIO_PLAYING;
    return Result{};
}

}  // namespace aspi_device
