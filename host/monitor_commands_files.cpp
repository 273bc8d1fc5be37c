// Files: a memory range into a file (wd) and the redirect (wr, we).
#include <algorithm>

#include "platform/console.h"
#include "host/monitor_command_handlers.h"
#include "machine/memory.h"
#include "platform/files.h"

namespace {

// Stands in for the bytes of a page that is not allocated.
const uint8_t zero_page[page_size] = {};

// The range [start, end) one page at a time, so the file holds exactly its
// bytes in order: a page that does not exist gives zeros and is not read.
// Stops at the first page chunk that is not written whole; returns the bytes
// written.
uint32_t write_range(platform::File& file, uint32_t start, uint32_t end) {
    uint32_t written = 0;
    for (uint32_t address = start; address < end;) {
        const uint32_t length = std::min(end - address, page_size - (address & 0xFFFF));
        const int64_t chunk = memory.page_at(address >> 16) != nullptr ? memory.save_range(file, address, length)
                                                                       : file.write(zero_page, length);
        if (chunk > 0) written += static_cast<uint32_t>(chunk);
        if (chunk != length) break;
        address += length;
    }
    return written;
}

void write_memory(Monitor& monitor) {
    monitor.operands(2)
        .hex(monitor.first_number)
        .hex(monitor.second_number)
        .name(monitor.file_name, sizeof monitor.file_name);
    platform::File file;
    if (!file.create(monitor.file_name)) {
        console.print("may be invalid filename\n");
        return;
    }
    const uint32_t start = monitor.first_number;
    const uint32_t end = monitor.second_number;
    const uint32_t length = start < end ? end - start : 0;
    const uint32_t written = write_range(file, start, end);
    if (written != length)
        console.print("write failed: %lu of %lu bytes written to %s\n", static_cast<unsigned long>(written),
                      static_cast<unsigned long>(length), monitor.file_name);
}

void redirect(Monitor& monitor) {
    monitor.file_name[0] = '\0';
    monitor.operands(2).name(monitor.file_name, sizeof monitor.file_name);
    console.redirect(monitor.file_name);
}

}  // namespace

namespace monitor_commands {

void files(Monitor& monitor) {
    switch (monitor.next_letter()) {
    case 'd': write_memory(monitor); break;
    case 'r': redirect(monitor); break;
    case 'e': console.end_redirect(); break;
    }
}

}  // namespace monitor_commands
