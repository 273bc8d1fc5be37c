// The DMA controller: registers, the start bit, the three transfers, the
// chain bound, stop requests and the configuration error.
#include <string>

#include "machine/attention.h"
#include "tests/device_fixture.h"

namespace {

// The block is 256 bytes and its channels lie $40 apart, so a register of another channel is
// channel * $40 plus the offset listed below: channel 2's MTC is at $80 + $0A = $8A, channel 3's
// CCR at $C0 + $07 = $C7.
constexpr uint32_t dmac_base = 0xE84000;
// Channel 0's registers.
constexpr uint32_t csr = dmac_base + 0x00, cer = dmac_base + 0x01, ocr = dmac_base + 0x05,
                   scr = dmac_base + 0x06, ccr = dmac_base + 0x07, mtc = dmac_base + 0x0A,
                   mar = dmac_base + 0x0C, dar = dmac_base + 0x14, btc = dmac_base + 0x1A,
                   bar = dmac_base + 0x1C;

// What a run of channel 0 prints when nothing cuts it. Tests compare the whole captured text with
// it, so an extra cut message or log line fails them.
const std::string channel_0_lines = "\tDMAC\tChannel #0 Active.\n\tDMAC\tOperation #0 completed.\n";

class Dmac : public DeviceTest {
protected:
    // The base SetUp must come first, because it frees every page and would drop the ones
    // allocated here. Page $01 holds the source bytes, $02 is the usual destination and $03 holds
    // the chain entries. Page $E8 stays absent, so register accesses still reach the device
    // decode.
    void SetUp() override {
        DeviceTest::SetUp();
        for (uint16_t page : {0x01, 0x02, 0x03}) ASSERT_EQ(memory.alloc_page(page), 1);
        for (uint32_t i = 0; i < 0x10000; ++i) memory.write_byte(0x010000 + i, source_byte(i));
    }

    // The factor 7 is odd, so 256 successive offsets give 256 different bytes before the pattern
    // repeats: offsets 0 to 3 give $01, $08, $0F and $16.
    static uint8_t source_byte(uint32_t i) { return static_cast<uint8_t>(i * 7 + 1); }

    // True when `count` bytes at `to` hold the source bytes from offset `from`.
    static bool holds_source(uint32_t to, uint32_t from, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i)
            if (memory.read_byte(to + i) != source_byte(from + i)) return false;
        return true;
    }

    // Has to be a byte write, since a word write only stores the start bit. The transfer runs
    // inside this write, so a test can check memory and registers as soon as it returns.
    static void start_channel_0() { memory.write_byte(ccr, 0x80); }

    // An array entry is six bytes, a long address and a word count, so the next one begins at `at`
    // + 6.
    static void put_entry(uint32_t at, uint32_t address, uint16_t units) {
        memory.write_long(at, address);
        memory.write_word(at + 4, units);
    }

    // A linked entry is an array entry with the long address of the next one behind it, ten bytes
    // in all. A `next` of 0 ends the chain.
    static void put_link(uint32_t at, uint32_t address, uint16_t units, uint32_t next) {
        put_entry(at, address, units);
        memory.write_long(at + 6, next);
    }

    // Channel 0 set for a chain: OCR, SCR, BTC, BAR and DAR.
    static void set_chain(uint8_t operation, uint8_t sequence, uint16_t entries, uint32_t base, uint32_t device) {
        // Byte writes start any channel whose start bit is set, so these setup writes rely on CCR
        // being clear. MAR and MTC are left as they were.
        memory.write_byte(ocr, operation);
        memory.write_byte(scr, sequence);
        memory.write_word(btc, entries);
        memory.write_long(bar, base);
        memory.write_long(dar, device);
    }
};

// The changes are signed and apply to the registers' final values. In SCR the low two bits steer
// DAR and the next two MAR, 01 up and 10 down: $0A counts both down, $01 counts only DAR up.
struct NormalCase {
    const char* name;
    uint8_t ocr, scr;  // OCR without DIR
    uint16_t mtc;
    uint32_t bytes;  // moved
    int32_t mar_change, dar_change;
};

