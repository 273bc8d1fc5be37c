// Interrupt acceptance: NMI, then MFP (level 6), SCC (5), the DMAC and disk
// group (3) and the rest (1), each against the interrupt mask of SR.
#include "platform/console.h"
#include "machine/mc68k.h"

namespace {

// The NMI takes the MC68000's level-7 autovector.
constexpr uint32_t nmi_vector = 31;

// Indexed by vector - 0x40, for vectors 0x40-0x6C. The NMI's vector 31 lies below the table, so it
// carries its own message.
constexpr const char* messages[0x6D - 0x40] = {
    "MFP RTC alarm/1Hz\n", "MFP Ext.Pow off\n", "MFP FRT.Pow off\n", "MFP FM SGEN\n",
    "MFP Timer-D\n", "MFP Timer-C\n", "MFP V-Disp\n", "MFP RTC clock\n",
    "MFP Timer-B\n", "MFP KeyData Output Error\n", "MFP KeyData Empty\n", "MFP KeyData Input Error\n",
    "MFP KeyData Exist\n", "MFP Timer-A\n", "MFP CRTC IRQ\n", "MFP H-Sync\n",
    "SCC B Send Buffer Empty\n", "SCC B Send Buffer Empty\n", "SCC B Ext/Status changed\n",
    "SCC B Ext/Status changed\n", "SCC B Receive Valid char.\n", "SCC B Receive Valid char.\n",
    "SCC B Sp.Rx Condition\n", "SCC B Sp.Rx Condition\n", "SCC A Send Buffer Empty\n",
    "SCC A Send Buffer Empty\n", "SCC A Ext/Status changed\n", "SCC A Ext/Status changed\n",
    "SCC A Receive Valid char.\n", "SCC A Receive Valid char.\n", "SCC A Sp.Rx Condition\n",
    "SCC A Sp.Rx Condition\n",
    "FDC Status interrupt\n", "FDC Insert/Eject\n", "HDC Status interrupt\n", "PRN Ready interrupt\n",
    "DMAC 0-FDD Xfer End\n", "DMAC 0-FDD Xfer Error\n", "DMAC 1-SxSI Xfer End\n", "DMAC 1-SxSI Xfer Error\n",
    "DMAC 2-IOCS Xfer End\n", "DMAC 2-IOCS Xfer Error\n", "DMAC 3-ADPCM Xfer End\n",
    "DMAC 3-ADPCM Xfer Error\n", "SPC Int.SCSI interrupt\n",
};

// The argument must be nonzero, as __builtin_clz is undefined for 0; callers test their bits
// first.
int highest_bit(unsigned bits) { return 31 - __builtin_clz(bits); }

}  // namespace

// Whether any request bit that selects an interrupt is set (io bits 13-15
// select none).
bool MC68K::interrupt_requested() const {
    // SR's mask is not consulted, so this can be true while accept_interrupt() declines.
    return (nmi_pending & 1) || mfp_pending || scc_pending || (io_pending & 0x1FFF);
}

bool MC68K::accept_interrupt() {
    uint32_t vector;
    unsigned level;
    const char* message;
    if (nmi_pending & 1) {
        vector = nmi_vector;
        level = 7;
        message = "Non Maskable Interrupt\n";
    } else {
        // With SR = 0x2500 the mask is 5: MFP passes (5 < 6), SCC does not. The NMI branch skips
        // this test.
        unsigned mask = SR >> 8 & 7;
        // Copies make the test and the choice of bit use the same value even if another thread
        // posts a request between them.
        uint16_t mfp = mfp_pending, scc = scc_pending, io = io_pending;
        if (mfp && mask < 6) {
            // The highest set bit wins: mfp 0x0041 gives bit 6, vector 0x46.
            vector = 0x40 + highest_bit(mfp);
            level = 6;
        } else if (scc && mask < 5) {
            vector = 0x50 + highest_bit(scc);
            level = 5;
        } else if ((io & 0x0FF0) && mask < 3) {
            vector = 0x60 + highest_bit(io & 0x0FF0);
            level = 3;
        } else if ((io & 0x100F) && mask < 1) {
            // Bit 12 goes ahead of bits 3-0: io 0x1002 gives 0x6C, and bit 1 stays pending for
            // vector 0x61.
            vector = io & 0x1000 ? 0x6C : 0x60 + highest_bit(io & 0x000F);
            level = 1;
        } else {
            return false;
        }
        message = messages[vector - 0x40];
    }
    if (VSR & vsr::display_device_access) console.print("%s", message);

    // Must precede the mask change: the frame saves SR with the old mask, which returning from the
    // handler restores.
    trap(vector, PC);
    SR = static_cast<uint16_t>((SR & ~sr::interrupt_mask) | level << 8);

    // Only the accepted request is cleared. The NMI is tested first because 31 is also below 0x50
    // and would give a negative shift.
    if (vector == nmi_vector) {
        nmi_pending = nmi_pending & ~1u;
    } else if (vector < 0x50) {
        mfp_pending = static_cast<uint16_t>(mfp_pending & ~(1u << (vector - 0x40)));
    } else if (vector < 0x60) {
        scc_pending = static_cast<uint16_t>(scc_pending & ~(1u << (vector - 0x50)));
    } else {
        io_pending = static_cast<uint16_t>(io_pending & ~(1u << (vector - 0x60)));
    }
    // The next interrupt_delay_step calls of check_interrupts() each count down and decline, so
    // with 256 the 257th is the first to look again.
    interrupt_delay = interrupt_delay_step;
    return true;
}
