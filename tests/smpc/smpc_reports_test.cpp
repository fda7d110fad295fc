// The status report, the pad report, interrupt-back through the time base, and the
// ini keys.
#include "frame/rti_fixture.h"


namespace {

class SmpcReport : public rtitest::Machine {
protected:
    // Output register n sits at 0x21 + 2n, on odd addresses only, so register 31 is read at 0x5F.
    uint8_t oreg(int n) { return smpc.read1(1, 0x21 + 2 * n, 0); }
    // Each byte becomes two upper-case hex digits and a space, so every expected string ends in a
    // space. The buffer of four holds "XX " and the terminator.
    std::string oregs(int from, int count) {
        std::string s;
        char b[4];
        for (int i = from; i < from + count; ++i) {
            std::snprintf(b, sizeof b, "%02X ", oreg(i));
            s += b;
        }
        return s;
    }

    // The input devices set up again with the faults injected; what that printed.
    static std::string devices_failing(uint32_t faults) {
        // The faults must be set before di_init runs so that it meets them. The capture holds only
        // the lines that di_init prints.
        di_set_faults(faults);
        con.capture_begin();
        di_init();
        return con.capture_end();
    }
    // The pad report with the right arrow held (it reaches no keyboard).
    std::string report_with_right_held() {
        // The keyboard is made active before the key goes down, so the key state reaches the
        // report.
        keys_activate(true);
        keys_set(KEY_RIGHT, true);
        smpc.keyboard_to_pad();
        return oregs(0, 8);
    }
};

TEST_F(SmpcReport, StatusReportAfterInitWithFixedClock) {
    // In the expected bytes the year comes as two digits per byte (20 26). The next byte puts the
    // third field in the high nibble and the month in the low one: 6 and 12 give 6C. Day, hour,
    // minute and second follow: 12 19 43 07.
    const HostTime t{2026, 12, 6, 12, 19, 43, 7, 500};  // Saturday, 12 December 2026
    clock_fix(&t);
    smpc.set_smpc_status(0);
    EXPECT_EQ(smpc.read1(1, 0x61, 0), 0x40);
    EXPECT_EQ(oregs(0, 16), "00 20 26 6C 12 19 43 07 00 01 3F 00 00 00 00 00 ");
    EXPECT_EQ(oreg(31), 0x10);
    // The only change is the argument, and it moves the status byte at 0x61 from 0x40 to 0x60.
    smpc.set_smpc_status(1);
    EXPECT_EQ(smpc.read1(1, 0x61, 0), 0x60);
}

TEST_F(SmpcReport, StatusReportDateFields) {
    // Worked through the same byte as above: weekday 0 with month 1 gives 01, 3 with 10 gives 3A,
    // 5 with 12 gives 5C, and 2105 is split as 21 05.
    struct { HostTime t; const char* fields; } cases[] = {
        {{1999, 1, 0, 31, 0, 0, 0, 0}, "19 99 01 31 00 00 00 "},
        {{2000, 10, 3, 9, 23, 59, 59, 0}, "20 00 3A 09 23 59 59 "},
        {{2105, 12, 5, 25, 7, 8, 9, 0}, "21 05 5C 25 07 08 09 "},
    };
    for (auto& c : cases) {
        clock_fix(&c.t);
        smpc.set_smpc_status(0);
        EXPECT_EQ(oregs(1, 7), c.fields);
    }
}

TEST_F(SmpcReport, FlagsInStatusReport) {
    smpc.write1(1, 0x1F, 0x19, 0);  // hot reset enable
    smpc.write1(1, 0x1F, 0x16, 0);  // clock set
    smpc.set_smpc_status(0);
    EXPECT_EQ(oreg(0), 0xC0);
    smpc.write1(1, 0x1F, 0x06, 0);  // sound on: bit 0 of register 10 clear
    smpc.write1(1, 0x1F, 0x0F, 0);  // 28 MHz: bit 6
    smpc.write1(1, 0x1F, 0x08, 0);  // CD on
    smpc.VCF.fetch_or(0x10);        // reset button
    smpc.set_smpc_status(0);
    // The 0x10 ORed into VCF shows here as 0x50 against the plain 0x40.
    EXPECT_EQ(smpc.read1(1, 0x61, 0), 0x50);
    EXPECT_EQ(oreg(10), 0x7E);
    EXPECT_EQ(oreg(11), 0x00);
    smpc.VCF.fetch_or(0x80000000u);  // bit 31 shows, bit 30 (CD off) never does
    // After this command only bit 31 of VCF appears in register 11, as 0x80.
    smpc.write1(1, 0x1F, 0x09, 0);
    smpc.set_smpc_status(0);
    EXPECT_EQ(oreg(11), 0x80);
}

// Field acquired false switches the keyboard off after the keys go down. Field vcf_or is ORed into
// VCF. Field status is the byte expected at 0x61.
struct PadCase {
    const char* name;
    std::vector<int> held;
    bool acquired;
    uint32_t vcf_or;
    const char* bytes;   // output registers 0-7
    uint8_t status;
};

class SmpcPad : public SmpcReport, public ::testing::WithParamInterface<PadCase> {};

TEST_P(SmpcPad, KeyboardToPad) {
    const PadCase& c = GetParam();
    // Keys are held before any deactivation, so the unacquired case proves that a held key is
    // hidden, not missing.
    for (int k : c.held) keys_set(k, true);
    if (!c.acquired) keys_activate(false);
    smpc.VCF.fetch_or(c.vcf_or);
    smpc.keyboard_to_pad();
    EXPECT_EQ(oregs(0, 8), c.bytes);
    EXPECT_EQ(smpc.read1(1, 0x61, 0), c.status);
}

// Held buttons clear bits: right and Q clear bits 7 and 3 (77). A to G clear the top five bits of
// the second byte (07). The eight pad-1 keys clear the whole byte. The 0x10 flag also raises the
// status from 0xC0 to 0xD0. Each test takes its name from the case.
INSTANTIATE_TEST_SUITE_P(
    Keys, SmpcPad,
    ::testing::Values(
        PadCase{"none", {}, true, 0, "F1 02 FF FF F1 02 FF FF ", 0xC0},
        PadCase{"right_q", {KEY_RIGHT, KEY_Q}, true, 0, "F1 02 77 FF F1 02 77 FF ", 0xC0},
        PadCase{"asdfg", {KEY_A, KEY_S, KEY_D, KEY_F, KEY_G}, true, 0, "F1 02 FF 07 F1 02 FF 07 ", 0xC0},
        PadCase{"pad1_all", {KEY_RIGHT, KEY_LEFT, KEY_DOWN, KEY_UP, KEY_Q, KEY_X, KEY_V, KEY_C}, true, 0,
                "F1 02 00 FF F1 02 00 FF ", 0xC0},
        PadCase{"other_keys", {KEY_1, KEY_9, 0x39, 0x1C}, true, 0, "F1 02 FF FF F1 02 FF FF ", 0xC0},
        PadCase{"reset_flag", {KEY_C}, true, 0x10, "F1 02 FE FF F1 02 FE FF ", 0xD0},
        PadCase{"unacquired", {KEY_RIGHT}, false, 0, "F1 02 FF FF F1 02 FF FF ", 0xC0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmpcReport, PadReportFromAMouseInSlotZeroShowsNothing) {
    // The keyboard cannot be created.
    EXPECT_EQ(devices_failing(DI_FAIL_STEP(0, 0)), "<DirectInput> DirectInput Create Keyboard Device false\nM\n");
    // With no keyboard, the right arrow leaves both data bytes at FF.
    EXPECT_EQ(report_with_right_held(), "F1 02 FF FF F1 02 FF FF ");
}

TEST_F(SmpcReport, PadReportWithNoDeviceAtAll) {
    EXPECT_EQ(devices_failing(DI_FAIL_OBJECT), "<DirectInput> DirectInput Create false\n");
    EXPECT_EQ(report_with_right_held(), "F1 02 FF FF F1 02 FF FF ");
}

TEST_F(SmpcReport, JoystickPad) {
    int j = joystick_plug();
    JOYSTATE s{};
    s.lX = 1000;
    s.rgbButtons[0] = 0x80;
    joystick_set(j, s);
    con.capture_begin();
    di_init();
    EXPECT_EQ(con.capture_end(), "<DirectInput> KM2\n");
    // Until the devices are active the joystick state stays out, so the bytes read FF.
    smpc.pad_to_pad();  // not acquired yet
    EXPECT_EQ(oregs(2, 2), "FF FF ");
    keys_activate(true);
    smpc.pad_to_pad();
    // lX of 1000 with button 0 clears bits 7 and 2, giving 7B.
    EXPECT_EQ(oregs(0, 8), "F1 02 7B FF F1 02 7B FF ");
    s = JOYSTATE{};
    s.lX = -5;
    s.lY = -5;
    for (int b : {3, 4, 5, 6, 7, 8}) s.rgbButtons[b] = 0x80;
    joystick_set(j, s);
    smpc.pad_to_pad();
    EXPECT_EQ(oregs(2, 2), "A7 07 ");
}

TEST_F(SmpcReport, InterruptBackWithStatusAndPadThroughTheTimeBase) {
    const HostTime t{2026, 12, 6, 12, 19, 43, 7, 0};
    clock_fix(&t);
    rti.pass(0);
    // ISR2 is read once before the command so that the check below looks at what the command
    // raised.
    take_isr2();
    keys_set(KEY_UP, true);
    // Registers at 0x01 and 0x03 are filled before the 0x10 command goes to 0x1F. The first period
    // brings the status report, and the write of 0x80 here asks for the second part, the pad
    // report.
    smpc.write1(1, 0x01, 0x01, 0);
    smpc.write1(1, 0x03, 0x08, 0);
    smpc.write1(1, 0x1F, 0x10, 0);
    rti.pass(rti.t_sib);
    EXPECT_EQ(take_isr2() & 0x80, 0x80u);
    EXPECT_EQ(smpc.read1(1, 0x61, 0), 0x60);
    EXPECT_EQ(oregs(0, 8), "00 20 26 6C 12 19 43 07 ");
    rti.pass(rti.t_sib);  // state 2: a new period
    smpc.write1(1, 0x01, 0x80, 0);
    rti.pass(rti.t_sib);
    EXPECT_EQ(take_isr2() & 0x80, 0x80u);
    EXPECT_EQ(smpc.read1(1, 0x61, 0), 0xC0);
    // The held up arrow clears bit 4: EF.
    EXPECT_EQ(oregs(0, 8), "F1 02 EF FF F1 02 EF FF ");
    EXPECT_EQ(smpc.VSR.load(), 0u);
}

class SmpcIni : public rtitest::Machine {
protected:
    std::string ini_text() override {
        // The value 260 is 0x104, so its low byte 4 is kept. smem4 is absent and reads 0. A
        // nonzero set_timer sets bit 15, making 0x400B8001 against the default 0x400B0001.
        return "; comment\n[system]\narea_code=260\nsmem1=5\nsmem2=100\nsmem3=255\nset_timer=7\nother=keep\n";
    }
};

TEST_F(SmpcIni, InitReadsKeysAndFreeWritesThemBack) {
    EXPECT_EQ(smpc.area_code, 4);  // low byte
    EXPECT_EQ(smpc.SMEM[0].load(), 5);
    EXPECT_EQ(smpc.SMEM[1].load(), 100);
    EXPECT_EQ(smpc.SMEM[2].load(), 255);
    EXPECT_EQ(smpc.SMEM[3].load(), 0);
    EXPECT_EQ(smpc.VCF.load(), 0x400B8001u);
    EXPECT_EQ(smpc.test, 0xFF);

    smpc.SMEM[3].store(9);
    smpc.free();
    std::string f = dir.ini_text();
    // Values are written padded to width two, hence "smem1= 5".
    EXPECT_NE(f.find("smem1= 5"), std::string::npos) << f;
    EXPECT_NE(f.find("smem2=100"), std::string::npos) << f;
    EXPECT_NE(f.find("smem3=255"), std::string::npos) << f;
    EXPECT_NE(f.find("smem4= 9"), std::string::npos) << f;
    EXPECT_NE(f.find("set_timer=1"), std::string::npos) << f;
    EXPECT_NE(f.find("area_code=260"), std::string::npos) << f;  // not written back
    EXPECT_NE(f.find("other=keep"), std::string::npos) << f;

    smpc.init();  // round trip
    EXPECT_EQ(smpc.SMEM[3].load(), 9);
    EXPECT_EQ(smpc.VCF.load() & 0x8000, 0x8000u);
}

TEST_F(SmpcIni, ClockFlagClearedWritesZero) {
    smpc.VCF.fetch_and(~0x8000u);
    smpc.free();
    // The default of 5 is used only when the key is absent, so 0 shows that free wrote the key.
    EXPECT_EQ(profile_get_int("system", "set_timer", 5, dir.ini()), 0u);
}

class SmpcEmptyIni : public rtitest::Machine {};

TEST_F(SmpcEmptyIni, Defaults) {
    EXPECT_EQ(smpc.VCF.load(), 0x400B0001u);
    EXPECT_EQ(smpc.area_code, 1);
    for (auto& b : smpc.SMEM) EXPECT_EQ(b.load(), 0);
    EXPECT_EQ(smpc.VSR.load(), 0u);
}

TEST_F(SmpcEmptyIni, FailedIniWriteIsReported) {
    // The directory does not exist, so the write fails and free prints the caution naming the
    // path.
    szInifilePath = "/nonexistent-dir/torvane.ini";
    con.capture_begin();
    smpc.free();
    EXPECT_EQ(con.capture_end(), "<Caution> SMPC keys not written to /nonexistent-dir/torvane.ini\n");
}

}  // namespace
