// CD block: the drive behind the drive library. Set-up and shutdown, the status
// poll behind every status report, and the monitor's drive commands.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "bus/memory.h"
#include "cd/cd.h"
#include "host/big_endian.h"
#include "host/console.h"
#include "host/profile.h"
#include "scu/scu.h"
#include "sh2/sh.h"

namespace {

constexpr uint32_t PAGE_SIZE = 0x10000;

// A request the library never finishes must not hold its thread for good.
constexpr unsigned WAIT_LIMIT_MS = 60000;

// A fresh request block of either kind for the device at ha/id/lun with these flags;
// every other field zero.
template <class SRB>
void addressed(SRB& srb, uint8_t ha, uint8_t id, uint8_t lun, uint8_t flags) {
    std::memset(&srb, 0, sizeof srb);
    srb.SRB_HaId = ha;
    srb.SRB_Target = id;
    srb.SRB_Lun = lun;
    srb.SRB_Flags = flags;
}

// A fresh SCSI request: its address and flags, its data buffer and the length of its
// command block.
void request(SRB_ExecSCSICmd& srb, uint8_t ha, uint8_t id, uint8_t lun, uint8_t flags, uint8_t* buf,
             uint32_t len, uint8_t cdb_len) {
    addressed(srb, ha, id, lun, flags);
    srb.SRB_BufLen = len;
    srb.SRB_BufPointer = buf;
    srb.SRB_CDBLen = cdb_len;
}

}  // namespace

// ---- set-up and shutdown ------------------------------------------------------

void CD::init() {
    hi_reg = 0;
    hi_mask = 0;
    cr1 = 0;
    set_cr234(0, 0, 0);
    trns_addr = 0;
    tmp_s1 = 0;
    VSR = 0;
    GetSupportInfo = nullptr;
    SendCommand = nullptr;
    std::memset(&srbgsto, 0, sizeof srbgsto);
    if (hWinASPI32) aspi_free(hWinASPI32);
    hWinASPI32 = nullptr;
    lASPIStatus = 0;
    cHaCount = 0;
    cASPIStatus = 0;

    ASPIBUF = mem.aspi_buff_addr();
    uint8_t ha = uint8_t(profile_get_int("aspi", "ha", 255, szInifilePath));
    uint8_t id = uint8_t(profile_get_int("aspi", "id", 255, szInifilePath));
    uint8_t lun = uint8_t(profile_get_int("aspi", "lun", 255, szInifilePath));
    if (ha == 0xFF || id == 0xFF || lun == 0xFF) ha = id = lun = 0xFF;
    cCD_HA = ha;
    cCD_ID = id;
    cCD_LUN = lun;

    if (!ASPIBUF) {
        con.print("<error>CD transfer page missing\n");
        return;
    }
    hWinASPI32 = aspi_load();
    if (!hWinASPI32) {
        con.print("<error>load false WNASPI32\n");
        return;
    }
    GetSupportInfo = aspi_get_support_info;
    SendCommand = aspi_send_command;

    uint32_t info = GetSupportInfo();
    lASPIStatus = info;
    cASPIStatus = uint8_t(info >> 8);
    cHaCount = uint8_t(info);
    if (cASPIStatus != SS_COMP) {
        con.print("<error>Not found ASPI Adapters.\n");
        return;
    }
    if (cCD_HA == 0xFF) aspi_device_serch();
    aspi_set_timeout();

    // The registers spell "\0CDBLOCK" until the first command.
    hi_reg = 0x0000;
    hi_mask = 0xFFFF;
    cr1 = 0x0043;
    set_cr234(0x4442, 0x4C4F, 0x434B);
}

void CD::set_cr234(uint16_t c2, uint16_t c3, uint16_t c4) {
    cr2 = c2;
    cr3 = c3;
    cr4 = c4;
}

