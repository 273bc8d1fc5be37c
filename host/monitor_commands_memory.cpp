// Memory: the dump (d), entering values (ec, es, el) and pages (ma, mf, ml).
#include "platform/console.h"
#include "host/monitor_command_handlers.h"
#include "machine/memory.h"

namespace {

// The line of ec, es and el shows the value read before the write, also
// where the write then has no effect (the ROM pages drop it).
void enter_byte(Monitor& monitor) {
    monitor.operands(2).hex(monitor.first_number, 8).hex(monitor.byte_value, 2);
    const uint32_t address = monitor.first_number;
    const unsigned before = memory.read_byte(address);
    console.print("%08X %02X -> %02X\n", address, before, static_cast<unsigned>(monitor.byte_value));
    memory.write_byte(address, monitor.byte_value);
}

void enter_word(Monitor& monitor) {
    monitor.operands(2).hex(monitor.second_number, 8).hex(monitor.small_number, 4);
    const uint32_t address = monitor.second_number;
    if (address % 2 != 0) {
        console.print("not short alignment\n");
        return;
    }
    const unsigned before = memory.read_word(address);
    console.print("%08X %04X -> %04X\n", address, before, static_cast<unsigned>(monitor.small_number));
    memory.write_word(address, monitor.small_number);
}

void enter_long(Monitor& monitor) {
    monitor.operands(2).hex(monitor.first_number, 8).hex(monitor.second_number, 8);
    const uint32_t address = monitor.first_number;
    if (address % 4 != 0) {
        console.print("not long alignment\n");
        return;
    }
    const uint32_t before = memory.read_long(address);
    console.print("%08X %08X -> %08X\n", address, before, monitor.second_number);
    memory.write_long(address, monitor.second_number);
}

void allocate_page(Monitor& monitor) {
    monitor.operands(2).hex(monitor.small_number);
    const uint16_t page = Memory::page_index(monitor.small_number);
    if (memory.page_at(page) != nullptr) {
        console.print("already memory allocate\n");
        return;
    }
    memory.alloc_page(page);
}

void free_page(Monitor& monitor) {
    monitor.operands(2).hex(monitor.small_number);
    memory.free_page(Memory::page_index(monitor.small_number));
}

}  // namespace

namespace monitor_commands {

// d: dump 256 bytes at the address given, or where the last dump ended.
void dump(Monitor& monitor) {
    if (monitor.operands(1).hex(monitor.dump_address, 8).found() == 0) {
        monitor.dump_address = monitor.next_dump_address;
    }
    memory.dump(monitor.dump_address);
    monitor.next_dump_address = monitor.dump_address + 0x100;
}

void enter(Monitor& monitor) {
    switch (monitor.next_letter()) {
    case 'c': enter_byte(monitor); break;
    case 's': enter_word(monitor); break;
    case 'l': enter_long(monitor); break;
    }
}

void pages(Monitor& monitor) {
    switch (monitor.next_letter()) {
    case 'a': allocate_page(monitor); break;
    case 'f': free_page(monitor); break;
    case 'l': memory.list_pages(); break;
    }
}

}  // namespace monitor_commands
