// The drive library's request blocks, answered by the image drive.
#include <array>
#include <cstring>
#include <filesystem>
#include <thread>

#include "cd_fixture.h"

namespace cdtest {
namespace {

class Aspi : public CdFixture {
protected:
    // The library handle from aspi_load, freed in TearDown. Tests that free it early set it to
    // null.
    ASPI_LIBRARY* lib = nullptr;
    // 64 KB filled with 0xEE, so bytes a command did not write stay recognisable.
    std::vector<uint8_t> buf = std::vector<uint8_t>(0x10000, 0xEE);

    // Writes torvane.ini with an [aspi] image line, or empty for no image, then loads the library
    // with the console captured and discarded.
    void load(const std::string& image) {
        write_file("torvane.ini", image.empty() ? "" : "[aspi]\nimage=" + image + "\n");
        con.capture_begin();
        lib = aspi_load();
        con.capture_end();
    }
    // aspi_free is called even when lib is null, as after a failed load or an early free.
    void TearDown() override {
        aspi_free(lib);
        CdFixture::TearDown();
    }

    // Builds an execute request that reads into buf. SRB_BufLen defaults to the whole buffer and
    // SRB_CDBLen is the list's size, so callers of request({}) copy their command block in and set
    // the length themselves.
    SRB_ExecSCSICmd request(std::initializer_list<uint8_t> cdb, uint32_t len = 0x10000, uint8_t flags = 0x08) {
        SRB_ExecSCSICmd srb{};
        srb.SRB_Cmd = SC_EXEC_SCSI_CMD;
        srb.SRB_Flags = flags;
        srb.SRB_BufLen = len;
        srb.SRB_BufPointer = buf.data();
        srb.SRB_SenseLen = SENSE_LEN;
        srb.SRB_CDBLen = uint8_t(cdb.size());
        std::copy(cdb.begin(), cdb.end(), srb.CDBByte);
        return srb;
    }

    // The call's return value must equal the status written into the block, and that status is
    // what the caller gets.
    uint8_t send(SRB_ExecSCSICmd& srb) {
        uint32_t r = aspi_send_command(&srb);
        EXPECT_EQ(r, srb.SRB_Status);
        return srb.SRB_Status;
    }

    // Checks for the check-condition target status and fixed-format sense (0x70). Returns sense
    // bytes 2, 12 and 13: key, code and qualifier.
    static std::array<uint8_t, 3> sense_of(const SRB_ExecSCSICmd& srb) {
        EXPECT_EQ(srb.SRB_TargStat, STATUS_CHKCOND);
        EXPECT_EQ(srb.SenseArea[0], 0x70);
        return {srb.SenseArea[2], srb.SenseArea[12], srb.SenseArea[13]};
    }