void CD::release() {
    // Written back in decimal, so the next start reads the same address (255 included).
    const char* keys[3] = {"ha", "id", "lun"};
    const uint8_t values[3] = {cCD_HA, cCD_ID, cCD_LUN};
    for (int i = 0; i < 3; ++i) {
        char text[8];
        std::snprintf(text, sizeof text, "%2d", int(values[i]));
        if (!profile_write_string("aspi", keys[i], text, szInifilePath))
            con.print("<error>aspi: cannot write the drive address to %s\n", szInifilePath.c_str());
    }
    aspi_free(hWinASPI32);
    hWinASPI32 = nullptr;
    GetSupportInfo = nullptr;
    SendCommand = nullptr;
}

// ---- requests -------------------------------------------------------------------

void CD::aspi_wait(uint8_t* status, unsigned sleep_ms) {
    std::atomic_ref<uint8_t> st(*status);
    for (unsigned waited = 0; st.load(std::memory_order_acquire) == SS_PENDING; waited += sleep_ms) {
        if (waited >= WAIT_LIMIT_MS) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(sleep_ms));
    }
}

uint8_t CD::aspi_exec(SRB_ExecSCSICmd& srb, unsigned sleep_ms) {
    if (!SendCommand) return 0;
    srb.SRB_Cmd = SC_EXEC_SCSI_CMD;
    srb.SRB_SenseLen = SENSE_LEN;
    lASPIStatus = SendCommand(&srb);
    aspi_wait(&srb.SRB_Status, sleep_ms);
    return std::atomic_ref<uint8_t>(srb.SRB_Status).load(std::memory_order_acquire);
}

void CD::aspi_set_timeout() {
    if (!SendCommand) return;
    addressed(srbgsto, cCD_HA, cCD_ID, cCD_LUN, SRB_TIMEOUTS_SET);
    srbgsto.SRB_Cmd = SC_GETSET_TIMEOUTS;
    srbgsto.SRB_Timeout = 20;
    lASPIStatus = SendCommand(&srbgsto);
    aspi_wait(&srbgsto.SRB_Status, 10);
}

// ---- drive status poll ----------------------------------------------------------

void CD::aspi_get_cd_stat() {
    set_cr234(0xFFFF, 0xFFFF, 0xFFFF);
    if (!SendCommand) return;

    SRB_ExecSCSICmd srb;
    request(srb, cCD_HA, cCD_ID, cCD_LUN, 0x18, ASPIBUF, PAGE_SIZE, 6);  // TEST UNIT READY
    uint8_t st = aspi_exec(srb, 1);

    if (st == SS_ERR && srb.SRB_TargStat == STATUS_CHKCOND && srb.SenseArea[0] == 0x70) {
        const uint8_t* s = srb.SenseArea;
        if (s[2] == 0x02 && s[12] == 0x3A && s[13] == 0x00) {  // not ready, medium not present
            cr1 = 0x07FF;
            return;
        }
        if (s[2] == 0x06) {  // unit attention
            scu.ABUS_IAR.fetch_and(~cd_iar::DISC_CHANGE);
            sh2a.raise_isr3(cd_line::DISC_CHANGE);
            hi_reg.fetch_or(cd_hirq::DCHG);
            if (s[12] == 0x28 && s[13] == 0x00) cr1 = 0x02FF;  // not ready to ready change
            return;
        }
    }
    if (st != SS_COMP) return;

    // READ SUB-CHANNEL, current position, LBA addresses
    request(srb, cCD_HA, cCD_ID, cCD_LUN, 0x08, ASPIBUF, 0x1000, 10);
    srb.CDBByte[0] = scsi_op::READ_SUBCHANNEL;
    srb.CDBByte[2] = 0x40;
    srb.CDBByte[3] = 0x01;
    srb.CDBByte[7] = 0x10;
    st = aspi_exec(srb, 1);
    // The position is taken from the page only when the drive delivered it.
    if (st != SS_COMP || srb.SRB_BufLen < 12) return;

    const uint8_t* b = ASPIBUF;
    set_cr234(uint16_t((b[5] & 0x0F) << 12 | (b[5] >> 4) << 8 | b[6]), uint16_t(b[7] << 8 | b[9]),
              uint16_t(b[10] << 8 | b[11]));
    uint16_t state = b[1] == 0x11 ? 0x0300 : b[1] == 0x12 ? 0x0100 : 0x0200;
    cr1 = uint16_t(state | 0x00F3);
}

