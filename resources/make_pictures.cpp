// Draws the program's pictures and writes them as files and as the source of
// the program's resource table:
//   make_pictures OUT_FOLDER
// writes OUT_FOLDER/pexul.bmp (the splash bitmap, 478 x 402, 8 bits per
// pixel, 256 colours), OUT_FOLDER/pexul.ico (16, 32 and 48 pixels in 16 and
// 256 colours) and OUT_FOLDER/program_resources.cpp, which holds both as
// byte arrays: the bitmap without its file header, as a bitmap resource is
// kept, and the icon as its file.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct Colour {
    uint8_t red, green, blue;
};

// Low byte first, as bitmap and icon files need: 0x1234 becomes 34 12. Bits above the low 16 are
// dropped.
void put16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(Bytes& out, uint32_t v) {
    // The low half goes first: 2835, which is 0x0B13, becomes 13 0B 00 00.
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// An 8-bit picture: one palette index per pixel, rows from the top.
struct Picture {
    int width, height;
    std::vector<uint8_t> pixels;

    Picture(int w, int h, uint8_t fill = 0) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
    // Points outside the picture are ignored, so shapes may run over its edges. at makes no such
    // check, and its callers must stay inside.
    void set(int x, int y, uint8_t index) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[size_t(y) * size_t(width) + size_t(x)] = index;
    }
    uint8_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    // The right and bottom edges are excluded: box(0, 0, 2, 1) sets two pixels, and boxes sharing
    // an edge value touch without overlapping.
    void box(int x0, int y0, int x1, int y1, uint8_t index) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) set(x, y, index);
    }
};

// Palette layout of the splash: 0-191 the background from deep blue to teal,
// 192-223 greys for the chip, 224-255 golds for pins, traces and letters.
std::vector<Colour> splash_palette() {
    std::vector<Colour> colours(256);
    for (int i = 0; i < 192; ++i) {
        // Runs from (8, 16, 48) at index 0 to (31, 116, 138) at index 191.
        colours[i] = {static_cast<uint8_t>(8 + i / 8), static_cast<uint8_t>(16 + i * 100 / 191),
                      static_cast<uint8_t>(48 + i * 90 / 191)};
    }
    for (int i = 0; i < 32; ++i) {
        // v goes from 24 to 179. In the golds below the largest value is 150 + 31 * 3 = 243, so
        // the casts lose nothing.
        uint8_t v = static_cast<uint8_t>(24 + i * 5);
        colours[192 + i] = {v, v, static_cast<uint8_t>(v + 6)};
    }
    for (int i = 0; i < 32; ++i) {
        colours[224 + i] = {static_cast<uint8_t>(150 + i * 3), static_cast<uint8_t>(100 + i * 4),
                            static_cast<uint8_t>(20 + i * 2)};
    }
    return colours;
}

// A 5 x 7 font for the letters the pictures use; each row is 5 bits, the
// leftmost pixel in bit 4.
struct Glyph {
    char letter;
    uint8_t rows[7];
};

// text leaves a gap for a character that is not listed, so a new letter in a picture needs an
// entry here.
constexpr Glyph glyphs[] = {
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}}, {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}}, {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}}, {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
};

const Glyph* glyph_of(char letter) {
    for (const Glyph& g : glyphs)
        if (g.letter == letter) return &g;
    return nullptr;
}

// Text with its left top corner at (x, y), each font pixel scale by scale.
void text(Picture& p, int x, int y, int scale, const char* s, uint8_t index) {
    // A character takes five columns and one blank one. The step is in the loop header, so a
    // character without a glyph still moves x on.
    for (; *s != '\0'; ++s, x += 6 * scale) {
        const Glyph* g = glyph_of(*s);
        if (g == nullptr) continue;
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 5; ++column)
                if (g->rows[row] & (0x10 >> column))
                    p.box(x + column * scale, y + row * scale, x + (column + 1) * scale,
                          y + (row + 1) * scale, index);
    }
}

// The blank column after the last letter is not counted: "PEXUL" at scale 6 is (6 * 5 - 1) * 6 =
// 174 wide. The text must not be empty, or the width is negative.
int text_width(int scale, const char* s) { return (6 * static_cast<int>(std::string(s).size()) - 1) * scale; }