TEST_F(Dmac, NormalTransfersInEachDirectionAndSize) {
    // The source is $010000 and the destination $020000: DIR 0 copies from
    // MAR to DAR, DIR 1 from DAR to MAR.
    const NormalCase cases[] = {
        {"bytes, both count up", 0x00, 0x05, 16, 16, 16, 16},
        {"bytes, neither counts", 0x00, 0x00, 16, 16, 0, 0},
        {"words", 0x10, 0x05, 8, 16, 16, 16},
        {"long words", 0x20, 0x05, 4, 16, 16, 16},
        {"size 11 is bytes", 0x30, 0x05, 5, 5, 5, 5},
        {"both count down", 0x20, 0x0A, 2, 8, -8, -8},
        {"both count bits set: unchanged", 0x00, 0x0F, 3, 3, 0, 0},
        {"DAR counts, MAR not", 0x10, 0x01, 2, 4, 0, 4},
        {"MTC 0 moves nothing", 0x00, 0x05, 0, 0, 0, 0},
    };
    for (const NormalCase& c : cases) {
        // The direction bit swaps which register names the source, so the addresses swap with it
        // and one data check serves both directions.
        for (bool device_to_memory : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (device_to_memory ? ", DIR 1" : ", DIR 0"));
            const uint32_t mar_start = device_to_memory ? 0x020000 : 0x010000;
            const uint32_t dar_start = device_to_memory ? 0x010000 : 0x020000;
            // Earlier passes leave source bytes here, which could make a transfer that moved
            // nothing look right.
            for (uint32_t i = 0; i < 0x40; ++i) memory.write_byte(0x020000 + i, 0);
            memory.write_byte(ocr, static_cast<uint8_t>(c.ocr | (device_to_memory ? 0x80 : 0x00)));
            memory.write_byte(scr, c.scr);
            memory.write_word(mtc, c.mtc);
            memory.write_long(mar, mar_start);
            memory.write_long(dar, dar_start);
            capture.clear();
            start_channel_0();
            EXPECT_EQ(capture.text(), channel_0_lines);
            // The expected bytes lie in rising order from the two start addresses in each row,
            // even where SCR holds a register still or counts it down. SCR shows only in the MAR
            // and DAR values checked below.
            EXPECT_TRUE(holds_source(0x020000, 0, c.bytes));
            EXPECT_EQ(memory.read_byte(0x020000 + c.bytes), 0) << "no byte beyond the count";
            // The signed change becomes unsigned before the addition, so a downward count wraps to
            // the right value: $010000 and -8 give $00FFF8.
            EXPECT_EQ(memory.read_long(mar), mar_start + c.mar_change);
            EXPECT_EQ(memory.read_long(dar), dar_start + c.dar_change);
            EXPECT_EQ(memory.read_word(mtc), 0);
            EXPECT_EQ(memory.read_byte(csr), 0xE0);
            EXPECT_EQ(memory.read_byte(cer), 0x00);
            // The start bit has to be gone by now, or the next pass's byte write to OCR would
            // start the channel half set up.
            EXPECT_EQ(memory.read_byte(ccr), 0x00);
        }
    }
}

TEST_F(Dmac, LogLinesComeBeforeTheChannelLinesAndOnlyWithTheSwitch) {
    memory.write_word(mtc, 1);
    memory.write_long(mar, 0x010000);
    memory.write_long(dar, 0x020000);
    // Switched on only after the setup, so the start write is the only register access that can
    // log. Its line comes first because the access is logged before the channel runs.
    log_on();
    capture.clear();
    start_channel_0();
    EXPECT_EQ(capture.text(), "\tDMAC\tW1\t4007 < 80\n" + channel_0_lines);
}

TEST_F(Dmac, ArrayChainMovesEachEntryToTheCurrentDar) {
    put_entry(0x030000, 0x010000, 4);
    put_entry(0x030006, 0x010100, 3);
    // SCR $01 lets DAR count up and $00 holds it. The entries are reused, but BTC has run down to
    // 0 and is set again by set_chain.
    for (uint8_t sequence : {0x01, 0x00}) {
        SCOPED_TRACE(sequence);
        for (uint32_t i = 0; i < 0x10; ++i) memory.write_byte(0x020000 + i, 0);
        set_chain(0x08, sequence, 2, 0x030000, 0x020000);
        capture.clear();
        start_channel_0();
        EXPECT_EQ(capture.text(), channel_0_lines);
        EXPECT_EQ(memory.read_word(btc), 0);
        if (sequence == 0x01) {  // consecutive entries continue where the last ended
            EXPECT_TRUE(holds_source(0x020000, 0, 4));
            EXPECT_TRUE(holds_source(0x020004, 0x100, 3));
            EXPECT_EQ(memory.read_long(dar), 0x020007u);
        } else {  // every entry starts at the same DAR
            EXPECT_TRUE(holds_source(0x020000, 0x100, 3));
            // The second entry's three bytes cover the first three of the four moved before, so
            // only the first entry's last byte is still visible.
            EXPECT_EQ(memory.read_byte(0x020003), source_byte(3));
            EXPECT_EQ(memory.read_long(dar), 0x020000u);
        }
    }
}

