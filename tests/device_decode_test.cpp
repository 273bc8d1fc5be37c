// The device decode: which addresses and widths reach a block, and which the
// memory map logs as unmapped.
#include <cstdio>
#include <string>

#include "tests/device_fixture.h"

namespace {

// The values are the access widths in bytes and also separate bits, so a set of widths is their OR
// and & tests membership: b | w is 3, and 3 & 4 is 0, so a long access is not taken.
enum : int { none = 0, b = 1, w = 2, l = 4 };

struct DecodeCase {
    uint32_t address;
    int reads, writes;  // the widths that a block takes
};

// For a read, value is ignored, since the line carries none.
std::string unmapped_line(uint32_t address, int width, bool write, uint32_t value) {
    char line[64];
    // The value gets two digits per byte: width 2 with $1111 at $00E80030 ends in "00E80030", a
    // tab and "1111". The value must fit the width, because the field size is a minimum and does
    // not cut digits.
    if (write) std::snprintf(line, sizeof line, "\t<DEVICE>\tW%d\t%08X\t%0*X\n", width, address, 2 * width, value);
    else std::snprintf(line, sizeof line, "\t<DEVICE>\tR%d\t%08X\n", width, address);
    return line;
}

class DeviceDecode : public DeviceTest {};

// The fixture leaves the device log off, so an access that a block takes prints nothing and any
// captured text comes from the unmapped path.
TEST_F(DeviceDecode, EachBlockTakesItsAddressRangeAtItsWidths) {
    const DecodeCase cases[] = {
        {0x00E7FFFF, none, none},
        {0x00E80000, b | w, b | w},  // CRTC
        {0x00E8002F, b | w, b | w},
        {0x00E80030, none, none},
        {0x01E80004, none, none},  // an upper-byte alias reaches no block
        {0x00E81FFF, none, none},
        {0x00E82000, w, w},  // palette
        {0x00E823FF, w, w},
        {0x00E82400, w, w},  // VC
        {0x00E83FFF, w, w},
        {0x00E84000, b | w | l, b | w | l},  // DMAC
        {0x00E840FF, b | w | l, b | w | l},
        {0x00E84100, none, none},
        {0x00E87FFF, none, none},
        {0x00E88000, w, none},  // MFP: word reads from the even address on
        {0x00E88001, b | w, b},
        {0x00E8802F, b | w, b},
        {0x00E88030, none, none},
        {0x00E8E000, none, none},  // SYSPORT
        {0x00E8E001, b, b},
        {0x00E8E00F, b, b},
        {0x00E8E010, none, none},
        {0x00E94000, none, none},  // FDC
        {0x00E94001, b, b},
        {0x00E94007, b, b},
        {0x00E94008, none, none},
        {0x00EB07FF, none, none},  // SPRBG
        {0x00EB0800, b, b},
        {0x00EB0811, b, b},
        {0x00EB0812, none, none},
    };
    // Indexed by the width itself, so entries 0 and 3 are fillers.
    const uint32_t written[] = {0, 0x11, 0x1111, 0, 0x11111111};  // no DMAC start bit
    for (const DecodeCase& c : cases) {
        for (int width : {1, 2, 4}) {
            capture.clear();
            const uint32_t value = bus_read(c.address, width);
            const bool read_taken = c.reads & width;
            EXPECT_EQ(capture.text(), read_taken ? "" : unmapped_line(c.address, width, false, 0))
                << std::hex << c.address << " read width " << width;
            if (!read_taken) {
                // An unmapped read gives all ones at its width: the shift is 24 for a byte ($FF),
                // 16 for a word ($FFFF) and 0 for a long.
                EXPECT_EQ(value, 0xFFFFFFFFu >> (32 - 8 * width));
            }

            // Cleared again so that the read's line is not taken for the write's.
            capture.clear();
            bus_write(c.address, width, written[width]);
            const bool write_taken = c.writes & width;
            EXPECT_EQ(capture.text(), write_taken ? "" : unmapped_line(c.address, width, true, written[width]))
                << std::hex << c.address << " write width " << width;
        }
    }
}

TEST_F(DeviceDecode, APagePresentOverTheIoAreaIsPlainMemory) {
    // The page number is the address shifted right by 16, so this one page covers all the
    // addresses used below.
    ASSERT_EQ(memory.alloc_page(0xE8), 1);
    // With the log on, a CRTC, MFP or DMAC access would leave a line, so the empty capture below
    // shows that none was reached.
    log_on();
    memory.write_word(0x00E80000, 0x1234);
    // In the DMAC this byte would start channel 0.
    memory.write_byte(0x00E84007, 0x80);
    memory.write_long(0x00E82000, 0x55667788);
    EXPECT_EQ(memory.read_word(0x00E80000), 0x1234);
    EXPECT_EQ(memory.read_byte(0x00E88000), 0x00);
    EXPECT_EQ(memory.read_long(0x00E82000), 0x55667788u);
    EXPECT_EQ(capture.text(), "");
    EXPECT_EQ(crtc.registers[0], 0);
    EXPECT_EQ(dmac.bytes[0x07], 0);
    // The palette logs no lines, so its contents have to be checked directly.
    EXPECT_EQ(vc.palette[0], 0);
}

}  // namespace
