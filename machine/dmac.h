// The DMA controller: 256 bytes of registers at $E84000-$E840FF in the
// HD63450's layout, four channels of 64 bytes. It keeps what is written and
// acts on one thing: a byte write that finds a channel's start bit set runs
// that channel's whole transfer through the memory map before it returns.
// Word and long writes only store; a start bit they write takes effect at the
// next byte write.
//
// A word or long access that runs past offset $FF takes its further bytes
// from offset $00 on: nothing outside the block is touched.
#pragma once

#include <cstdint>

#include "machine/shared_field.h"

class DMAC {
public:
    static constexpr int block_size = 256;
    static constexpr int channel_count = 4;
    static constexpr int channel_size = 0x40;
    // A linked-array chain is followed for at most this many entries; links
    // that lead back to an earlier entry cannot hold the CPU thread longer.
    static constexpr uint32_t link_limit = 65536;
    // A running transfer looks for a stop before its first unit and every
    // this many units after: the CPU's stop request (machine/attention.h) or
    // stop_transfers(). A stop ends it there, with the cut line, so that the
    // thread it runs on can end.
    static constexpr uint32_t stop_look_units = 4096;

    // A finite chain moves every unit: an array chain at most 65535 x 65535,
    // a link chain at most link_limit x 65535, both below this value, which
    // therefore bounds nothing.
    static constexpr uint32_t no_unit_bound = UINT32_MAX;
    // A start moves at most this many units and is cut there. A test may
    // lower it so that each start stays short (the fuzz targets). Set before
    // transfers run.
    uint32_t unit_bound = no_unit_bound;

    // For a shutdown, which asks the monitor thread to end before the CPU
    // thread: a transfer on either thread stops at its next look, and so does
    // every later one, before its first unit.
    void stop_transfers() { transfers_stopped_ = true; }

    // The argument is address bits 15-0 ($4000-$40FF); its low byte is the
    // register offset.
    uint8_t read_byte(uint16_t argument);
    uint16_t read_word(uint16_t argument);
    uint32_t read_long(uint16_t argument);
    // May run channels.
    void write_byte(uint16_t argument, uint8_t value);
    void write_word(uint16_t argument, uint16_t value);
    void write_long(uint16_t argument, uint32_t value);

    // A channel's transfer, by its chaining mode; `channel` is the channel's
    // first offset ($00, $40, $80 or $C0).
    void transfer_normal(uint8_t channel);
    void transfer_array(uint8_t channel);
    void transfer_link_array(uint8_t channel);

    // The bytes at an offset, big-endian, wrapping within the block; width
    // 1, 2 or 4. No log line.
    uint32_t load(uint8_t offset, int width) const;
    void store(uint8_t offset, int width, uint32_t value);

    SharedField<uint8_t> bytes[block_size];

private:
    void start_channels();
    bool move_units(uint8_t channel, uint32_t memory_address, uint32_t units, bool counts_mtc);
    bool stop_seen() const;
    void count_address(uint8_t offset, uint32_t unit, uint8_t up_down);

    // Set while channels run: a transfer's own writes into the block only
    // store, so it cannot start channels inside itself.
    SharedField<bool> running_;
    SharedField<uint32_t> moved_;  // units moved since the running channel started
    SharedField<bool> transfers_stopped_;
};

extern DMAC dmac;