    // A command the drive refuses: the sense key, code and qualifier it reports.
    struct Refusal {
        const char* name;
        std::vector<uint8_t> cdb;
        std::array<uint8_t, 3> sense;
    };
    // Sends it over a buffer of 0xEE: an error with that sense, nothing written.
    SRB_ExecSCSICmd expect_refused(const Refusal& c) {
        // Refills the sentinel, since an earlier case may have written to buf.
        std::fill(buf.begin(), buf.end(), 0xEE);
        auto srb = request({});
        std::copy(c.cdb.begin(), c.cdb.end(), srb.CDBByte);
        srb.SRB_CDBLen = uint8_t(c.cdb.size());
        EXPECT_EQ(send(srb), SS_ERR) << c.name;
        EXPECT_EQ(sense_of(srb), c.sense) << c.name;
        EXPECT_EQ(buf[0], 0xEE) << c.name;
        return srb;
    }
};

// Six zero bytes, the TEST UNIT READY command block.
constexpr std::initializer_list<uint8_t> TUR = {0, 0, 0, 0, 0, 0};

TEST_F(Aspi, AdaptersOnlyWhereADriveIs) {
    load("");
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(aspi_get_support_info(), 0xE800u);  // no adapters
    auto srb = request(TUR);
    // With no drive there is no adapter, so even a valid command is refused at the adapter.
    EXPECT_EQ(send(srb), SS_INVALID_HA);

    load(write_iso("disc.iso", 4));
    EXPECT_EQ(aspi_get_support_info(), 0x0101u);
    // aspi_simulate_missing makes aspi_load fail, so lib is null and the library again reports no
    // adapters.
    aspi_simulate_missing = true;
    load(write_iso("disc.iso", 4));
    EXPECT_EQ(lib, nullptr);
    EXPECT_EQ(aspi_get_support_info(), 0xE800u);
}

TEST_F(Aspi, EveryRequestFinishesWithItsStatus) {
    load(write_iso("disc.iso", 4));
    struct Case {
        const char* name;
        uint8_t ha, target, lun, cdb_len;
        uint8_t status;
    } cases[] = {
        {"done", 0, 0, 0, 6, SS_COMP},
        {"invalid adapter", 1, 0, 0, 6, SS_INVALID_HA},
        {"invalid adapter 0xFF", 0xFF, 0xFF, 0xFF, 6, SS_INVALID_HA},
        {"no device at target", 0, 1, 0, 6, SS_NO_DEVICE},
        {"no device at LUN", 0, 0, 1, 6, SS_NO_DEVICE},
        {"command block too short", 0, 0, 0, 0, SS_INVALID_SRB},
    };
    // Each case changes one addressing field of a valid TEST UNIT READY. Only adapter 0, target 0,
    // LUN 0 with a non-empty command block completes.
    for (const Case& c : cases) {
        auto srb = request(TUR);
        srb.SRB_HaId = c.ha;
        srb.SRB_Target = c.target;
        srb.SRB_Lun = c.lun;
        srb.SRB_CDBLen = c.cdb_len;
        EXPECT_EQ(send(srb), c.status) << c.name;
    }
    // A bare 16-byte block: byte 0 is the request code, and byte 1 receives the status, as the
    // check below reads.
    uint8_t other[16] = {0x42};  // an unknown request code
    EXPECT_EQ(aspi_send_command(other), SS_INVALID_CMD);
    EXPECT_EQ(other[1], SS_INVALID_CMD);

    // Setting a timeout completes on adapter 0 and is refused on adapter 0xFF.
    SRB_GetSetTimeouts t{};
    t.SRB_Cmd = SC_GETSET_TIMEOUTS;
    t.SRB_Flags = SRB_TIMEOUTS_SET;
    t.SRB_Timeout = 20;
    EXPECT_EQ(aspi_send_command(&t), SS_COMP);
    t.SRB_HaId = 0xFF;
    EXPECT_EQ(aspi_send_command(&t), SS_INVALID_HA);
}

TEST_F(Aspi, DataDirectionComesFromTheCommandNotTheFlags) {
    load(write_iso("disc.iso", 4));
    for (uint8_t flags : {uint8_t(0x00), uint8_t(0x08), uint8_t(0x10), uint8_t(0x18)}) {
        std::fill(buf.begin(), buf.end(), 0xEE);
        // READ(10) of one block at block 2: the block address is in bytes 2-5 and the count in
        // bytes 7-8.
        auto srb = request({0x28, 0, 0, 0, 0, 2, 0, 0, 1, 0}, 0x10000, flags);
        ASSERT_EQ(send(srb), SS_COMP) << int(flags);
        // SRB_BufLen is rewritten to the bytes delivered, 2048 of the 0x10000 offered, whatever
        // the direction flags say.
        EXPECT_EQ(srb.SRB_BufLen, 2048u);
        EXPECT_EQ(buf[0], user_byte(2, 0));
        EXPECT_EQ(buf[2047], user_byte(2, 2047));
        EXPECT_EQ(buf[2048], 0xEE);  // one block, nothing beyond
    }
}

TEST_F(Aspi, ErrorsCarryFixedFormatSense) {
    load(write_iso("disc.iso", 4));
    const Refusal cases[] = {
        {"block past the end", {0x28, 0, 0, 0, 0, 4, 0, 0, 1, 0}, {0x05, 0x21, 0x00}},
        {"command not passed on", {0x2A, 0, 0, 0, 0, 0, 0, 0, 1, 0}, {0x05, 0x20, 0x00}},
        {"no such TOC format", {0x43, 0, 7, 0, 0, 0, 0, 0, 0xFF, 0}, {0x05, 0x24, 0x00}},
        {"play on a data track", {0x45, 0, 0, 0, 0, 0, 0, 0, 1, 0}, {0x05, 0x64, 0x00}},
    };
    // Each refusal reports no bytes delivered.
    for (const Refusal& c : cases) EXPECT_EQ(expect_refused(c).SRB_BufLen, 0u) << c.name;
    // Two 2048-byte blocks into a 2048-byte buffer are refused before any byte is written, with
    // SRB_HaStat 0x12.
    auto small = request({0x28, 0, 0, 0, 0, 0, 0, 0, 2, 0}, 2048);  // two blocks, room for one
    EXPECT_EQ(send(small), SS_ERR);
    EXPECT_EQ(small.SRB_HaStat, 0x12);
    EXPECT_EQ(buf[0], 0xEE);
}

TEST_F(Aspi, DiscChangeIsAUnitAttentionOnceAndEjectIsNoMedium) {
    load(write_iso("disc.iso", 4));
    auto tur = request(TUR);
    EXPECT_EQ(send(tur), SS_COMP);
    // Inserting a new image leaves a unit attention pending.
    ASSERT_TRUE(aspi_image_insert(write_iso("other.iso", 2)));
    auto inq = request({0x12, 0, 0, 0, 0x60, 0}, 0x60);
    EXPECT_EQ(send(inq), SS_COMP);  // INQUIRY leaves the attention pending
    tur = request(TUR);
    // The first TEST UNIT READY after the change reports the attention and the next one completes,
    // so it is reported only once.
    EXPECT_EQ(send(tur), SS_ERR);
    EXPECT_EQ(sense_of(tur), (std::array<uint8_t, 3>{0x06, 0x28, 0x00}));
    tur = request(TUR);
    EXPECT_EQ(send(tur), SS_COMP);

    // With no disc every TEST UNIT READY fails with the no-medium sense. REQUEST SENSE (0x03) then
    // hands that sense over as fixed-format data.
    aspi_image_eject();
    tur = request(TUR);
    EXPECT_EQ(send(tur), SS_ERR);
    EXPECT_EQ(sense_of(tur), (std::array<uint8_t, 3>{0x02, 0x3A, 0x00}));
    auto sense = request({0x03, 0, 0, 0, 18, 0}, 18);
    EXPECT_EQ(send(sense), SS_COMP);
    EXPECT_EQ(buf[0], 0x70);
    EXPECT_EQ(buf[2], 0x02);
    EXPECT_EQ(buf[12], 0x3A);
    // Inserting a file that does not exist fails.
    EXPECT_FALSE(aspi_image_insert(path("nothing.iso")));
}

TEST_F(Aspi, InquiryNamesACdRomDevice) {
    load(write_iso("disc.iso", 4));
    // INQUIRY with allocation length 0x60 in byte 4. Byte 0 is the CD-ROM device type, 0x80 in
    // byte 1 is the removable-medium bit, and bytes 8-15 are the vendor field.
    auto srb = request({0x12, 0, 0, 0, 0x60, 0}, 0x60);
    ASSERT_EQ(send(srb), SS_COMP);
    EXPECT_EQ(srb.SRB_BufLen, 0x60u);
    EXPECT_EQ(buf[0], 0x05);
    EXPECT_EQ(buf[1], 0x80);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&buf[8]), 8), "TORVANE ");
    std::fill(buf.begin(), buf.end(), 0xEE);
    srb = request({0x12, 0, 0, 0, 5, 0}, 0x60);  // the allocation length bounds the answer
    ASSERT_EQ(send(srb), SS_COMP);
    EXPECT_EQ(srb.SRB_BufLen, 5u);
    EXPECT_EQ(buf[5], 0xEE);
}

