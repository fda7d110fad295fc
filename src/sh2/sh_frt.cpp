// Free-running timer registers (byte access only). The time base counts FRT_FRC and
// sets the flags; the bus latches the input capture.
#include "sh2/sh.h"

bool SH::onchip_frt(uint32_t a, int w, bool write, uint32_t& d) {
    if (w != 1) return false;
    const bool ocrb = FRT_TOCR & 0x10;
    uint16_t& ocr = ocrb ? FRT_OCRB : FRT_OCRA;
    switch (a) {
    case 0xFFFFFE10:
        if (write) {
            trace("\tFRT_TIER < %02X\n", d);
            FRT_TIER = uint8_t(d);
        } else {
            trace("\tFRT_TIER > %02X\n", FRT_TIER);
            d = FRT_TIER | 0x01u;
        }
        return true;
    case 0xFFFFFE11:
        if (write) {
            trace("\tFRT_FTCSR < %02X\n", d);
            FRT_FTCSR.store(uint8_t(d & 0x01));
        } else {
            d = FRT_FTCSR.load();
            trace("\tFRT_FTCSR > %02X\n", d);
        }
        return true;
    case 0xFFFFFE12:
        if (write) {
            trace("\tFRT_FRC(high) < %02X\n", d);
            FRT_FRC = uint16_t((FRT_FRC & 0x00FF) | (d << 8));
        } else {
            d = FRT_FRC >> 8;
            trace("\tFRT_FRC(high) > %02X\n", d);
        }
        return true;
    case 0xFFFFFE13:
        if (write) {
            trace("\tFRT_FRC(low ) < %02X\n", d);
            FRT_FRC = uint16_t((FRT_FRC & 0xFF00) | (d & 0xFF));
        } else {
            d = FRT_FRC & 0xFFu;
            trace("\tFRT_FRC(low ) > %02X\n", d);
        }
        return true;
    case 0xFFFFFE14:
        if (write) {
            trace(ocrb ? "\tFRT_OCRB(high) < %02X\n" : "\tFRT_OCRA(high) < %02X\n", d);
            ocr = uint16_t((ocr & 0x00FF) | (d << 8));
        } else {
            d = ocr >> 8;
            trace(ocrb ? "\tFRT_OCRB(high) > %02X\n" : "\tFRT_OCRA(high) > %02X\n", d);
        }
        return true;
    case 0xFFFFFE15:
        if (write) {
            trace(ocrb ? "\tFRT_OCRB(low ) < %02X\n" : "\tFRT_OCRA(low ) < %02X\n", d);
            ocr = uint16_t((ocr & 0xFF00) | (d & 0xFF));
        } else {
            d = ocr & 0xFFu;
            trace(ocrb ? "\tFRT_OCRB(low ) > %02X\n" : "\tFRT_OCRA(low ) > %02X\n", d);
        }
        return true;
    case 0xFFFFFE16:
        if (write) {
            trace("\tFRT_TCR < %02X\n", d);
            FRT_TCR = uint8_t(d & 0x83);
        } else {
            d = FRT_TCR;
            trace("\tFRT_TCR > %02X\n", d);
        }
        return true;
    case 0xFFFFFE17:
        if (write) {
            trace("\tFRT_TOCR < %02X\n", d);
            FRT_TOCR = uint8_t(d & 0xF3);
        } else {
            d = FRT_TOCR;
            trace("\tFRT_TOCR > %02X\n", d);
        }
        return true;
    case 0xFFFFFE18:  // input capture: read only, a write is ignored
        if (!write) {
            d = FRT_FICR >> 8;
            trace("\tFRT_FICR(high) > %02X\n", d);
        }
        return true;
    case 0xFFFFFE19:
        if (!write) {
            trace("\tFRT_FICR(low ) > %02X\n", FRT_FICR & 0xFFu);
            d = (FRT_FICR & 0xFFu) | 0xE0u;
        }
        return true;
    }
    return false;
}
