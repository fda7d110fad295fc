// Placeholder until the CD block lands: the drive address keys are read at start-up
// and written back at the teardown.
#include "cd/cd.h"

#include <cstdio>

#include "host/profile.h"

CD cd;
uint16_t CD::read2(uint32_t, uint16_t) { return 0; }
void CD::write2(uint32_t, uint16_t, uint16_t) {}

void CD::init() {
    cCD_HA = static_cast<uint8_t>(profile_get_int("aspi", "ha", 255, szInifilePath));
    cCD_ID = static_cast<uint8_t>(profile_get_int("aspi", "id", 255, szInifilePath));
    cCD_LUN = static_cast<uint8_t>(profile_get_int("aspi", "lun", 255, szInifilePath));
    if (cCD_HA == 255 || cCD_ID == 255 || cCD_LUN == 255) cCD_HA = cCD_ID = cCD_LUN = 255;
}

void CD::release() {
    char text[8];
    std::snprintf(text, sizeof text, "%u", unsigned(cCD_HA));
    profile_write_string("aspi", "ha", text, szInifilePath);
    std::snprintf(text, sizeof text, "%u", unsigned(cCD_ID));
    profile_write_string("aspi", "id", text, szInifilePath);
    std::snprintf(text, sizeof text, "%u", unsigned(cCD_LUN));
    profile_write_string("aspi", "lun", text, szInifilePath);
}