TEST_F(Aspi, TocAndPositionInMinutesSecondsFrames) {
    load(write_cue("disc"));
    // READ TOC with the MSF bit (0x02 in byte 1) set, from track 0 with allocation length 0xFFFF.
    // Four header bytes plus three 8-byte descriptors make 28.
    auto toc = request({0x43, 0x02, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0});
    ASSERT_EQ(send(toc), SS_COMP);
    EXPECT_EQ(toc.SRB_BufLen, 28u);
    EXPECT_EQ(buf[2], 1);
    EXPECT_EQ(buf[3], 2);
    // These are the track 2 and lead-out descriptors. With the 150-frame offset, 00:02:04 is block
    // 2*75+4-150 = 4, and 00:02:07 is block 7.
    EXPECT_EQ(std::vector<uint8_t>(&buf[12], &buf[28]),
              (std::vector<uint8_t>{0, 0x10, 2, 0, 0, 0, 2, 4, 0, 0x10, 0xAA, 0, 0, 0, 2, 7}));
    // Starting at track 2 leaves two descriptors: the data length is 2 + 2*8 = 18, and the first
    // descriptor is track 2.
    auto from2 = request({0x43, 0, 0, 0, 0, 0, 2, 0xFF, 0xFF, 0});  // from track 2 on
    ASSERT_EQ(send(from2), SS_COMP);
    EXPECT_EQ(buf[1], 18);
    EXPECT_EQ(buf[6], 2);

    auto read = request({0x28, 0, 0, 0, 0, 3, 0, 0, 1, 0});
    ASSERT_EQ(send(read), SS_COMP);
    // READ SUB-CHANNEL after reading block 3, with the MSF bit, Q data (0x40) and format 1,
    // current position, into 16 bytes.
    auto pos = request({0x42, 0x02, 0x40, 0x01, 0, 0, 0, 0, 0x10, 0});
    ASSERT_EQ(send(pos), SS_COMP);
    EXPECT_EQ(pos.SRB_BufLen, 16u);
    // The reply shows track 1, index 1. The absolute 00:02:03 is block 3 after the 150-frame
    // offset, while the track-relative 00:00:03 is 3 frames without it.
    EXPECT_EQ(std::vector<uint8_t>(&buf[0], &buf[16]),
              (std::vector<uint8_t>{0, 0x15, 0, 12, 1, 0x14, 1, 1, 0, 0, 2, 3, 0, 0, 0, 3}));
}