TEST_F(Dmac, LinkedArrayChainFollowsTheLinksToZero) {
    put_link(0x030000, 0x010000, 2, 0x030100);
    put_link(0x030100, 0x010100, 3, 0);
    // $1C is $10 for words plus $0C for the linked array. Counts are in units, so 2 and 3 words
    // move 4 + 6 bytes and DAR ends at $02000A.
    set_chain(0x1C, 0x01, 0x1234, 0x030000, 0x020000);  // words, linked array
    start_channel_0();
    EXPECT_EQ(capture.text(), channel_0_lines);
    EXPECT_TRUE(holds_source(0x020000, 0, 4));
    EXPECT_TRUE(holds_source(0x020004, 0x100, 6));
    EXPECT_EQ(memory.read_long(dar), 0x02000Au);
    EXPECT_EQ(memory.read_word(btc), 0x1234) << "not used";
    EXPECT_EQ(memory.read_byte(csr), 0xE0);
}

TEST_F(Dmac, ALinkChainWithoutEndIsCutAfterItsLimit) {
    put_link(0x030000, 0x010000, 1, 0x030010);
    put_link(0x030010, 0x010001, 1, 0x030000);  // back to the first entry
    set_chain(0x0C, 0x01, 0, 0x030000, 0x020000);
    start_channel_0();
    EXPECT_EQ(capture.text(),
              "\tDMAC\tChannel #0 Active.\n\tDMAC\tChannel #0 chain cut after 65536 links.\n"
              "\tDMAC\tOperation #0 completed.\n");
    // Each link moves one byte, so DAR advances by the limit itself, 65536, to $030000. The last
    // byte lands at $02FFFF, just below the entries, which therefore stay intact while the chain
    // circles.
    EXPECT_EQ(memory.read_long(dar), 0x020000u + DMAC::link_limit);
    EXPECT_EQ(memory.read_byte(csr), 0xE0);
    EXPECT_EQ(memory.read_byte(cer), 0x00);
}

// Two entries of $8001 bytes move more than 64 KB, all of it.
TEST_F(Dmac, ChainsOfMoreThan64KUnitsRunToTheirEnd) {
    for (uint8_t operation : {0x08, 0x0C}) {  // bytes: array, linked array
        SCOPED_TRACE(operation);
        const bool linked = operation == 0x0C;
        if (linked) {
            // The entries sit at $038000 because the destination runs past page $02: 2 * $8001 =
            // $10002 bytes from $020000 end at $030002, which would overwrite entries placed at
            // $030000.
            put_link(0x038000, 0x010000, 0x8001, 0x038100);
            put_link(0x038100, 0x010100, 0x8001, 0);
        } else {
            put_entry(0x038000, 0x010000, 0x8001);
            put_entry(0x038006, 0x010100, 0x8001);
        }
        set_chain(operation, 0x01, 2, 0x038000, 0x020000);
        capture.clear();
        start_channel_0();
        EXPECT_EQ(capture.text(), channel_0_lines);
        EXPECT_EQ(memory.read_long(dar), 0x030002u);
        EXPECT_EQ(memory.read_word(btc), linked ? 2 : 0);
        EXPECT_TRUE(holds_source(0x020000, 0, 0x8001));
        EXPECT_TRUE(holds_source(0x028001, 0x100, 0x8001));
        EXPECT_EQ(memory.read_byte(csr), 0xE0);
    }
}

