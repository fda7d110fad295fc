// The CD drive library: SCSI request blocks sent to a CD-ROM drive.
//
// The CD block talks to its drive the way a program talks to a SCSI host-adapter
// library: it fills a request block, hands it to `aspi_send_command` and waits until
// the block's status byte is no longer 0 (pending). Devices are numbered by host
// adapter, target and LUN. Two kinds of device answer:
//   - a disc image, named by the key "image" of the ini section "aspi": an ISO file
//     (2048-byte sectors, one data track) or a CUE sheet with one or several BIN files
//     (host/cue_sheet.h, host/disc_image.h). It is the first CD-ROM device: adapter 0,
//     target 0, LUN 0.
//   - real drives, reached through libcdio's MMC pass-through, on the adapters after
//     the image's, at the host, target and LUN that Linux gives them.
// With neither, the library has no adapters. Every request finishes before
// `aspi_send_command` returns (done, error with sense data, no device, invalid
// adapter); requests from different threads are carried out one at a time. Besides the
// commands the CD block sends, READ CD (0xBE) serves whole 2352-byte sectors.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// SCSI operation codes of the requests the CD block sends and the drives answer.
namespace scsi_op {
enum : uint8_t {
    TEST_UNIT_READY = 0x00,
    REQUEST_SENSE = 0x03,
    INQUIRY = 0x12,
    READ_CAPACITY = 0x25,
    READ10 = 0x28,
    READ_SUBCHANNEL = 0x42,
    READ_TOC = 0x43,
    PLAY_AUDIO10 = 0x45,
    PAUSE_RESUME = 0x4B,
    STOP_PLAY_SCAN = 0x4E,
    READ_CD = 0xBE,
};
}  // namespace scsi_op

// Request codes (SRB_Cmd).
constexpr uint8_t SC_HA_INQUIRY = 0x00;
constexpr uint8_t SC_EXEC_SCSI_CMD = 0x02;
constexpr uint8_t SC_GETSET_TIMEOUTS = 0x08;

// Request status (SRB_Status).
constexpr uint8_t SS_PENDING = 0x00;
constexpr uint8_t SS_COMP = 0x01;
constexpr uint8_t SS_ABORTED = 0x02;
constexpr uint8_t SS_ERR = 0x04;
constexpr uint8_t SS_INVALID_CMD = 0x80;
constexpr uint8_t SS_INVALID_HA = 0x81;
constexpr uint8_t SS_NO_DEVICE = 0x82;
constexpr uint8_t SS_INVALID_SRB = 0xE0;
constexpr uint8_t SS_NO_ADAPTERS = 0xE8;

// Flags (SRB_Flags). The data direction of a SCSI request is always taken from its
// command code; these bits are accepted and otherwise ignored.
constexpr uint8_t SRB_DIR_IN = 0x08;
constexpr uint8_t SRB_DIR_OUT = 0x10;
constexpr uint8_t SRB_TIMEOUTS_SET = 0x10;  // SC_GETSET_TIMEOUTS: set instead of get

constexpr int SENSE_LEN = 14;

// Target status (SRB_TargStat).
constexpr uint8_t STATUS_GOOD = 0x00;
constexpr uint8_t STATUS_CHKCOND = 0x02;

// One SCSI command with its data buffer, command block and sense area.
//
// On completion SRB_BufLen holds the number of bytes actually transferred into the
// buffer (0 for a request that failed), and SRB_TargStat / SenseArea the target's
// answer. Sense data is always in the fixed format (response code 0x70).
struct SRB_ExecSCSICmd {
    uint8_t SRB_Cmd;          // SC_EXEC_SCSI_CMD
    uint8_t SRB_Status;       // SS_*, written last
    uint8_t SRB_HaId;         // host adapter
    uint8_t SRB_Flags;
    uint32_t SRB_Hdr_Rsvd;
    uint8_t SRB_Target;       // target id
    uint8_t SRB_Lun;          // logical unit
    uint16_t SRB_Rsvd1;
    uint32_t SRB_BufLen;      // buffer size in; bytes transferred out
    uint8_t* SRB_BufPointer;  // data buffer
    uint8_t SRB_SenseLen;     // sense bytes wanted (at most SENSE_LEN + 2)
    uint8_t SRB_CDBLen;       // command block length, 1-16
    uint8_t SRB_HaStat;       // host adapter status (0)
    uint8_t SRB_TargStat;     // target status
    void* SRB_PostProc;       // unused: requests are never posted
    uint8_t SRB_Rsvd2[20];
    uint8_t CDBByte[16];
    uint8_t SenseArea[SENSE_LEN + 2];
};

// Get or set the time-out of one device (seconds).
#pragma pack(push, 1)
struct SRB_GetSetTimeouts {
    uint8_t SRB_Cmd;  // SC_GETSET_TIMEOUTS
    uint8_t SRB_Status;
    uint8_t SRB_HaId;
    uint8_t SRB_Flags;  // SRB_TIMEOUTS_SET to set
    uint32_t SRB_Hdr_Rsvd;
    uint8_t SRB_Target;
    uint8_t SRB_Lun;
    uint32_t SRB_Timeout;
};
#pragma pack(pop)
static_assert(sizeof(SRB_GetSetTimeouts) == 14);

// The loaded library. Loading reads the ini ("aspi" / "image") and looks for real
// drives; it gives nullptr when the library cannot run at all.
struct ASPI_LIBRARY;
ASPI_LIBRARY* aspi_load();
void aspi_free(ASPI_LIBRARY* lib);  // nullptr is ignored

// Support information: bits 8-15 a status (SS_COMP with adapters, SS_NO_ADAPTERS
// without), bits 0-7 the number of host adapters.
uint32_t aspi_get_support_info();

// Carries out one request block (SRB_ExecSCSICmd or SRB_GetSetTimeouts, told apart by
// the first byte). Returns the request's status, also stored in SRB_Status.
uint32_t aspi_send_command(void* srb);

// Sense data of a drive in either format (fixed 0x70/0x71 or descriptor 0x72/0x73)
// as the fixed format: 18 bytes, key in byte 2, code and qualifier in bytes 12, 13.
// False when raw holds no sense data.
bool aspi_sense_to_fixed(const uint8_t* raw, size_t n, uint8_t out[18]);

// The image drive's disc: change it (the next command but INQUIRY and REQUEST SENSE
// gets a unit attention, medium changed) or take it out (not ready, medium not
// present). Without an image drive these return false / do nothing.
bool aspi_image_insert(const std::string& path);
void aspi_image_eject();

// Tests: the image drive answers the next `count` commands with this operation code
// with a hardware error and no data.
void aspi_image_fail(uint8_t opcode, int count);

// Test switches, read by the next aspi_load: behave as a missing library; look for
// real drives (on by default).
extern bool aspi_simulate_missing;
extern bool aspi_use_real_drives;
