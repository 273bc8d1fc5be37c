#include "machine/dmac.h"

#include <utility>

#include "machine/attention.h"
#include "machine/device_log.h"
#include "machine/memory.h"
#include "platform/console.h"

DMAC dmac;

namespace {
// Register offsets within a channel.
constexpr uint8_t csr = 0x00;
constexpr uint8_t cer = 0x01;
constexpr uint8_t ocr = 0x05;
constexpr uint8_t scr = 0x06;
constexpr uint8_t ccr = 0x07;
constexpr uint8_t mtc = 0x0A;
constexpr uint8_t mar = 0x0C;
constexpr uint8_t dar = 0x14;
constexpr uint8_t btc = 0x1A;
constexpr uint8_t bar = 0x1C;

constexpr uint8_t csr_error = 0x10;
constexpr uint8_t csr_active = 0x08;
constexpr uint8_t csr_completed = 0xE0;
constexpr uint8_t cer_configuration = 0x01;
constexpr uint8_t ccr_start = 0x80;
constexpr uint8_t ocr_device_to_memory = 0x80;

static_assert(uint64_t{DMAC::link_limit} * 0xFFFF < DMAC::no_unit_bound &&
                  uint64_t{0xFFFF} * 0xFFFF < DMAC::no_unit_bound,
              "the unit count of a start never reaches the value that bounds nothing");

enum Chain { chain_none = 0, chain_not_allowed = 1, chain_array = 2, chain_link_array = 3 };
Chain chain_of(uint8_t operation) { return static_cast<Chain>(operation >> 2 & 3); }

// Bytes per unit by OCR bits 5-4.
uint32_t unit_size(uint8_t operation) {
    static constexpr uint32_t sizes[] = {1, 2, 4, 1};
    return sizes[operation >> 4 & 3];
}

uint32_t bus_read(uint32_t address, uint32_t width) {
    switch (width) {
    case 1: return memory.read_byte(address);
    case 2: return memory.read_word(address);
    default: return memory.read_long(address);
    }
}

void bus_write(uint32_t address, uint32_t width, uint32_t value) {
    switch (width) {
    case 1: memory.write_byte(address, static_cast<uint8_t>(value)); break;
    case 2: memory.write_word(address, static_cast<uint16_t>(value)); break;
    default: memory.write_long(address, value); break;
    }
}
}  // namespace

uint32_t DMAC::load(uint8_t offset, int width) const {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) value = value << 8 | bytes[static_cast<uint8_t>(offset + i)];
    return value;
}

void DMAC::store(uint8_t offset, int width, uint32_t value) {
    for (int i = 0; i < width; ++i)
        bytes[static_cast<uint8_t>(offset + i)] = static_cast<uint8_t>(value >> 8 * (width - 1 - i));
}

uint8_t DMAC::read_byte(uint16_t argument) {
    const uint8_t value = static_cast<uint8_t>(load(static_cast<uint8_t>(argument), 1));
    if (device_log_on()) console.print("\tDMAC\tR1\t%02X > %02X\n", argument, value);
    return value;
}

uint16_t DMAC::read_word(uint16_t argument) {
    const uint16_t value = static_cast<uint16_t>(load(static_cast<uint8_t>(argument), 2));
    if (device_log_on()) console.print("\tDMAC\tR2\t%02X > %04X\n", argument, value);
    return value;
}

uint32_t DMAC::read_long(uint16_t argument) {
    const uint32_t value = load(static_cast<uint8_t>(argument), 4);
    if (device_log_on()) console.print("\tDMAC\tR4\t%02X > %08X\n", argument, value);
    return value;
}

void DMAC::write_byte(uint16_t argument, uint8_t value) {
    if (device_log_on()) console.print("\tDMAC\tW1\t%02X < %02X\n", argument, value);
    store(static_cast<uint8_t>(argument), 1, value);
    if (!running_) start_channels();
}

void DMAC::write_word(uint16_t argument, uint16_t value) {
    if (device_log_on()) console.print("\tDMAC\tW2\t%02X < %04X\n", argument, value);
    store(static_cast<uint8_t>(argument), 2, value);
}

void DMAC::write_long(uint16_t argument, uint32_t value) {
    if (device_log_on()) console.print("\tDMAC\tW4\t%02X < %08X\n", argument, value);
    store(static_cast<uint8_t>(argument), 4, value);
}

