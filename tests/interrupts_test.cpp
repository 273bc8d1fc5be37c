// Interrupt acceptance: priorities against the mask, the NMI, the delay, the
// frame and the vector read, the messages.
#include "tests/cpu_fixture.h"

namespace {

// Gives each vector a handler address of its own, so PC alone tells which vector was taken: $44
// leads to $4440.
constexpr uint32_t handler_of(uint32_t vector) { return 0x4000 + 0x10 * vector; }

class Interrupts : public CpuTest {
protected:
    void SetUp() override {
        CpuTest::SetUp();
        // Covers vectors 0 to $6F, beyond the highest one used here, $6C. The table ends at $1BF,
        // well below the code and the handlers.
        for (uint32_t vector = 0; vector < 0x70; ++vector) memory.write_long(4 * vector, handler_of(vector));
        mc68k.VSR = vsr::interrupt_accept | vsr::display_device_access | vsr::display_code;
        mc68k.interrupt_delay_step = 256;
        mc68k.A(7) = 0x8000;
        mc68k.PC = 0x2000;
        // Runs only when no interrupt is accepted, so its trace line and PC at $2002 mark a step
        // without one.
        put_words(0x2000, {0x4E71});  // NOP
    }
};

TEST_F(Interrupts, HighestRequestAboveTheMaskIsTaken) {
    struct Case {
        uint16_t sr;
        uint32_t nmi;
        uint16_t mfp, scc, io;
        int vector;  // -1: none
        unsigned level;
        const char* message;
        uint16_t mfp_after, scc_after, io_after;
    };
    // A source is taken only if its level is above the mask in SR bits 8-10, except the NMI, which
    // passes mask 7. Within one pending word the highest eligible bit wins and gives the vector:
    // MFP $0011 has bit 4 on top, so $40 + 4 = $44, and bit 0 stays pending. The I/O word mixes
    // levels: bits 8 and 11 are taken at level 3, bits 0 and 12 at level 1.
    const Case cases[] = {
        {0x2000, 0, 0x0011, 0, 0, 0x44, 6, "MFP Timer-D\n", 0x0001, 0, 0},
        {0x2600, 0, 0x0011, 0, 0, -1, 0, "", 0x0011, 0, 0},
        {0x2500, 0, 0x0011, 0x0004, 0, 0x44, 6, "MFP Timer-D\n", 0x0001, 0x0004, 0},
        {0x2600, 0, 0x0011, 0x0004, 0, -1, 0, "", 0x0011, 0x0004, 0},
        {0x2400, 0, 0, 0x8004, 0, 0x5F, 5, "SCC A Sp.Rx Condition\n", 0, 0x0004, 0},
        {0x2000, 0, 0, 0, 0x1001, 0x6C, 1, "SPC Int.SCSI interrupt\n", 0, 0, 0x0001},
        {0x2000, 0, 0, 0, 0x0001, 0x60, 1, "FDC Status interrupt\n", 0, 0, 0},
        {0x2100, 0, 0, 0, 0x100F, -1, 0, "", 0, 0, 0x100F},
        {0x2300, 0, 0, 0, 0x0100, -1, 0, "", 0, 0, 0x0100},
        {0x2200, 0, 0, 0, 0x0900, 0x6B, 3, "DMAC 3-ADPCM Xfer Error\n", 0, 0, 0x0100},
        {0x2000, 0, 0, 0, 0xF000, 0x6C, 1, "SPC Int.SCSI interrupt\n", 0, 0, 0xE000},
        {0x2000, 0, 0, 0, 0xE000, -1, 0, "", 0, 0, 0xE000},  // bits 13-15 select nothing
        {0x2700, 1, 0x8000, 0, 0, 31, 7, "Non Maskable Interrupt\n", 0x8000, 0, 0},
        {0x2000, 1, 0x8000, 0, 0, 31, 7, "Non Maskable Interrupt\n", 0x8000, 0, 0},
        {0x2000, 2, 0, 0, 0, -1, 0, "", 0, 0, 0},  // only bit 0 requests the NMI
    };
    for (const Case& c : cases) {
        const int at = static_cast<int>(&c - cases);
        mc68k.SR = c.sr;
        mc68k.nmi_pending = c.nmi;
        mc68k.mfp_pending = c.mfp;
        mc68k.scc_pending = c.scc;
        mc68k.io_pending = c.io;
        // The row before may have left 256 steps of delay, which would hold off this row's
        // request.
        mc68k.interrupt_delay = 0;
        mc68k.A(7) = 0x8000;
        mc68k.PC = 0x2000;
        capture.clear();
        step();
        if (c.vector < 0) {
            EXPECT_EQ(capture.text(), "00002000 4E71                     NOP\n") << at;
            EXPECT_EQ(mc68k.PC, 0x2002u) << at;
            EXPECT_EQ(mc68k.interrupt_delay, 0u) << at;
            continue;
        }
        EXPECT_EQ(capture.text(), c.message) << at;  // and nothing of the fetched NOP
        EXPECT_EQ(mc68k.PC, handler_of(c.vector)) << at;
        EXPECT_EQ(mc68k.A(7), 0x7FFAu) << at;
        EXPECT_EQ(memory.read_word(0x7FFA), c.sr) << at;
        EXPECT_EQ(memory.read_long(0x7FFC), 0x2000u) << at;
        // The mask rises to the accepted level: $2500 with level 6 becomes $2600.
        EXPECT_EQ(mc68k.SR, (c.sr & ~0x0700) | c.level << 8) << at;
        EXPECT_EQ(mc68k.nmi_pending, c.nmi & ~1u) << at;
        EXPECT_EQ(mc68k.mfp_pending, c.mfp_after) << at;
        EXPECT_EQ(mc68k.scc_pending, c.scc_after) << at;
        EXPECT_EQ(mc68k.io_pending, c.io_after) << at;
        EXPECT_EQ(mc68k.interrupt_delay, 256u) << at;
    }
}

// Pending bit 6 of the MFP gives vector $46 at level 6. Acceptance saves the user's A7 in USP,
// builds the 6-byte frame below $9000, sets S and clears T, so SR goes from $8000 to $2600. No
// display bit is set, so no message appears.
TEST_F(Interrupts, UserStateAcceptanceSwapsStacksAndMessagesNeedTheirBit) {
    mc68k.VSR = vsr::interrupt_accept;
    mc68k.SR = 0x8000;  // user state, T set
    mc68k.A(7) = 0x7000;
    mc68k.SSP = 0x9000;
    mc68k.mfp_pending = 0x0040;
    step();
    EXPECT_EQ(capture.text(), "");
    EXPECT_EQ(mc68k.USP, 0x7000u);
    EXPECT_EQ(mc68k.A(7), 0x8FFAu);
    EXPECT_EQ(mc68k.SR, 0x2600);
    EXPECT_EQ(mc68k.PC, handler_of(0x46));
}

// The first step takes $6C and loads the delay with 3. The next three run the NOP while it falls
// to 2, 1 and 0, also in the step with acceptance off, and only the fourth takes the remaining
// request, $60.
TEST_F(Interrupts, DelayCountsDownEveryStepBeforeAnythingIsLookedAt) {
    mc68k.SR = 0x2000;
    mc68k.io_pending = 0x1001;
    mc68k.interrupt_delay_step = 3;
    step();  // $6C, then 3 steps of delay
    EXPECT_EQ(mc68k.PC, handler_of(0x6C));
    for (int i = 0; i < 3; ++i) {
        mc68k.PC = 0x2000;
        // Acceptance raised the mask to 1, which would block the level 1 request still waiting;
        // with the mask back at 0, only the delay holds it off.
        mc68k.SR = 0x2000;
        mc68k.VSR = i == 1 ? 0 : vsr::interrupt_accept;
        step();
        EXPECT_EQ(mc68k.PC, 0x2002u) << i;
        EXPECT_EQ(mc68k.interrupt_delay, static_cast<uint32_t>(2 - i));
    }
    mc68k.PC = 0x2000;
    step();
    EXPECT_EQ(mc68k.PC, handler_of(0x60));
    EXPECT_EQ(mc68k.io_pending, 0);

    // Without acceptance, requests stay pending and the delay stays 0.
    mc68k.VSR = 0;
    mc68k.interrupt_delay = 0;
    mc68k.mfp_pending = 1;
    mc68k.PC = 0x2000;
    step();
    EXPECT_EQ(mc68k.PC, 0x2002u);
    EXPECT_EQ(mc68k.mfp_pending, 1);
}

}  // namespace