// 256 entries of $FFFF bytes and one of $101, 16,777,217 units, more than
// the 24-bit space: every unit moves. Each entry starts at the one DAR, so the
// last entry's bytes lie over the start of the others' and its last unit is
// the byte at DAR + $100. MAR counts each unit; BTC counts the array's entries
// down and is not used by the link chain.
TEST_F(Dmac, AFiniteChainMovesEveryUnitHoweverMany) {
    constexpr uint32_t entries = 257, device = 0x020000, last_source = 0x031000;
    // Differs from the fill of page $01 at the byte that matters: offset $100 gives $A5 here and
    // $01 there, so the last entry's final unit can be told from the same byte of an earlier
    // entry.
    for (uint32_t i = 0; i <= 0x100; ++i) memory.write_byte(last_source + i, static_cast<uint8_t>(0xA5 ^ i));
    for (uint8_t operation : {0x08, 0x0C}) {  // bytes: array, linked array
        SCOPED_TRACE(operation);
        const bool linked = operation == 0x0C;
        for (uint32_t entry = 0; entry < entries; ++entry) {
            const uint32_t at = 0x030000 + (linked ? 10 : 6) * entry;
            const bool last = entry == entries - 1;
            // Serves both layouts. In the array, entries are 6 bytes apart and each next entry
            // overwrites the zero link of the one before, so they must be written in rising order.
            // Even the linked list, 257 * 10 bytes, ends below last_source.
            put_link(at, last ? last_source : 0x010000, last ? 0x101 : 0xFFFF,
                     linked && !last ? at + 10 : 0);
        }
        set_chain(operation, 0x04, entries, 0x030000, device);  // MAR counts up, DAR stays
        // A chain takes its addresses from the entries and only counts in MAR, so starting from 0
        // makes its final value the number of units moved.
        memory.write_long(mar, 0);
        memory.write_byte(device + 0x100, 0);
        capture.clear();
        start_channel_0();
        const std::string text = capture.text();
        // Compared as a bool so that a failure prints at most 400 characters of what may be a very
        // long text.
        EXPECT_TRUE(text == channel_0_lines) << text.substr(0, 400);
        EXPECT_EQ(memory.read_long(mar), 256u * 0xFFFF + 0x101) << "16,777,217 units";
        EXPECT_EQ(memory.read_long(dar), device);
        EXPECT_EQ(memory.read_byte(device + 0x100), static_cast<uint8_t>(0xA5 ^ 0x100)) << "the last unit moved";
        EXPECT_TRUE(holds_source(device + 0x101, 0x101, 0xFFFF - 0x101)) << "the entry before it whole";
        EXPECT_EQ(memory.read_word(btc), linked ? entries : 0);
        EXPECT_EQ(memory.read_byte(csr), 0xE0);
    }
}

