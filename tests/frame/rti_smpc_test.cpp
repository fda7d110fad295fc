// Delivery of the SMPC's interrupt-back results at the end of each SMPC period.
#include "frame/rti_fixture.h"

namespace {

class RtiSmpc : public rtitest::Machine {
protected:
    void SetUp() override {
        Machine::SetUp();
        rti.pass(0);  // the SMPC period starts: the next one ends at c_Vsync
        take_isr2();
        ASSERT_EQ(rti.t_sib, 6029);
    }
    void interrupt_back(uint8_t ireg0, uint8_t ireg1) {
        smpc.write1(1, 0x01, ireg0, 0);
        smpc.write1(1, 0x03, ireg1, 0);
        smpc.write1(1, 0x1F, 0x10, 0);
    }
    uint8_t oreg(int n) { return smpc.read1(1, 0x21 + 2 * n, 0); }
    uint8_t status_register() { return smpc.read1(1, 0x61, 0); }
};

struct KindCase {
    const char* name;
    uint8_t ireg0, ireg1;
    uint32_t vsr_after;  // interrupt-back state word after delivery
    bool source7;
    uint8_t status_register;
    uint8_t oreg0;
};

class RtiSmpcKinds : public RtiSmpc, public ::testing::WithParamInterface<KindCase> {};

TEST_P(RtiSmpcKinds, DeliveredWhenThePeriodEnds) {
    const KindCase& k = GetParam();
    smpc.mem[SMPC::OREG].store(0xAA);
    interrupt_back(k.ireg0, k.ireg1);
    smpc.write1(1, 0x63, 0x01, 0);  // the game's status flag stays while pending
    rti.pass(6028);
    EXPECT_EQ(take_isr2() & 0x80, 0u);
    EXPECT_EQ(smpc.read1(1, 0x63, 0), 0x01);
    rti.pass(6029);
    EXPECT_EQ(smpc.VSR.load(), k.vsr_after);
    EXPECT_EQ((take_isr2() & 0x80) != 0, k.source7);
    EXPECT_EQ(smpc.read1(1, 0x63, 0), 0x00);
    EXPECT_EQ(status_register(), k.status_register);
    EXPECT_EQ(oreg(0), k.oreg0);
    EXPECT_EQ(rti.t_sib, 6029);  // kept in the delivering pass
    rti.pass(6029);
    EXPECT_EQ(rti.t_sib, 6029 + 6029);  // a new period right after
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RtiSmpcKinds,
    ::testing::Values(KindCase{"status", 0x01, 0x00, 0x00000000, true, 0x40, 0x00},
                      KindCase{"pad", 0x00, 0x08, 0x00000000, true, 0xC0, 0xF1},
                      KindCase{"both", 0x01, 0x08, 0x20000002, true, 0x60, 0x00},
                      KindCase{"neither", 0x00, 0x00, 0x00000000, false, 0x00, 0xAA}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RtiSmpc, ContinueGivesPadReportAtTheEndOfTheRunningPeriod) {
    interrupt_back(0x01, 0x08);
    rti.pass(6029);
    take_isr2();
    ASSERT_EQ(smpc.VSR.load() & 0xF, 2u);
    rti.pass(6100);  // state 2: a new period, ending at 12129
    EXPECT_EQ(rti.t_sib, 12129);
    EXPECT_EQ(oreg(0), 0x00);
    smpc.write1(1, 0x01, 0x80, 0);  // continue
    EXPECT_EQ(smpc.VSR.load() & 0xF, 3u);
    rti.pass(12128);
    EXPECT_EQ(take_isr2() & 0x80, 0u);
    rti.pass(12129);
    EXPECT_EQ(take_isr2() & 0x80, 0x80u);
    EXPECT_EQ(smpc.VSR.load(), 0u);
    EXPECT_EQ(oreg(0), 0xF1);
    EXPECT_EQ(status_register(), 0xC0);
}

TEST_F(RtiSmpc, BreakEndsTheExchangeWithoutPadReport) {
    interrupt_back(0x01, 0x08);
    rti.pass(6029);
    take_isr2();
    smpc.write1(1, 0x01, 0x40, 0);  // break
    EXPECT_EQ(smpc.VSR.load(), 0u);
    for (int64_t t : {6029, 12058, 18087}) rti.pass(t);
    EXPECT_EQ(take_isr2() & 0x80, 0u);
    EXPECT_EQ(oreg(0), 0x00);  // still the status report
}

TEST_F(RtiSmpc, ContinueWithoutPadRequestEndsQuietly) {
    smpc.VSR = 0x00000003;  // continue given for a status-only exchange
    rti.pass(6029);
    EXPECT_EQ(smpc.VSR.load(), 0u);
    EXPECT_EQ(take_isr2() & 0x80, 0u);
}

TEST_F(RtiSmpc, SourceSevenIgnoresTheScuMask) {
    scu.INTC_IMR = 0xFFFF;
    interrupt_back(0x01, 0x00);
    rti.pass(6029);
    EXPECT_EQ(take_isr2() & 0x80, 0x80u);
}

}  // namespace
