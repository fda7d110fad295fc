// Inside the CD drive library: what a device behind an adapter address answers with,
// and the SCSI pieces the devices share. Only the library's own files include this.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/aspi.h"
#include "host/big_endian.h"

namespace aspi_device {

constexpr uint32_t BLOCK = 2048;      // user data of a block, as READ(10) delivers it
constexpr uint32_t RAW_BLOCK = 2352;  // a whole sector, as READ CD may ask for it

struct Sense {
    uint8_t key = 0, asc = 0, ascq = 0;
    bool deferred = false;
};

struct Result {
    uint8_t targ = STATUS_GOOD;
    Sense sense;
    uint32_t transferred = 0;
    uint8_t ha_stat = 0;
    bool failed = false;  // ended with an error but no sense data
};

// A check condition with its sense key, additional code and qualifier.
inline Result check(uint8_t key, uint8_t asc, uint8_t ascq) {
    Result r;
    r.targ = STATUS_CHKCOND;
    r.sense = {key, asc, ascq, false};
    return r;
}

// 18 bytes of sense data in the fixed format.
inline void fixed_sense(const Sense& s, uint8_t out[18]) {
    std::memset(out, 0, 18);
    out[0] = s.deferred ? 0x71 : 0x70;
    out[2] = s.key & 0x0F;
    out[7] = 10;
    out[12] = s.asc;
    out[13] = s.ascq;
}

// Copies a built answer into the caller's buffer, at most limit bytes.
inline Result answer(const uint8_t* data, size_t n, uint8_t* buf, uint32_t limit) {
    Result r;
    r.transferred = uint32_t(std::min<size_t>(n, limit));
    if (r.transferred) std::memcpy(buf, data, r.transferred);
    return r;
}

// A device at one adapter, target and LUN.
class Device {
public:
    virtual ~Device() = default;
    // cdb: the command (cdb_len: the length its group code gives); buf/limit: where
    // its data goes (limit 0 for no data).
    virtual Result exec(const uint8_t* cdb, unsigned cdb_len, uint8_t* buf, uint32_t limit) = 0;
    virtual void set_timeout(uint32_t seconds) { timeout_s = seconds; }
    uint32_t timeout_s = 20;
};

}  // namespace aspi_device
