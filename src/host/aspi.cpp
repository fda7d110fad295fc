// The CD drive library: request blocks carried out by the devices behind each adapter
// address (the image drive, real drives), one request at a time.
#include "host/aspi.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "host/aspi_device.h"
#include "host/cdio_drive.h"
#include "host/image_drive.h"
#include "host/profile.h"

// Read only after aspi_load has freed the previous library, so setting it and loading again leaves
// no library loaded.
bool aspi_simulate_missing = false;
bool aspi_use_real_drives = true;

using namespace aspi_device;

namespace {

// none: the command moves no data and the device gets limit 0; in: data flows into the caller's
// buffer; refused: answered here with a check condition and never passed to the device.
enum class Dir { none, in, refused };

// The data direction comes from the command itself, never from the request's flags.
// Commands that could change the medium or the drive's settings are not passed on.
Dir direction_of(uint8_t op) {
    switch (op) {
    case scsi_op::TEST_UNIT_READY:
    case scsi_op::PLAY_AUDIO10:
    case scsi_op::PAUSE_RESUME:
    case scsi_op::STOP_PLAY_SCAN:
        return Dir::none;
    case scsi_op::REQUEST_SENSE:
    case scsi_op::INQUIRY:
    case scsi_op::READ_CAPACITY:
    case scsi_op::READ10:
    case scsi_op::READ_CD:
    case scsi_op::READ_SUBCHANNEL:
    case scsi_op::READ_TOC:
        return Dir::in;
    default:
        return Dir::refused;
    }
}

// The group code in the top three bits gives the block length: READ10 0x28 >> 5 = 1 gives 10,
// READ_CD 0xBE >> 5 = 5 gives 12, TEST_UNIT_READY gives 6; groups 3, 4, 6 and 7 get 16, the
// longest a request can carry.
unsigned cdb_length_of(uint8_t op) {
    switch (op >> 5) {
    case 0: return 6;
    case 1: case 2: return 10;
    case 5: return 12;
    default: return 16;
    }
}

// Bytes the command asks for at most: its allocation or transfer length.
uint32_t expected_length(const uint8_t* cdb) {
    using big_endian::read16, big_endian::read24;
    // READ10 multiplies its 16-bit block count by 2048 (3 blocks give 6144 bytes); READ_CD always
    // counts 2352-byte sectors, whatever sector type the command names. Commands without data give
    // 0.
    switch (cdb[0]) {
    case scsi_op::REQUEST_SENSE: return cdb[4];
    case scsi_op::INQUIRY: return read16(cdb + 3);
    case scsi_op::READ_CAPACITY: return 8;
    case scsi_op::READ10: return uint32_t(read16(cdb + 7)) * BLOCK;
    case scsi_op::READ_CD: return read24(cdb + 6) * RAW_BLOCK;
    case scsi_op::READ_SUBCHANNEL:
    case scsi_op::READ_TOC: return read16(cdb + 7);
    default: return 0;
    }
}

// One device at its adapter, target and LUN; the slot owns the device.
struct Slot {
    uint8_t ha, id, lun;
    std::unique_ptr<Device> dev;
};

// Guards current and every device behind it: loading, freeing, requests and the image calls all
// run under it, one at a time.
std::mutex aspi_lock;

}  // namespace

// The slots in load order, the image drive's slot first when present. ha_count is one more than
// the highest adapter in use. image points at the device owned by that slot, nullptr without an
// image.
struct ASPI_LIBRARY {
    std::vector<Slot> slots;
    unsigned ha_count = 0;
    ImageDrive* image = nullptr;

    // Linear search. find_real_drives skips repeated addresses, and real drives start at ha_count,
    // after the image's adapter 0, so at most one slot matches.
    Device* find(uint8_t ha, uint8_t id, uint8_t lun) {
        for (Slot& s : slots)
            if (s.ha == ha && s.id == id && s.lun == lun) return s.dev.get();
        return nullptr;
    }
};