// Starts every channel whose start bit is set, in channel order; a channel
// with the chaining mode that is not allowed ends the round with its error.
void DMAC::start_channels() {
    running_ = true;
    for (int number = 0; number < channel_count; ++number) {
        const uint8_t channel = static_cast<uint8_t>(number * channel_size);
        const uint8_t control = bytes[channel + ccr];
        if (!(control & ccr_start)) continue;
        console.print("\tDMAC\tChannel #%d Active.\n", number);
        bytes[channel + ccr] = static_cast<uint8_t>(control & ~ccr_start);
        bytes[channel + csr] = static_cast<uint8_t>(bytes[channel + csr] | csr_active);
        moved_ = 0;
        switch (chain_of(bytes[channel + ocr])) {
        case chain_none: transfer_normal(channel); break;
        case chain_array: transfer_array(channel); break;
        case chain_link_array: transfer_link_array(channel); break;
        case chain_not_allowed:
            bytes[channel + cer] = cer_configuration;
            bytes[channel + csr] = static_cast<uint8_t>((bytes[channel + csr] | csr_error) & ~csr_active);
            running_ = false;
            return;
        }
        console.print("\tDMAC\tOperation #%d completed.\n", number);
        bytes[channel + cer] = 0;
        bytes[channel + csr] = csr_completed;
    }
    running_ = false;
}

// Moves `units` units between the memory side at memory_address and the
// device side at DAR, in the direction OCR names. The transfer's own two
// addresses advance by the unit every time; MAR and DAR count as SCR says.
// With counts_mtc, MTC holds the units still to move after each one. False,
// with the cut line printed, when a stop request (or a test's lowered unit
// bound) ends the move first.
bool DMAC::move_units(uint8_t channel, uint32_t memory_address, uint32_t units, bool counts_mtc) {
    const uint8_t operation = bytes[channel + ocr];
    const uint8_t sequence = bytes[channel + scr];
    const uint32_t unit = unit_size(operation);
    uint32_t from = memory_address;
    uint32_t to = load(channel + dar, 4);
    if (operation & ocr_device_to_memory) std::swap(from, to);
    uint32_t moved = moved_;
    for (uint32_t left = units; left > 0; --left) {
        if (moved == unit_bound || (moved % stop_look_units == 0 && stop_seen())) [[unlikely]] {
            console.print("\tDMAC\tChannel #%d transfer cut after %u units.\n", channel / channel_size, moved);
            return false;
        }
        bus_write(to, unit, bus_read(from, unit));
        from += unit;
        to += unit;
        count_address(channel + mar, unit, sequence >> 2);
        count_address(channel + dar, unit, sequence);
        if (counts_mtc) store(channel + mtc, 2, left - 1);
        ++moved;
    }
    moved_ = moved;
    return true;
}

// Two plain loads: no lock and no read-modify-write in a transfer.
bool DMAC::stop_seen() const {
    return (cpu_attention.peek() & Attention::stop_request) != 0 || transfers_stopped_;
}

// An address register after one unit: up_down bit 0 counts it up, bit 1
// down; both or neither leave it.
void DMAC::count_address(uint8_t offset, uint32_t unit, uint8_t up_down) {
    const uint32_t address = load(offset, 4);
    switch (up_down & 3) {
    case 1: store(offset, 4, address + unit); break;
    case 2: store(offset, 4, address - unit); break;
    default: break;
    }
}

void DMAC::transfer_normal(uint8_t channel) {
    move_units(channel, load(channel + mar, 4), load(channel + mtc, 2), true);
}

// The counts are taken when the transfer starts: a transfer that writes into
// the block cannot make itself longer.
void DMAC::transfer_array(uint8_t channel) {
    uint32_t entry = load(channel + bar, 4);
    for (uint32_t left = load(channel + btc, 2); left > 0; --left) {
        if (!move_units(channel, memory.read_long(entry), memory.read_word(entry + 4), false)) return;
        entry += 6;
        store(channel + btc, 2, left - 1);
    }
}

void DMAC::transfer_link_array(uint8_t channel) {
    uint32_t entry = load(channel + bar, 4);
    for (uint32_t followed = 0; entry != 0; ++followed) {
        if (followed == link_limit) {
            console.print("\tDMAC\tChannel #%d chain cut after %u links.\n", channel / channel_size,
                          link_limit);
            return;
        }
        if (!move_units(channel, memory.read_long(entry), memory.read_word(entry + 4), false)) return;
        entry = memory.read_long(entry + 6);
    }
}