// ---- monitor commands -----------------------------------------------------------

void CD::aspi_device_serch() {
    cCD_HA = 0xFF;
    for (unsigned ha = 0; ha < cHaCount; ++ha) {
        for (unsigned id = 0; id < 8; ++id) {
            for (unsigned lun = 0; lun < 2; ++lun) {
                SRB_ExecSCSICmd srb;
                request(srb, uint8_t(ha), uint8_t(id), uint8_t(lun), 0x08, ASPIBUF, 0x60, 6);  // INQUIRY, 96 bytes
                srb.CDBByte[0] = scsi_op::INQUIRY;
                srb.CDBByte[4] = 0x60;
                uint8_t st = aspi_exec(srb, 10);
                if (st == SS_NO_DEVICE || st == 0) continue;
                uint8_t type = ASPIBUF[0] & 0x1F;
                con.print("HA=%d ID=%d LUN=%d ", int(ha), int(id), int(lun));
                con.print("Device=%02X", unsigned(type));
                // Only a device that answered is taken as the drive.
                if (st == SS_COMP && type == 5 && cCD_HA == 0xFF) {
                    cCD_HA = uint8_t(ha);
                    cCD_ID = uint8_t(id);
                    cCD_LUN = uint8_t(lun);
                    con.print("\tUse current Device");
                }
                con.print("\n");
            }
        }
    }
}

void CD::aspi_toc_view() {
    SRB_ExecSCSICmd srb;
    request(srb, cCD_HA, cCD_ID, cCD_LUN, 0x08, ASPIBUF, PAGE_SIZE, 10);  // READ TOC from track 0, LBA addresses
    srb.CDBByte[0] = scsi_op::READ_TOC;
    srb.CDBByte[7] = 0xFF;
    srb.CDBByte[8] = 0xFF;
    uint8_t st = aspi_exec(srb, 10);
    if (st == 0) return;

    // Only the bytes the drive delivered are listed, and never past the page.
    const uint8_t* b = ASPIBUF;
    uint32_t avail = st == SS_COMP ? std::min<uint32_t>(srb.SRB_BufLen, PAGE_SIZE) : 0;
    if (avail < 2) return;
    uint32_t length = big_endian::read16(b);
    for (uint32_t k = 0; length > k + 2 && k + 12 <= avail; k += 8) {
        con.print("Track(%02X)\t", unsigned(b[k + 6]));
        con.print("ADR/CTRL(%02X)\t", unsigned(b[k + 5]));
        con.print("Abs_ADDR(%02X%02X%02X%02X)\n", unsigned(b[k + 8]), unsigned(b[k + 9]),
                  unsigned(b[k + 10]), unsigned(b[k + 11]));
    }
}

void CD::aspi_sector_read(uint32_t addr) {
    SRB_ExecSCSICmd srb;
    request(srb, cCD_HA, cCD_ID, cCD_LUN, 0x18, ASPIBUF, PAGE_SIZE, 10);  // READ(10), one block
    srb.CDBByte[0] = scsi_op::READ10;
    srb.CDBByte[2] = uint8_t(addr >> 24);
    srb.CDBByte[3] = uint8_t(addr >> 16);
    srb.CDBByte[4] = uint8_t(addr >> 8);
    srb.CDBByte[5] = uint8_t(addr);
    srb.CDBByte[8] = 0x01;
    aspi_exec(srb, 10);
}

void CD::aspi_test() {
    uint8_t buffer[4096];
    SRB_ExecSCSICmd srb;
    request(srb, cCD_HA, cCD_ID, cCD_LUN, 0x08, buffer, 0x0FFF, 10);  // READ SUB-CHANNEL into a buffer of its own
    srb.CDBByte[0] = scsi_op::READ_SUBCHANNEL;
    srb.CDBByte[2] = 0x40;
    srb.CDBByte[3] = 0x01;
    srb.CDBByte[7] = 0x0F;
    srb.CDBByte[8] = 0xFF;
    aspi_exec(srb, 10);
}