// A chip with pins on its left and right sides.
void chip(Picture& p, int x0, int y0, int x1, int y1, int pin_pitch, int pin_length, int pin_width,
          uint8_t body, uint8_t edge, uint8_t pin) {
    // The first pin starts half a pitch down, and a pin that would pass the bottom edge is left
    // out.
    for (int y = y0 + pin_pitch / 2; y + pin_width <= y1; y += pin_pitch) {
        p.box(x0 - pin_length, y, x0, y + pin_width, pin);
        p.box(x1, y, x1 + pin_length, y + pin_width, pin);
    }
    p.box(x0, y0, x1, y1, edge);
    // The body is drawn over the edge colour, leaving a border of this width: 5 for the splash's
    // 200-pixel chip, and at least 1 for the small icons.
    int inset = std::max(1, (x1 - x0) / 40);
    p.box(x0 + inset, y0 + inset, x1 - inset, y1 - inset, body);
}

Picture splash() {
    constexpr int width = 478, height = 402;
    Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Three parts are added: a ramp from 150 at the top to 0 at the bottom, diagonal bands
            // worth 6, and up to 29 from left to right. The most is 185, and the limit of 191
            // keeps the index out of the greys if the parts are changed.
            int shade = (height - 1 - y) * 150 / (height - 1) + ((x + y) / 24 % 2) * 6 + x * 30 / width;
            p.set(x, y, static_cast<uint8_t>(std::min(shade, 191)));
        }
    // Traces from the pins out to the edges.
    const int chip_left = 139, chip_right = 339, chip_top = 70, chip_bottom = 250, pitch = 20;
    // Must step like the pin loop in chip, with the same pitch and a pin width of 6, or the traces
    // miss the pins. Here y runs from 80 to 240, which makes nine rows.
    for (int y = chip_top + pitch / 2; y + 6 <= chip_bottom; y += pitch) {
        // Cycles through three values: 14 at y = 80, 28 at y = 100, 0 at y = 120. It also shifts
        // the squares near the picture's edges, so that neighbouring rows are staggered.
        int bend = (y / pitch) % 3 * 14;
        // The two boxes on a side meet at the bend, and the inner one ends 14 pixels from the
        // chip, where the pin begins.
        p.box(0, y + 2, chip_left - 30 - bend, y + 4, 230);
        p.box(chip_left - 30 - bend, y + 2, chip_left - 14, y + 4, 230);
        p.box(chip_right + 14, y + 2, chip_right + 30 + bend, y + 4, 230);
        p.box(chip_right + 30 + bend, y + 2, width, y + 4, 230);
        p.box(4 + bend, y - 1, 10 + bend, y + 7, 236);
        p.box(width - 10 - bend, y - 1, width - 4 - bend, y + 7, 236);
    }
    // Drawn before the mark and the lettering, which its body would otherwise cover.
    chip(p, chip_left, chip_top, chip_right, chip_bottom, pitch, 14, 6, 196, 206, 244);
    p.box(chip_left + 12, chip_top + 12, chip_left + 24, chip_top + 24, 212);  // pin 1 mark
    // The chip is centred on the picture, (139 + 339) / 2 = 239, so centring the text on the
    // picture's width centres it on the chip as well. This word starts at (478 - 174) / 2 = 152.
    text(p, (width - text_width(6, "PEXUL")) / 2, chip_top + 46, 6, "PEXUL", 252);
    text(p, (width - text_width(3, "MC68000")) / 2, chip_top + 110, 3, "MC68000", 222);
    return p;
}

// A device-independent bitmap's 40-byte header: one plane, uncompressed.
void put_bitmap_header(Bytes& out, int width, int height, int bits, uint32_t image_size,
                       uint32_t pixels_per_metre, uint32_t colours_used) {
    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    // A positive height means that the rows are stored from the bottom up, so callers must write
    // them in that order.
    put32(out, static_cast<uint32_t>(height));
    put16(out, 1);
    put16(out, static_cast<uint32_t>(bits));
    put32(out, 0);
    put32(out, image_size);
    put32(out, pixels_per_metre);
    put32(out, pixels_per_metre);
    put32(out, colours_used);
    put32(out, 0);
}