// A lowered bound (the fuzz targets') and a stop request that is waiting
// when the channel starts cut a transfer without chaining too: MTC keeps
// the units not moved.
TEST_F(Dmac, ALoweredBoundOrAStopRequestCutsATransferWithoutChaining) {
    struct Case {
        uint32_t bound;
        bool stop;
        const char* line;
        uint16_t mtc_after;
    };
    const Case cases[] = {
        {10, false, "\tDMAC\tChannel #0 transfer cut after 10 units.\n", 6},
        {DMAC::no_unit_bound, true, "\tDMAC\tChannel #0 transfer cut after 0 units.\n", 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Set in both passes, so the bound of 10 does not carry over into the stop request's case.
        // The fixture's DMAC{} resets it for the next test.
        dmac.unit_bound = c.bound;
        if (c.stop) cpu_attention.raise(Attention::stop_request);
        memory.write_byte(scr, 0x05);
        memory.write_word(mtc, 16);
        memory.write_long(mar, 0x010000);
        memory.write_long(dar, 0x020000);
        capture.clear();
        start_channel_0();
        // The fixture resets the device blocks but not cpu_attention, so the request raised above
        // is taken here and not left for a later test.
        cpu_attention.take();
        EXPECT_EQ(capture.text(),
                  std::string("\tDMAC\tChannel #0 Active.\n") + c.line + "\tDMAC\tOperation #0 completed.\n");
        EXPECT_EQ(memory.read_word(mtc), c.mtc_after);
        // MAR advances only by what was moved: 10 units leave MTC 6 and MAR $01000A, while a stop
        // seen before the first unit leaves both as they were.
        EXPECT_EQ(memory.read_long(mar), 0x010000u + (16 - c.mtc_after));
        EXPECT_EQ(memory.read_byte(csr), 0xE0);
    }
}

TEST_F(Dmac, ChainModeNotAllowedIsAnErrorThatStopsLaterChannels) {
    memory.write_byte(ocr, 0x04);
    memory.write_byte(csr, 0x00);
    // The word covers SCR and CCR, so $0080 puts $00 in SCR and the start bit in CCR at $C7. Both
    // channels are now waiting, and the next byte write decides what runs.
    memory.write_word(dmac_base + 0xC6, 0x0080);  // channel 3: STR, stored by a word write
    memory.write_word(dmac_base + 0x06, 0x0080);  // channel 0 likewise
    EXPECT_EQ(capture.text(), "");
    memory.write_byte(dmac_base + 0x30, 0x00);  // any byte write starts them
    // No completion line follows the error, and channel 3 prints nothing although its start bit is
    // set.
    EXPECT_EQ(capture.text(), "\tDMAC\tChannel #0 Active.\n");
    EXPECT_EQ(memory.read_byte(cer), 0x01);
    EXPECT_EQ(memory.read_byte(csr) & 0x18, 0x10) << "ERR set, ACT clear";
    EXPECT_EQ(memory.read_byte(ccr), 0x00);
    EXPECT_EQ(memory.read_byte(dmac_base + 0xC7), 0x80) << "channel 3 not started";
}

TEST_F(Dmac, AStartBitWrittenByAWordTakesEffectAtTheNextByteWrite) {
    memory.write_word(dmac_base + 0x8A, 2);  // channel 2: MTC 2, bytes, MAR, DAR
    memory.write_long(dmac_base + 0x8C, 0x010000);
    memory.write_long(dmac_base + 0x94, 0x020000);
    memory.write_word(dmac_base + 0x86, 0x0580);  // SCR $05, CCR with STR
    EXPECT_EQ(capture.text(), "");
    EXPECT_EQ(memory.read_word(0x020000), 0);
    // The address belongs to channel 3's registers, which shows that the byte write need not touch
    // the channel it starts.
    memory.write_byte(dmac_base + 0xFF, 0x00);
    EXPECT_EQ(capture.text(), "\tDMAC\tChannel #2 Active.\n\tDMAC\tOperation #2 completed.\n");
    EXPECT_TRUE(holds_source(0x020000, 0, 2));
    EXPECT_EQ(memory.read_byte(dmac_base + 0x80), 0xE0);
}

TEST_F(Dmac, ATransferIntoTheBlockStoresWithoutStartingChannels) {
    // Channel 0 writes $80 into its own CCR, then into channel 1's CCR.
    memory.write_byte(0x010000, 0x80);
    memory.write_byte(0x010001, 0x80);
    memory.write_word(mtc, 1);
    memory.write_long(mar, 0x010000);
    memory.write_long(dar, ccr);
    start_channel_0();
    // Had the store started the channel again at once, its lines would appear twice. The $80 that
    // remains also shows that the start bit is cleared before the data moves, not after.
    EXPECT_EQ(capture.text(), channel_0_lines);
    EXPECT_EQ(memory.read_byte(ccr), 0x80) << "stored, started by the next byte write";

    // This is itself a byte write, but it replaces the waiting start bit with 0 first, so nothing
    // runs.
    memory.write_byte(ccr, 0x00);
    memory.write_word(mtc, 1);
    memory.write_long(mar, 0x010001);
    // $47 is channel 1's CCR. That channel's MTC is still 0, so it runs and completes without
    // moving a unit.
    memory.write_long(dar, dmac_base + 0x47);
    capture.clear();
    start_channel_0();  // channel 1, started by the transfer's store, runs after it
    EXPECT_EQ(capture.text(), channel_0_lines + "\tDMAC\tChannel #1 Active.\n\tDMAC\tOperation #1 completed.\n");
}

TEST_F(Dmac, MultiByteRegistersAreBigEndianAndWrapWithinTheBlock) {
    memory.write_long(mar, 0x00123456);
    EXPECT_EQ(memory.read_byte(dmac_base + 0x0C), 0x00);
    EXPECT_EQ(memory.read_byte(dmac_base + 0x0D), 0x12);
    EXPECT_EQ(memory.read_byte(dmac_base + 0x0E), 0x34);
    EXPECT_EQ(memory.read_byte(dmac_base + 0x0F), 0x56);
    memory.write_byte(csr, 0x12);
    memory.write_byte(cer, 0x34);
    EXPECT_EQ(memory.read_word(csr), 0x1234);
    memory.write_long(dmac_base + 0xFE, 0xAABBCCDD);
    // Looks at the storage directly, because a read that wraps in the same way could not show
    // where the bytes went.
    EXPECT_EQ(dmac.bytes[0xFE], 0xAA);
    EXPECT_EQ(dmac.bytes[0xFF], 0xBB);
    EXPECT_EQ(dmac.bytes[0x00], 0xCC);
    EXPECT_EQ(dmac.bytes[0x01], 0xDD);
    EXPECT_EQ(memory.read_word(dmac_base + 0xFF), 0xBBCC);
    // Starts at $FD, which was never written, so a zero byte comes before $AA, $BB and the $CC
    // that wrapped to offset 0.
    EXPECT_EQ(memory.read_long(dmac_base + 0xFD), 0x00AABBCCu);
    EXPECT_EQ(capture.text(), "");
}

}  // namespace