// READ CD of count blocks from lba: whole sectors (0xF8) or user data (0x10).
std::vector<uint8_t> read_cd(uint32_t lba, uint8_t select, uint8_t count = 1, uint8_t type = 0) {
    // Lays out a 12-byte READ CD block. Byte 1 holds the expected sector type in bits 2-4, bytes
    // 2-5 the block address big-endian, byte 8 the count and byte 9 the selection. Byte 10 is
    // zero, asking for no sub-channel data. For example, read_cd(1, 0xF8, 2) is BE 00 00 00 00 01
    // 00 00 02 F8 00 00.
    return {0xBE, uint8_t(type << 2), uint8_t(lba >> 24), uint8_t(lba >> 16), uint8_t(lba >> 8), uint8_t(lba),
            0, 0, count, select, 0, 0};
}

TEST_F(Aspi, EveryDataTrackModeServesUserDataAndWholeSectors) {
    struct Case {
        const char* mode;
        int sector_mode;       // mode byte of the header
        size_t skip, length;   // what of the whole sector the file holds
    } cases[] = {
        {"MODE1/2048", 1, 16, 2048},
        {"MODE1/2352", 1, 0, 2352},
        {"MODE2/2336", 2, 16, 2336},
        {"MODE2/2352", 2, 0, 2352},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each mode gets a file name of its own, since append_file adds to whatever a file already
        // holds.
        std::string bin = std::string("m") + std::to_string(c.length) + "_" + std::to_string(c.sector_mode) + ".bin";
        for (uint32_t lba = 0; lba < 4; ++lba) {
            auto s = raw_sector(lba, c.sector_mode);
            // Keeps only the part of each whole sector that this mode's file carries, e.g. bytes
            // 16 to 2063 for MODE1/2048.
            append_file(bin.c_str(), std::vector<uint8_t>(s.begin() + long(c.skip), s.begin() + long(c.skip + c.length)));
        }
        write_file("disc.cue", "FILE " + bin + " BINARY\nTRACK 01 " + c.mode + "\nINDEX 01 00:00:00\n");
        load(path("disc.cue"));
        for (uint32_t lba = 0; lba < 4; ++lba) {
            auto r10 = request({0x28, 0, 0, 0, 0, uint8_t(lba), 0, 0, 1, 0});
            ASSERT_EQ(send(r10), SS_COMP);
            // READ(10) must return the 2048 bytes that raw_sector(lba) holds at offset 16, for all
            // four modes.
            const auto mode1 = raw_sector(lba);
            EXPECT_EQ(std::vector<uint8_t>(buf.begin(), buf.begin() + 2048),
                      std::vector<uint8_t>(mode1.begin() + 16, mode1.begin() + 2064));

            // A whole sector: what the file holds, with sync and header built where it
            // holds none; the error codes stay zero.
            auto whole = request({});
            auto cdb = read_cd(lba, 0xF8);
            std::copy(cdb.begin(), cdb.end(), whole.CDBByte);
            whole.SRB_CDBLen = 12;
            ASSERT_EQ(send(whole), SS_COMP);
            EXPECT_EQ(whole.SRB_BufLen, 2352u);
            EXPECT_EQ(std::vector<uint8_t>(buf.begin(), buf.begin() + 2352), raw_sector(lba, c.sector_mode));

            auto user = request({});
            cdb = read_cd(lba, 0x10);
            std::copy(cdb.begin(), cdb.end(), user.CDBByte);
            user.SRB_CDBLen = 12;
            ASSERT_EQ(send(user), SS_COMP);
            EXPECT_EQ(user.SRB_BufLen, 2048u);
            EXPECT_EQ(buf[0], user_byte(lba, 0));
            EXPECT_EQ(buf[2047], user_byte(lba, 2047));
        }
        auto audio_only = request({});
        // Asking for audio sectors on a data track is refused.
        auto cdb = read_cd(0, 0xF8, 1, 1);  // expected sector type: audio
        std::copy(cdb.begin(), cdb.end(), audio_only.CDBByte);
        audio_only.SRB_CDBLen = 12;
        EXPECT_EQ(send(audio_only), SS_ERR);
        EXPECT_EQ(sense_of(audio_only), (std::array<uint8_t, 3>{0x05, 0x64, 0x00}));
        // Freed here so the next case loads its own sheet; the file is removed so the next append
        // starts empty.
        aspi_free(lib);
        lib = nullptr;
        std::filesystem::remove(path(bin.c_str()));
    }
}

