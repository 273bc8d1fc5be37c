// The register blocks behind the decode: what each stores, its fixed answers
// and its log lines, with the device log switch on and off.
#include <string>

#include "tests/device_fixture.h"

namespace {

struct Access {
    char kind;  // 'R' read, 'W' write
    int width;
    uint32_t address;
    uint32_t value;    // written, or expected from the read
    const char* line;  // with the device log on
};

// One session against fresh blocks; each access sees the state the ones
// before it left.
const Access session[] = {
    // CRTC: byte halves of a word register, word access at an odd address.
    {'W', 1, 0xE80001, 0x12, "\tCRTC\tW1\t00L < 12\n"},
    {'R', 2, 0xE80000, 0x0012, "\tCRTC\tR2\t00  > 0012\n"},
    {'W', 1, 0xE80000, 0x34, "\tCRTC\tW1\t00H < 34\n"},
    {'R', 2, 0xE80000, 0x3412, "\tCRTC\tR2\t00  > 3412\n"},
    {'R', 1, 0xE80000, 0x34, "\tCRTC\tR1\t00H > 34\n"},
    {'W', 2, 0xE8002F, 0xABCD, "\tCRTC\tW2\t23  < ABCD\n"},
    {'R', 1, 0xE8002E, 0xAB, "\tCRTC\tR1\t23H > AB\n"},
    {'R', 1, 0xE8002F, 0xCD, "\tCRTC\tR1\t23L > CD\n"},
    {'R', 2, 0xE8002E, 0xABCD, "\tCRTC\tR2\t23  > ABCD\n"},
    // MFP: the port at $01 holds $6B whatever is written; $2D only sets bit 7.
    {'W', 1, 0xE88001, 0xFF, "\tMFP\tW1\t01 < FF\n"},
    {'R', 2, 0xE88000, 0xFF6B, "\tMFP\tR2\t00 > FF6B\n"},
    {'R', 1, 0xE88001, 0x6B, "\tMFP\tR1\t01 > 6B\n"},
    {'W', 1, 0xE8802C, 0x01, "\tMFP\tW1\t2C < 01\n"},
    {'W', 1, 0xE8802D, 0x00, "\tMFP\tW1\t2D < 00\n"},
    {'R', 2, 0xE8802C, 0xFF81, "\tMFP\tR2\t2C > FF81\n"},
    {'R', 1, 0xE8802D, 0x81, "\tMFP\tR1\t2D > 81\n"},
    {'W', 1, 0xE88003, 0x5A, "\tMFP\tW1\t03 < 5A\n"},
    {'R', 1, 0xE88002, 0x5A, "\tMFP\tR1\t02 > 5A\n"},
    {'R', 2, 0xE8802F, 0xFF00, "\tMFP\tR2\t2F > FF00\n"},
    // SYSPORT: one hexadecimal digit; even and odd addresses share a register.
    {'R', 1, 0xE8E00F, 0x00, "\tSYSPORT\tR1\tF > 00\n"},
    {'W', 1, 0xE8E003, 0x77, "\tSYSPORT\tW1\t3 < 77\n"},
    {'R', 1, 0xE8E002, 0x77, "\tSYSPORT\tR1\t2 > 77\n"},
    // FDC: $01 and $05 read fixed values; the even addresses are no ports.
    {'W', 1, 0xE94001, 0x12, "\tFDC\tW1\t01 < 12\n"},
    {'R', 1, 0xE94001, 0x80, "\tFDC\tR1\t01 > 80\n"},
    {'W', 1, 0xE94005, 0x34, "\tFDC\tW1\t05 < 34\n"},
    {'R', 1, 0xE94005, 0x00, "\tFDC\tR1\t05 > 00\n"},
    {'W', 1, 0xE94003, 0x56, "\tFDC\tW1\t03 < 56\n"},
    {'R', 1, 0xE94003, 0x56, "\tFDC\tR1\t03 > 56\n"},
    {'W', 1, 0xE94007, 0x78, "\tFDC\tW1\t07 < 78\n"},
    {'R', 1, 0xE94007, 0x78, "\tFDC\tR1\t07 > 78\n"},
    {'W', 1, 0xE94002, 0x99, ""},
    {'R', 1, 0xE94002, 0xFF, "\tFDC\tR1\t02 > FF\n"},
    {'R', 1, 0xE94004, 0xFF, "\tFDC\tR1\t04 > FF\n"},
    // SPRBG: byte halves of its word registers.
    {'W', 1, 0xEB0811, 0x9A, "\tSPRBG\tW1\t08L < 9A\n"},
    {'R', 1, 0xEB0811, 0x9A, "\tSPRBG\tR1\t08L > 9A\n"},
    {'R', 1, 0xEB0810, 0x00, "\tSPRBG\tR1\t08H > 00\n"},
    {'W', 1, 0xEB0800, 0xBC, "\tSPRBG\tW1\t00H < BC\n"},
    {'R', 1, 0xEB0801, 0x00, "\tSPRBG\tR1\t00L > 00\n"},
    {'R', 1, 0xEB0800, 0xBC, "\tSPRBG\tR1\t00H > BC\n"},
    // VC: three registers, each at its own address only; no lines.
    {'W', 2, 0xE82500, 0x5678, ""},
    {'R', 2, 0xE82400, 0x0000, ""},
    {'R', 2, 0xE82500, 0x5678, ""},
    {'R', 2, 0xE82600, 0x0000, ""},
    {'W', 2, 0xE82400, 0x1111, ""},
    {'W', 2, 0xE82600, 0x2222, ""},
    {'W', 2, 0xE82402, 0x3333, ""},
    {'R', 2, 0xE82400, 0x1111, ""},
    {'R', 2, 0xE82600, 0x2222, ""},
    {'R', 2, 0xE82700, 0xFFFF, ""},
    {'R', 2, 0xE82501, 0xFFFF, ""},
    // Palette: both halves and the odd addresses reach the same 256 words.
    {'W', 2, 0xE823FE, 0x7FFF, ""},
    {'R', 2, 0xE821FE, 0x7FFF, ""},
    {'R', 2, 0xE821FF, 0x7FFF, ""},
    {'W', 2, 0xE82001, 0x0421, ""},
    {'R', 2, 0xE82200, 0x0421, ""},
    {'R', 2, 0xE82002, 0x0000, ""},
    // DMAC: the register column is the whole argument, 4000-40FF.
    {'R', 1, 0xE84007, 0x00, "\tDMAC\tR1\t4007 > 00\n"},
    {'W', 2, 0xE8400A, 0x0010, "\tDMAC\tW2\t400A < 0010\n"},
    {'W', 4, 0xE84014, 0x00020000, "\tDMAC\tW4\t4014 < 00020000\n"},
    {'W', 1, 0xE84004, 0x12, "\tDMAC\tW1\t4004 < 12\n"},
    {'R', 4, 0xE84014, 0x00020000, "\tDMAC\tR4\t4014 > 00020000\n"},
    {'R', 2, 0xE84004, 0x1200, "\tDMAC\tR2\t4004 > 1200\n"},
};

class DeviceBlocks : public DeviceTest {
protected:
    void run_session(bool log) {
        clear_devices();
        mc68k.VSR = log ? vsr::display_device_access : 0;
        for (const Access& a : session) {
            capture.clear();
            if (a.kind == 'W') {
                bus_write(a.address, a.width, a.value);
            } else {
                EXPECT_EQ(bus_read(a.address, a.width), a.value)
                    << std::hex << a.address << " width " << a.width << " log " << log;
            }
            EXPECT_EQ(capture.text(), log ? a.line : "") << std::hex << a.kind << a.width << " " << a.address;
        }
    }
};

TEST_F(DeviceBlocks, RegistersKeepWritesGiveFixedAnswersAndLogWhileTheSwitchIsOn) {
    run_session(true);
    run_session(false);
}

TEST_F(DeviceBlocks, TheSwitchIsReadAtEveryAccess) {
    memory.read_byte(0xE80001);
    log_on();
    memory.read_byte(0xE80001);
    mc68k.VSR = static_cast<uint16_t>(~vsr::display_device_access);
    memory.read_byte(0xE80001);
    EXPECT_EQ(capture.text(), "\tCRTC\tR1\t00L > 00\n");
}

}  // namespace
