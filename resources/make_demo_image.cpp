// Writes the demo program image that the sample settings file maps as page 0:
//   make_demo_image FILE
// The image holds the reset vectors and a short program, hand-assembled:
//
//   000000  00010000            initial A7 (top of page 0)
//   000004  00000400            initial PC
//   000400  7000       start:   MOVEQ   #0,D0
//   000402  7203                MOVEQ   #3,D1
//   000404  5280       loop:    ADDQ.L  #1,D0
//   000406  6100 0008           BSR.W   count        ; -> 000410
//   00040A  51C9 FFF8           DBF     D1,loop      ; -> 000404
//   00040E  60F0                BRA.S   start        ; -> 000400
//   000410  5482       count:   ADDQ.L  #2,D2
//   000412  4E75                RTS
//
// Each pass of the outer loop counts D0 from 1 to 4 and adds 8 to D2.
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr uint32_t initial_stack = 0x00010000;
constexpr uint32_t program_start = 0x00000400;

constexpr uint16_t program[] = {
    0x7000,          // MOVEQ #0,D0
    0x7203,          // MOVEQ #3,D1
    0x5280,          // ADDQ.L #1,D0
    0x6100, 0x0008,  // BSR.W count
    0x51C9, 0xFFF8,  // DBF D1,loop
    0x60F0,          // BRA.S start
    0x5482,          // ADDQ.L #2,D2
    0x4E75,          // RTS
};

void put_long(std::vector<uint8_t>& image, uint32_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_image FILE\n");
        return 2;
    }
    std::vector<uint8_t> image(program_start + sizeof program, 0);
    put_long(image, 0, initial_stack);
    put_long(image, 4, program_start);
    uint32_t at = program_start;
    for (uint16_t word : program) {
        image[at++] = static_cast<uint8_t>(word >> 8);
        image[at++] = static_cast<uint8_t>(word);
    }
    FILE* f = std::fopen(argv[1], "wb");
    if (f == nullptr) return 1;
    bool ok = std::fwrite(image.data(), 1, image.size(), f) == image.size();
    return std::fclose(f) == 0 && ok ? 0 : 1;
}