TEST_F(Aspi, ModeTwoFormTwoIsNoDataForReadTen) {
    auto s = raw_sector(0, 2);
    s[18] = 0x20;  // submode: form 2
    // Form 2 user data is 2324 bytes from offset 24, filled so it differs from the rest of the
    // sector.
    for (size_t k = 24; k < 24 + 2324; ++k) s[k] = uint8_t(k * 5);
    append_file("f2.bin", s);
    write_file("disc.cue", "FILE f2.bin BINARY\nTRACK 01 MODE2/2352\nINDEX 01 00:00:00\n");
    load(path("disc.cue"));
    std::fill(buf.begin(), buf.end(), 0xEE);
    auto r10 = request({0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0});
    // READ(10) refuses the form 2 sector and writes nothing.
    EXPECT_EQ(send(r10), SS_ERR);
    EXPECT_EQ(sense_of(r10), (std::array<uint8_t, 3>{0x05, 0x64, 0x00}));
    EXPECT_EQ(buf[0], 0xEE);
    auto user = request({});
    auto cdb = read_cd(0, 0x10);
    std::copy(cdb.begin(), cdb.end(), user.CDBByte);
    user.SRB_CDBLen = 12;
    ASSERT_EQ(send(user), SS_COMP);
    // READ CD user data delivers the form 2 size, 2324 bytes.
    EXPECT_EQ(user.SRB_BufLen, 2324u);
    EXPECT_EQ(std::vector<uint8_t>(buf.begin(), buf.begin() + 2324), std::vector<uint8_t>(s.begin() + 24, s.begin() + 2348));
}

// Audio sample bytes of sector j in the order a drive delivers them (little-endian).
uint8_t sample_byte(uint32_t j, uint32_t k) { return uint8_t(0x40 + j * 5 + k * 7); }

