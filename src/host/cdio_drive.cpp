// Real drives through libcdio's MMC pass-through.
#include "host/cdio_drive.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "host/console.h"

#if defined(TORVANE_HAVE_CDIO)
#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <cdio/mmc.h>
#endif

namespace aspi_device {

#if defined(TORVANE_HAVE_CDIO)
namespace {

// Opens its device on the first command and keeps the handle until it is destroyed. While opening
// fails, each command tries again.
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
        // Blocks longer than libcdio's command field get a check condition without reaching the
        // drive.
        if (cdb_len > MAX_CDB_LEN) {  // longer command blocks are never passed on
            return check(0x05, 0x20, 0x00);
        }
        mmc_cdb_t c{};
        std::memcpy(c.field, cdb, cdb_len);
        // The direction follows the limit alone: exec_scsi passes 0 for commands without data.
        cdio_mmc_direction_t dir = limit ? SCSI_MMC_DATA_READ : SCSI_MMC_DATA_NONE;
        driver_return_code_t rc =
            mmc_run_cmd_len(cdio, timeout_s * 1000, &c, cdb_len, dir, limit, limit ? buf : nullptr);
        if (rc == DRIVER_OP_SUCCESS) {
            // Reports the whole limit as transferred, not a count from the drive.
            r.transferred = limit;
            return r;
        }
        // On failure the drive's last sense data goes through aspi_sense_to_fixed back to key,
        // code and qualifier. Without usable sense data the request fails with none.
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

// Messages below error level are dropped.
void log_handler(cdio_log_level_t level, const char message[]) {
    if (level >= CDIO_LOG_ERROR) con.print("<aspi> %s\n", message);
}

// Linux's host, channel, target and LUN of a drive, from sysfs.
bool scsi_address(const std::string& dev, unsigned& host, unsigned& target, unsigned& lun) {
    // The block device's name leads through /sys/block/<name>/device to a directory named
    // host:channel:target:lun. The channel is read but dropped.
    std::string name = dev.substr(dev.find_last_of('/') + 1);
    std::string link = "/sys/block/" + name + "/device";
    char resolved[PATH_MAX];
    if (!realpath(link.c_str(), resolved)) return false;
    const char* base = std::strrchr(resolved, '/');
    unsigned channel = 0;
    return base && std::sscanf(base + 1, "%u:%u:%u:%u", &host, &channel, &target, &lun) == 4;
}

}  // namespace

bool cdio_ready() {
    // libcdio is set up once, on the first call; later calls return the first result.
    static bool ready = [] {
        cdio_log_set_handler(log_handler);
        return cdio_init();
    }();
    return ready;
}

std::vector<RealDriveSlot> find_real_drives(unsigned first_ha) {
    std::vector<RealDriveSlot> found;
    char** list = cdio_get_devices(DRIVER_LINUX);
    if (!list) return found;
    std::vector<std::string> seen;
    unsigned next_host = 0;
    for (char** p = list; *p; ++p) {
        char resolved[PATH_MAX];
        // Links to one device resolve to the same path, so each device is listed once.
        std::string dev = realpath(*p, resolved) ? resolved : *p;
        if (std::find(seen.begin(), seen.end(), dev) != seen.end()) continue;
        seen.push_back(dev);
        unsigned host = 0, target = 0, lun = 0;
        // A drive without a sysfs address takes the host after the highest seen so far: after host
        // 1 it gets host 2, target 0, LUN 0.
        if (!scsi_address(dev, host, target, lun)) host = next_host, target = 0, lun = 0;
        next_host = std::max(next_host, host + 1);
        // Adapter numbers must fit in a byte. Addresses past 254 are skipped.
        if (first_ha + host > 254 || target > 254 || lun > 254) continue;
        uint8_t ha = uint8_t(first_ha + host);
        if (std::any_of(found.begin(), found.end(), [&](const RealDriveSlot& s) {
                return s.ha == ha && s.id == target && s.lun == lun;
            }))
            continue;
        found.push_back(RealDriveSlot{ha, uint8_t(target), uint8_t(lun), std::make_unique<RealDrive>(dev)});
    }
    cdio_free_device_list(list);
    return found;
}

#else

// Without libcdio the library still loads, with the image drive only.
bool cdio_ready() { return true; }
std::vector<RealDriveSlot> find_real_drives(unsigned) { return {}; }

#endif

}  // namespace aspi_device
