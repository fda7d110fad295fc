// Real CD-ROM drives, reached through libcdio's MMC pass-through. Without libcdio in
// the build there are none.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/aspi_device.h"

namespace aspi_device {

struct RealDriveSlot {
    uint8_t ha, id, lun;
    std::unique_ptr<Device> dev;
};

// Sets libcdio up once (its error messages go to the console); false when it cannot run.
bool cdio_ready();

// The machine's CD-ROM drives, at adapters from first_ha on: Linux's host number added
// to first_ha, with its target and LUN.
std::vector<RealDriveSlot> find_real_drives(unsigned first_ha);

}  // namespace aspi_device