TEST_F(Aspi, AudioComesLittleEndianWhateverTheFileOrder) {
    for (bool motorola : {false, true}) {
        SCOPED_TRACE(motorola ? "MOTOROLA" : "BINARY");
        std::vector<uint8_t> file;
        for (uint32_t j = 0; j < 3; ++j)
            for (uint32_t k = 0; k < 2352; ++k) file.push_back(sample_byte(j, motorola ? k ^ 1 : k));
        // Removed first, because append_file adds to an existing file.
        std::filesystem::remove(path("audio.bin"));
        append_file("audio.bin", file);
        write_file("disc.cue", std::string("FILE audio.bin ") + (motorola ? "MOTOROLA" : "BINARY") +
                                   "\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n");
        load(path("disc.cue"));
        // For audio, both the whole-sector and the user-data selections deliver all 2352 bytes.
        for (uint8_t select : {uint8_t(0xF8), uint8_t(0x10)}) {
            auto srb = request({});
            // Reads sectors 1 and 2, so buf byte k must come from sector 1 + k / 2352 at offset k
            // % 2352.
            auto cdb = read_cd(1, select, 2);
            std::copy(cdb.begin(), cdb.end(), srb.CDBByte);
            srb.SRB_CDBLen = 12;
            ASSERT_EQ(send(srb), SS_COMP);
            ASSERT_EQ(srb.SRB_BufLen, 2u * 2352);
            for (uint32_t k = 0; k < 2 * 2352; ++k) ASSERT_EQ(buf[k], sample_byte(1 + k / 2352, k % 2352)) << k;
        }
        // READ(10) refuses audio.
        auto r10 = request({0x28, 0, 0, 0, 0, 1, 0, 0, 1, 0});
        EXPECT_EQ(send(r10), SS_ERR);
        EXPECT_EQ(sense_of(r10), (std::array<uint8_t, 3>{0x05, 0x64, 0x00}));
        aspi_free(lib);
        lib = nullptr;
    }
}

TEST_F(Aspi, ReadCdRefusesWhatItDoesNotServe) {
    load(write_iso("disc.iso", 4));
    // A non-zero byte 10 asks for sub-channel data, and selection 0x20 asks for headers alone.
    // Type 6 is no sector type, and type 4 does not match this mode-1 disc. Blocks 3 and 4 run
    // past the fourth and last block.
    const Refusal cases[] = {
        {"sub-channel data", {0xBE, 0, 0, 0, 0, 0, 0, 0, 1, 0xF8, 0x01, 0}, {0x05, 0x24, 0x00}},
        {"headers alone", {0xBE, 0, 0, 0, 0, 0, 0, 0, 1, 0x20, 0, 0}, {0x05, 0x24, 0x00}},
        {"no such sector type", {0xBE, 6 << 2, 0, 0, 0, 0, 0, 0, 1, 0xF8, 0, 0}, {0x05, 0x24, 0x00}},
        {"mode 2 asked of mode 1", {0xBE, 4 << 2, 0, 0, 0, 0, 0, 0, 1, 0xF8, 0, 0}, {0x05, 0x64, 0x00}},
        {"past the end", {0xBE, 0, 0, 0, 0, 3, 0, 0, 2, 0xF8, 0, 0}, {0x05, 0x21, 0x00}},
    };
    for (const Refusal& c : cases) expect_refused(c);
    // Two whole sectors into 2452 bytes are refused, with SRB_BufLen left at 2352, one sector's
    // worth.
    auto small = request({}, 2352 + 100);  // room for one whole sector of two
    auto cdb = read_cd(0, 0xF8, 2);
    std::copy(cdb.begin(), cdb.end(), small.CDBByte);
    small.SRB_CDBLen = 12;
    EXPECT_EQ(send(small), SS_ERR);
    EXPECT_EQ(sense_of(small), (std::array<uint8_t, 3>{0x05, 0x24, 0x00}));
    EXPECT_EQ(small.SRB_BufLen, 2352u);
}