// The colour table after the header: blue, green, red and a zero byte each.
void put_colours(Bytes& out, const std::vector<Colour>& colours) {
    for (const Colour& c : colours) {
        out.push_back(c.blue);
        out.push_back(c.green);
        out.push_back(c.red);
        out.push_back(0);
    }
}

// The splash as a bitmap resource: 40-byte header, 256 colours, bottom-up
// rows padded to 4 bytes.
Bytes bitmap_resource(const Picture& p, const std::vector<Colour>& colours) {
    // Rounds up to a multiple of 4: a width of 478 gives 480, so each row ends in two zero bytes.
    const uint32_t stride = (static_cast<uint32_t>(p.width) + 3) & ~3u;
    Bytes out;
    // For the splash the image size is 480 * 402 = 192960 bytes. 2835 pixels per metre is about 72
    // per inch.
    put_bitmap_header(out, p.width, p.height, 8, stride * static_cast<uint32_t>(p.height), 2835, 256);
    put_colours(out, colours);
    for (int y = p.height - 1; y >= 0; --y) {
        for (int x = 0; x < p.width; ++x) out.push_back(p.at(x, y));
        for (uint32_t pad = static_cast<uint32_t>(p.width); pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

// Puts the 14-byte file header in front of a bitmap resource.
Bytes bitmap_file(const Bytes& resource) {
    Bytes out = {'B', 'M'};
    put32(out, static_cast<uint32_t>(14 + resource.size()));
    put32(out, 0);
    // Where the pixels start: 1078, after both headers and a table of 256 colours. It holds only
    // for a resource with a full 256-colour table, as bitmap_resource is given here.
    put32(out, 14 + 40 + 256 * 4);
    out.insert(out.end(), resource.begin(), resource.end());
    return out;
}

// The icon: a small chip on a clear ground. Index 0 is clear (the mask).
Picture icon_picture(int size) {
    Picture p(size, size, 0);
    // Pins are half as long as the margin is wide, so they stay inside the picture. Size 16 has
    // margin 4, pins 2 long and pitch 2; size 48 has 12, 6 and 8.
    int margin = size / 4, pin = std::max(1, size / 8);
    int pitch = std::max(2, size / 6);
    chip(p, margin, size / 8, size - margin, size - size / 8, pitch, pin, std::max(1, pitch / 2), 1, 2, 3);
    // The letter grows with the icon: scale 1, 2 and 3 for sizes 16, 32 and 48.
    int scale = std::max(1, size / 16);
    text(p, (size - 5 * scale) / 2, (size - 7 * scale) / 2, scale, "X", 4);
    return p;
}

// Needs at least five entries. The picture uses indices 0 to 4, which fit into 4 bits, so the same
// drawing serves both depths. Index 0 must stay black, because clear pixels are combined with the
// screen by exclusive or and black leaves it unchanged.
std::vector<Colour> icon_palette(int entries) {
    std::vector<Colour> colours(static_cast<size_t>(entries), Colour{0, 0, 0});
    colours[1] = {40, 44, 52};     // body
    colours[2] = {120, 124, 132};  // edge
    colours[3] = {222, 176, 60};   // pins
    colours[4] = {250, 220, 120};  // letter
    return colours;
}

// Builds one image of the icon: header, colour table, the colour rows and then a mask of one bit
// per pixel, both from the bottom up.
Bytes icon_image(const Picture& p, int bits) {
    const int entries = 1 << bits;
    // Rows are rounded up to whole 32-bit units: 48 pixels of 4 bits are 192 bits or 24 bytes, and
    // the mask row of 48 bits takes 8 bytes.
    const uint32_t xor_stride = ((static_cast<uint32_t>(p.width) * static_cast<uint32_t>(bits) + 31) / 32) * 4;
    const uint32_t and_stride = ((static_cast<uint32_t>(p.width) + 31) / 32) * 4;
    Bytes out;
    const uint32_t image_size = (xor_stride + and_stride) * static_cast<uint32_t>(p.height);
    // An icon's header counts the colour rows and the mask rows together, hence twice the height.
    // Zero colours used stands for the full table of 1 << bits entries.
    put_bitmap_header(out, p.width, p.height * 2, bits, image_size, 0, 0);
    put_colours(out, icon_palette(entries));
    for (int y = p.height - 1; y >= 0; --y) {
        Bytes row(xor_stride, 0);
        for (int x = 0; x < p.width; ++x) {
            // At 4 bits two pixels share a byte, the left one in the high half: indices 1 and 3
            // give 0x13.
            if (bits == 8) row[size_t(x)] = p.at(x, y);
            else row[size_t(x / 2)] |= static_cast<uint8_t>(p.at(x, y) << (x % 2 == 0 ? 4 : 0));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    // A set mask bit keeps the screen visible. The leftmost pixel is the top bit, so x = 10 is bit
    // 0x20 of byte 1.
    for (int y = p.height - 1; y >= 0; --y) {
        Bytes row(and_stride, 0);
        for (int x = 0; x < p.width; ++x)
            if (p.at(x, y) == 0) row[size_t(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

Bytes icon_file() {
    std::vector<Bytes> images;
    std::vector<std::pair<int, int>> shapes;  // size, bits
    for (int bits : {4, 8})
        for (int size : {16, 32, 48}) {
            images.push_back(icon_image(icon_picture(size), bits));
            shapes.push_back({size, bits});
        }
    Bytes out;
    put16(out, 0);
    // Type 1 marks an icon file.
    put16(out, 1);
    put16(out, static_cast<uint32_t>(images.size()));
    // Image data begins after the 6-byte header and a 16-byte entry per image: 6 + 16 * 6 = 102.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        out.push_back(static_cast<uint8_t>(shapes[i].first));
        out.push_back(static_cast<uint8_t>(shapes[i].first));
        // The colour count is a single byte; 256 does not fit and is written as 0.
        out.push_back(shapes[i].second == 4 ? 16 : 0);
        out.push_back(0);
        put16(out, 1);
        put16(out, static_cast<uint32_t>(shapes[i].second));
        put32(out, static_cast<uint32_t>(images[i].size()));
        put32(out, offset);
        // The first image takes 40 + 64 + 12 * 16 = 296 bytes, so the second starts at 398. The
        // images must be appended below in the order of their entries.
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const Bytes& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

bool write_file(const std::string& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed even after a short write. Buffered data may
    // fail to reach the disk only at this point, so its result counts too.
    return std::fclose(f) == 0 && ok;
}

void byte_array(std::string& out, const char* name, const Bytes& bytes) {
    out += "const uint8_t ";
    out += name;
    out += "[] = {";
    // A piece such as " 0x1F," has six characters and the closing zero, which fits in 8.
    char piece[8];
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 16 == 0) out += "\n   ";
        std::snprintf(piece, sizeof piece, " 0x%02X,", bytes[i]);
        out += piece;
    }
    out += "\n};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures OUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    Bytes bitmap = bitmap_resource(splash(), splash_palette());
    Bytes icon = icon_file();

    std::string source =
        "// Made by resources/make_pictures.cpp at build time.\n"
        "#include \"resources/program_resources.h\"\n\n"
        "namespace {\n\n";
    // The two array names must match those in the resource table text added below.
    byte_array(source, "splash_bitmap", bitmap);
    byte_array(source, "program_icon", icon);
    source +=
        "const platform::Resource resources[] = {\n"
        "    {\"PEXUL\", platform::ResourceType::bitmap, splash_bitmap, sizeof splash_bitmap},\n"
        "    {\"PEXUL\", platform::ResourceType::icon, program_icon, sizeof program_icon},\n"
        "};\n\n"
        "}  // namespace\n\n"
        "const platform::Instance program_instance = {resources, sizeof resources / sizeof resources[0]};\n";

    // Stops at the first file that fails and leaves the earlier ones in place. The folder must
    // already exist, since fopen does not create it.
    bool ok = write_file(folder + "/pexul.bmp", bitmap_file(bitmap)) &&
              write_file(folder + "/pexul.ico", icon) &&
              write_file(folder + "/program_resources.cpp", Bytes(source.begin(), source.end()));
    if (!ok) {
        std::fprintf(stderr, "make_pictures: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