namespace {

// The one loaded library. Read and replaced only while aspi_lock is held.
ASPI_LIBRARY* current = nullptr;

// A release store, written after every other field: a thread that polls the status byte with an
// acquire load and sees it nonzero also sees SRB_BufLen, the statuses and the sense data.
void store_status(uint8_t* status, uint8_t value) {
    std::atomic_ref<uint8_t>(*status).store(value, std::memory_order_release);
}

uint8_t exec_scsi(SRB_ExecSCSICmd* s) {
    if (!current || s->SRB_HaId >= current->ha_count) return SS_INVALID_HA;
    Device* dev = current->find(s->SRB_HaId, s->SRB_Target, s->SRB_Lun);
    if (!dev) return SS_NO_DEVICE;
    const uint8_t* cdb = s->CDBByte;
    // The block must be at least as long as its group code demands: a READ10 with SRB_CDBLen 6 is
    // an invalid request. A nonzero buffer length needs a buffer.
    if (s->SRB_CDBLen == 0 || s->SRB_CDBLen > 16 || s->SRB_CDBLen < cdb_length_of(cdb[0]) ||
        (s->SRB_BufLen && !s->SRB_BufPointer))
        return SS_INVALID_SRB;
    Result r;
    Dir dir = direction_of(cdb[0]);
    uint32_t want = expected_length(cdb);
    if (dir == Dir::refused) {
        r = check(0x05, 0x20, 0x00);
    } else if (cdb[0] == scsi_op::READ10 && want > s->SRB_BufLen) {
        r.failed = true;
        r.ha_stat = 0x12;  // data over-run: the buffer cannot hold the blocks
    } else {
        // INQUIRY asking for 96 bytes with a 36-byte buffer gets limit 36.
        uint32_t limit = dir == Dir::in ? std::min(want, s->SRB_BufLen) : 0;
        r = dev->exec(cdb, cdb_length_of(cdb[0]), s->SRB_BufPointer, limit);
    }
    s->SRB_HaStat = r.ha_stat;
    s->SRB_TargStat = r.targ;
    // Overwrites the buffer size the caller gave; a refused or failed request leaves 0.
    s->SRB_BufLen = r.transferred;
    // Sense data is built only for a check condition. The 18 fixed bytes are cut to SRB_SenseLen
    // and to the 16-byte SenseArea.
    if (r.targ == STATUS_CHKCOND) {
        uint8_t sense[18];
        fixed_sense(r.sense, sense);
        std::memcpy(s->SenseArea, sense, std::min<size_t>(s->SRB_SenseLen, sizeof s->SenseArea));
    }
    return (r.failed || r.targ != STATUS_GOOD) ? SS_ERR : SS_COMP;
}

// Same address checks as exec_scsi. Setting 0 seconds restores the default of 20.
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

// The caller holds aspi_lock. Deleting the library destroys every slot's device, the image drive
// included.
void unload_locked() {
    delete current;
    current = nullptr;
}

}  // namespace

// Any earlier library is freed first, so a pointer from an earlier load no longer refers to a live
// library. The image drive takes adapter 0 and makes ha_count 1, so real drives begin at adapter
// 1.
ASPI_LIBRARY* aspi_load() {
    std::lock_guard<std::mutex> g(aspi_lock);
    unload_locked();
    if (aspi_simulate_missing) return nullptr;
    if (!cdio_ready()) return nullptr;
    auto lib = std::make_unique<ASPI_LIBRARY>();
    std::string image = profile_get_string("aspi", "image", "", szInifilePath);
    if (!image.empty()) {
        auto drive = std::make_unique<ImageDrive>();
        drive->insert(image);  // a file that cannot be used leaves the drive empty
        lib->image = drive.get();
        lib->slots.push_back(Slot{0, 0, 0, std::move(drive)});
        lib->ha_count = 1;
    }
    if (aspi_use_real_drives) {
        // With an image, a drive at Linux host 2 goes to adapter 3, and ha_count becomes 4.
        for (RealDriveSlot& d : find_real_drives(lib->ha_count)) {
            lib->ha_count = std::max(lib->ha_count, unsigned(d.ha) + 1);
            lib->slots.push_back(Slot{d.ha, d.id, d.lun, std::move(d.dev)});
        }
    }
    current = lib.release();
    return current;
}

void aspi_free(ASPI_LIBRARY* lib) {
    std::lock_guard<std::mutex> g(aspi_lock);
    // A pointer from an earlier load that has since been replaced is ignored, so the newer library
    // stays.
    if (lib && lib == current) unload_locked();
}

uint32_t aspi_get_support_info() {
    std::lock_guard<std::mutex> g(aspi_lock);
    // Two adapters give (SS_COMP << 8) | 2 = 0x0102.
    if (!current || current->ha_count == 0) return uint32_t(SS_NO_ADAPTERS) << 8;
    return uint32_t(SS_COMP) << 8 | (current->ha_count & 0xFF);
}

// A null block is refused before the lock is taken, and nothing is written to it.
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

// The mask drops the valid bit. Descriptor sense keeps key, code and qualifier in bytes 1 to 3.
// Fixed sense of 12 bytes or fewer has no code or qualifier, so both become 0.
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
    // Only a successful change raises the unit attention. A failed one leaves the flag clear.
    current->image->attention = ok;
    return ok;
}

void aspi_image_fail(uint8_t opcode, int count) {
    std::lock_guard<std::mutex> g(aspi_lock);
    if (!current || !current->image) return;
    // Replaces any failure that was set before.
    current->image->fail_op = opcode;
    current->image->fail_count = count;
}

void aspi_image_eject() {
    std::lock_guard<std::mutex> g(aspi_lock);
    if (current && current->image) current->image->eject();
}