// A hand-written sheet with what sheets carry: comments and disc texts, a quoted name
// with a blank, an unquoted one with blanks and a '\\' into a folder whose letters differ
// in case from the file's, lower-case commands, CR LF line ends after a byte order mark,
// gaps before and after tracks, INDEX 00 to 02, and FLAGS.
TEST_F(Aspi, GapsIndexZeroAndFlagsLayTheDiscOut) {
    // Track 1's file holds the user data of four mode-1 sectors, 2048 bytes each.
    for (uint32_t lba = 0; lba < 4; ++lba) {
        auto s = raw_sector(lba);
        append_file("data one.bin", std::vector<uint8_t>(s.begin() + 16, s.begin() + 2064));
    }
    std::filesystem::create_directory(dir / "sub");
    std::vector<uint8_t> audio;
    // Ten byte-swapped audio sectors for tracks 2 and 3, under a name that differs in case from
    // the one in the sheet.
    for (uint32_t j = 0; j < 10; ++j)
        for (uint32_t k = 0; k < 2352; ++k) audio.push_back(sample_byte(j, k ^ 1));
    append_file("sub/Audio Two.BIN", audio);
    write_file("disc.cue",
               "\xEF\xBB\xBFREM COMMENT \"made by hand\"\r\n"
               "CATALOG 0000000000000\r\nPERFORMER \"Us\"\r\nTITLE \"Gaps\"\r\n"
               "FILE \"data one.bin\" BINARY\r\n"
               "  TRACK 01 MODE1/2048\r\n    INDEX 01 00:00:00\r\n    POSTGAP 00:00:02\r\n"
               "file sub\\audio two.bin motorola\r\n"
               "  TRACK 02 AUDIO\r\n    FLAGS DCP PRE\r\n    ISRC ABCDE1234567\r\n    SONGWRITER \"x\"\r\n"
               "    PREGAP 00:00:03\r\n    INDEX 01 00:00:00\r\n"
               "\ttrack 03 audio\r\n\t\tindex 00 00:00:04\r\n\t\tindex 01 00:00:06\r\n\t\tINDEX 02 00:00:07\r\n");
    load(path("disc.cue"));

    // Track 1: blocks 0-3 and a 2-block gap; track 2: a 3-block gap, then 4 blocks of
    // its file; track 3: 2 blocks of index 0 and 4 of index 1 from the same file.
    auto toc = request({0x43, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0});
    ASSERT_EQ(send(toc), SS_COMP);
    // The TOC is in LBA form, with data length 34 = 2 + 4*8 for tracks 1 to 3. The 2-block postgap
    // is blocks 4-5, track 2's pregap is 6-8 and its index 1 is 9. Track 3's index 00 at file
    // sector 4 is block 13, and its index 01 at sector 6 is 15. File sector 9 is block 18, so the
    // lead-out is 19. Track 2's control 0x13 differs from track 3's 0x10 by the bits its FLAGS
    // line sets.
    EXPECT_EQ(std::vector<uint8_t>(buf.begin(), buf.begin() + 36),
              (std::vector<uint8_t>{0, 34, 1, 3,
                                    0, 0x14, 1, 0, 0, 0, 0, 0,
                                    0, 0x13, 2, 0, 0, 0, 0, 9,
                                    0, 0x10, 3, 0, 0, 0, 0, 15,
                                    0, 0x10, 0xAA, 0, 0, 0, 0, 19}));

    struct Block {
        uint32_t lba;
        int file_sector;         // audio sector of the file, -1 for a gap
        uint8_t track, index;
        int32_t relative;        // address relative to the track's start
    } blocks[] = {
        {4, -1, 1, 1, 4},   {5, -1, 1, 1, 5},   {6, -1, 2, 0, -3}, {8, -1, 2, 0, -1},
        {9, 0, 2, 1, 0},    {12, 3, 2, 1, 3},   {13, 4, 3, 0, -2}, {15, 6, 3, 1, 0}, {18, 9, 3, 1, 3},
    };
    for (const Block& b : blocks) {
        SCOPED_TRACE(b.lba);
        auto srb = request({});
        auto cdb = read_cd(b.lba, 0xF8);
        std::copy(cdb.begin(), cdb.end(), srb.CDBByte);
        srb.SRB_CDBLen = 12;
        ASSERT_EQ(send(srb), SS_COMP);
        // Of track 1, only the postgap blocks 4 and 5 are in the table. They come back as mode-1
        // sectors built with zero user data.
        if (b.track == 1) {
            EXPECT_EQ(std::vector<uint8_t>(buf.begin(), buf.begin() + 2352),
                      raw_sector(b.lba, 1, std::vector<uint8_t>(2048, 0)));  // a data gap: header, zeros
        } else {
            // Audio gap blocks read as zeros, and other blocks as the file's sector swapped back.
            for (uint32_t k = 0; k < 2352; ++k)
                ASSERT_EQ(buf[k], b.file_sector < 0 ? 0 : sample_byte(uint32_t(b.file_sector), k)) << k;
        }
        // READ SUB-CHANNEL in LBA form puts the track in byte 6, the index in byte 7 and the
        // track-relative address in bytes 12-15. That address is read as signed and runs negative
        // through index 0.
        auto pos = request({0x42, 0, 0x40, 0x01, 0, 0, 0, 0, 0x10, 0});
        ASSERT_EQ(send(pos), SS_COMP);
        EXPECT_EQ(buf[6], b.track);
        EXPECT_EQ(buf[7], b.index);
        EXPECT_EQ(int32_t(uint32_t(buf[12]) << 24 | buf[13] << 16 | buf[14] << 8 | buf[15]), b.relative);
    }
    auto gap = request({0x28, 0, 0, 0, 0, 6, 0, 0, 1, 0});  // the audio track's gap is no data
    EXPECT_EQ(send(gap), SS_ERR);
    EXPECT_EQ(sense_of(gap), (std::array<uint8_t, 3>{0x05, 0x64, 0x00}));
}

