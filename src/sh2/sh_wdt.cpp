// Watchdog timer, standby control and cache control registers. Nothing counts:
// the watchdog is storage only.
#include "sh2/sh.h"

bool SH::onchip_wdt(uint32_t a, int w, bool write, uint32_t& d) {
    if (w == 2) {
        if (a == 0xFFFFFE80 && write) {  // the write form of WTCSR and WTCNT together
            trace("\tWDT_WTCSR+WDT_WTCNT < %04X\n", d);
            WDT_WTCSR = uint8_t(d >> 8);
            WDT_WTCNT = uint8_t(d);
            return true;
        }
        return false;
    }
    if (w != 1) return false;
    switch (a) {
    case 0xFFFFFE80:
        if (write) return false;
        d = WDT_WTCSR;
        trace("\tWDT_WTCSR > %02X\n", d);
        return true;
    case 0xFFFFFE81:
        if (write) return false;
        d = WDT_WTCNT;
        trace("\tWDT_WTCNT > %02X\n", d);
        return true;
    case 0xFFFFFE82:
        if (!write) return false;
        trace("\tWDT_RSTCSR < %02X\n", d);
        WDT_RSTCSR = uint8_t(d);
        return true;
    case 0xFFFFFE83:
        if (write) return false;
        d = WDT_RSTCSR;
        trace("\tWDT_RSTCSR > %02X\n", d);
        return true;
    case 0xFFFFFE91:  // standby control: accepted, nothing stored
        if (!write) return false;
        trace("\tSBYCR < %02X\n", d);
        return true;
    case 0xFFFFFE92:  // cache control: no trace line
        if (write) CACHE_CCR = uint8_t(d);
        else d = CACHE_CCR;
        return true;
    }
    return false;
}
