// The image drive: a CD-ROM device whose disc is an image file (host/disc_image.h). It
// answers the SCSI commands a program sends a drive, from the image's track table and
// sectors, with the sense data a real drive gives.
#pragma once
#include <string>

#include "host/aspi_device.h"
#include "host/disc_image.h"

namespace aspi_device {

class ImageDrive : public Device {
public:
    // Loads the image named by the ini (a relative name against the program
    // directory). A file that cannot be used prints one console line and leaves the
    // drive without a disc.
    bool insert(const std::string& name);
    void eject();

    Result exec(const uint8_t* cdb, unsigned cdb_len, uint8_t* buf, uint32_t limit) override;

    bool attention = false;  // the next command but INQUIRY and REQUEST SENSE: medium changed
    uint8_t fail_op = 0;     // tests: the next fail_count commands with this code fail
    int fail_count = 0;

private:
    // Audio status of READ SUB-CHANNEL.
    enum : uint8_t { AUDIO_PLAYING = 0x11, AUDIO_PAUSED = 0x12, AUDIO_NONE = 0x15 };

    DiscImage image;
    uint32_t position = 0;   // block of the current position (last read or play)
    uint8_t audio_status = AUDIO_NONE;
    Sense last;              // sense of the last command, for REQUEST SENSE

    Result run(const uint8_t* cdb, uint8_t* buf, uint32_t limit);
    Result inquiry(const uint8_t* cdb, uint8_t* buf, uint32_t limit);
    Result request_sense(uint8_t* buf, uint32_t limit);
    Result read10(const uint8_t* cdb, uint8_t* buf, uint32_t limit);
    Result read_cd(const uint8_t* cdb, uint8_t* buf, uint32_t limit);
    Result subchannel(const uint8_t* cdb, uint8_t* buf, uint32_t limit);
    Result toc(const uint8_t* cdb, uint8_t* buf, uint32_t limit);
    Result play(uint32_t lba, uint16_t count);
    // Reads blocks lba.. into buf, each in the given form, as far as limit allows.
    Result read_blocks(uint32_t lba, uint32_t count, SectorForm form, uint8_t expected_type, uint8_t* buf,
                       uint32_t limit);
};

}  // namespace aspi_device