TEST_F(Aspi, RequestsFromTwoThreadsAreCarriedOutOneAtATime) {
    load(write_iso("disc.iso", 8));
    // Each thread reads its own block up to 200 times into its own buffer and stops at the first
    // wrong result. Each flag is written by one thread only and read after the joins.
    auto worker = [](uint32_t lba, bool* ok) {
        std::vector<uint8_t> mine(2048);
        for (int i = 0; i < 200 && *ok; ++i) {
            SRB_ExecSCSICmd srb{};
            srb.SRB_Cmd = SC_EXEC_SCSI_CMD;
            srb.SRB_BufLen = 2048;
            srb.SRB_BufPointer = mine.data();
            srb.SRB_CDBLen = 10;
            srb.CDBByte[0] = 0x28;
            srb.CDBByte[5] = uint8_t(lba);
            srb.CDBByte[8] = 1;
            *ok = aspi_send_command(&srb) == SS_COMP && mine[100] == user_byte(lba, 100) &&
                  mine[2047] == user_byte(lba, 2047);
        }
    };
    bool ok1 = true, ok2 = true;
    // Blocks 1 and 6 hold different data, so a reply crossed between the threads fails the byte
    // checks.
    std::thread a(worker, 1, &ok1), b(worker, 6, &ok2);
    a.join();
    b.join();
    EXPECT_TRUE(ok1);
    EXPECT_TRUE(ok2);
}

}  // namespace
}  // namespace cdtest

namespace cdtest {
namespace {

TEST(AspiSense, BothFormatsBecomeTheFixedFormat) {
    struct Case {
        const char* name;
        std::vector<uint8_t> raw;
        bool ok;
        std::array<uint8_t, 4> fixed;  // response code, key, code, qualifier
    } cases[] = {
        {"descriptor, no medium", {0x72, 0x02, 0x3A, 0x00, 0, 0, 0, 0}, true, {0x70, 0x02, 0x3A, 0x00}},
        {"descriptor, deferred", {0x73, 0x06, 0x28, 0x00}, true, {0x71, 0x06, 0x28, 0x00}},
        {"fixed, medium changed", {0xF0, 0, 0x06, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x28, 0x00, 0, 0, 0, 0}, true, {0x70, 0x06, 0x28, 0x00}},
        {"fixed, cut short", {0x70, 0, 0x02, 0, 0, 0, 0, 0}, true, {0x70, 0x02, 0x00, 0x00}},
        {"no sense data", {0x00, 0, 0, 0}, false, {}},
        {"too short", {0x72, 0x02}, false, {}},
    };
    for (const Case& c : cases) {
        uint8_t out[18] = {};
        // aspi_sense_to_fixed fills an 18-byte fixed-format block from raw sense of the given
        // length. It fails on response code 0x00 and on too few bytes.
        EXPECT_EQ(aspi_sense_to_fixed(c.raw.data(), c.raw.size(), out), c.ok) << c.name;
        if (!c.ok) continue;
        // Descriptor codes 0x72 and 0x73 become 0x70 and 0x71, and the fixed 0xF0 comes out as
        // 0x70. A fixed block cut to 8 bytes yields zero code and qualifier.
        EXPECT_EQ((std::array<uint8_t, 4>{out[0], out[2], out[12], out[13]}), c.fixed) << c.name;
        // Every converted block carries 10 in byte 7, the additional length that makes 18 bytes in
        // all.
        EXPECT_EQ(out[7], 10) << c.name;
    }
}

}  // namespace
}  // namespace cdtest
