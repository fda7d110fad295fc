// Small DSP programs loaded through the host port and run to their end on the DSP thread.
#include <chrono>
#include <thread>

#include "scu_fixture.h"

namespace {

constexpr uint32_t END = 0xF0000000, ENDI = 0xF8000000;

class DspThreadTest : public ScuTest {
protected:
    void SetUp() override {
        ScuTest::SetUp();
        scu_dsp.VSR = 0;
        dsp = std::thread([] { scu_dsp.main_loop(); });
    }
    void TearDown() override {
        stop_thread();
        ScuTest::TearDown();
    }
    void stop_thread() {
        if (!dsp.joinable()) return;
        thread_request_stop(ROLE_DSP1);
        dsp.join();
    }
    static uint32_t bank0(unsigned k) { return scu_dsp.read4(0x800 + 4 * k); }
    std::thread dsp;
};

// LOP = 3, TOP = 2; word 2 stores 7 through MC0; BTM back to it; END.
const std::initializer_list<uint32_t> LOOP = {0xA8000003, 0x00001B02, 0x00001007, 0xE0000000, END};

TEST_F(DspThreadTest, LoopRunsItsBodyLopPlusOneTimes) {
    load(0, LOOP);
    start();
    ASSERT_TRUE(scu_dsp.wait_stopped(2000));
    EXPECT_EQ(scu_dsp.CT0, 4);
    for (unsigned k = 0; k < 4; k++) EXPECT_EQ(bank0(k), 7u);
    EXPECT_EQ(bank0(4), 0u);
    EXPECT_EQ(scu_dsp.LOP, 0);
    EXPECT_EQ(scu_dsp.PC.load(), 5);
    EXPECT_EQ(host_read(0x80), 0u);  // execute bit clear, no I flag
}

TEST_F(DspThreadTest, StartWithoutPcBitGoesOnAfterTheEnd) {
    load(0, LOOP);
    start();
    ASSERT_TRUE(scu_dsp.wait_stopped(2000));
    start();  // zero words up to 255, then the program again from word 0
    ASSERT_TRUE(scu_dsp.wait_stopped(2000));
    EXPECT_EQ(scu_dsp.CT0, 8);
    EXPECT_EQ(scu_dsp.PC.load(), 5);
}

TEST_F(DspThreadTest, ConditionalJumpChoosesTheEnd) {
    // [M0] = 0x10 into A and P, SUB sets Z, then JMP Z,20 / JMP NZ,20.
    const struct {
        uint32_t jump;
        uint32_t pcp;
        uint8_t pc;
    } cases[] = {{0xD3080020, SCU_DSP::PCP_Z | SCU_DSP::PCP_I, 0x21}, {0xD2080020, SCU_DSP::PCP_Z, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jump);
        scu_dsp.CT0 = 0;
        load(0x20, {ENDI});
        load(0, {0x80000010, 0x00001C00, 0x01860000, 0x14000000, c.jump, END});
        start();
        ASSERT_TRUE(scu_dsp.wait_stopped(2000));
        EXPECT_EQ(host_read(0x80), c.pcp);
        EXPECT_EQ(scu_dsp.PC.load(), c.pc);
    }
}

TEST_F(DspThreadTest, ImmediateToPcJumpsAndTraces) {
    scu_dsp.VSR = 0x20;
    load(0x40, {ENDI});
    load(0, {0xB0000040});
    con.capture_begin();
    start();
    ASSERT_TRUE(scu_dsp.wait_stopped(2000));
    stop_thread();
    EXPECT_EQ(con.capture_end(), "00000000 B0000040 MVI 00040,[PC]\n00000040 F8000000 ENDI\n");
    EXPECT_EQ(scu_dsp.TOP, 0);
    EXPECT_EQ(scu_dsp.PC.load(), 0x41);
    EXPECT_EQ(host_read(0x80), SCU_DSP::PCP_I);
}

TEST_F(DspThreadTest, HostStopIsNeverUndoneByFlagUpdates) {
    load(0, {0x10000000, 0xD0000000});  // ADD; JMP 00
    for (int i = 0; i < 100; i++) {
        host_write(0x80, SCU_DSP::PCP_EX | 0x8000);
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        host_write(0x80, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        ASSERT_EQ(host_read(0x80) & SCU_DSP::PCP_EX, 0u) << "round " << i;
    }
}

TEST_F(DspThreadTest, ProgramFullOfLoopWordsStillShutsDown) {
    host_write(0x80, 0x8000);
    host_write(0x84, 0xA8000FFF);  // MVI FFF,LOP
    for (int i = 1; i < 256; i++) host_write(0x84, 0xE8000000);  // LPS
    con.capture_begin();
    start();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto t0 = std::chrono::steady_clock::now();
    stop_thread();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    char want[96];
    snprintf(want, sizeof want, "<SCU DSP> LPS nested deeper than %d at %02X: loop skipped\n",
             SCU_DSP::LPS_DEPTH_MAX, SCU_DSP::LPS_DEPTH_MAX + 1);
    EXPECT_EQ(con.capture_end(), want);
}

TEST_F(DspThreadTest, RunIsTheSynchronousLoop) {
    stop_thread();
    thread_reset_stops();
    load(0, LOOP);
    start();
    EXPECT_EQ(scu_dsp.run(3), 3u);
    EXPECT_EQ(scu_dsp.PC.load(), 3);
    EXPECT_EQ(scu_dsp.run(1000), 8u);  // (BTM, body) three times, BTM falling through, END
    EXPECT_EQ(scu_dsp.PCP.load(), 0u);
    EXPECT_EQ(scu_dsp.run(1000), 0u);
}

}  // namespace
