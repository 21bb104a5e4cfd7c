// The game program's picture resources, compiled into it: the program icon 101 (the window's icon
// and the About boxes') and the key-configuration dialog's bitmaps 108 to 111, one picture of each
// built-in key set. Each is a BMP file; the icon's 32-bit pixels carry alpha.
#include <cairo.h>

#include <string>
#include <vector>

#include "art/art_common.h"
#include "generator.h"
#include "resource_table.h"

namespace {

void put16(std::vector<unsigned char>& b, std::uint32_t v) {
    b.push_back(static_cast<unsigned char>(v & 0xFF));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void put32(std::vector<unsigned char>& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A bottom-up BMP file of the canvas: 32-bit with straight alpha, or 24-bit flattened onto black.
std::vector<unsigned char> bmpFile(const art::Canvas& c, bool alpha) {
    cairo_surface_t* s = cairo_get_target(c.cr());
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const int w = c.width(), h = c.height();
    const int bytes = alpha ? 4 : 3;
    const int row = (w * bytes + 3) & ~3;
    std::vector<unsigned char> b{'B', 'M'};
    put32(b, 54 + row * h);
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(w));
    put32(b, static_cast<std::uint32_t>(h));
    put16(b, 1);
    put16(b, bytes * 8);
    for (int i = 0; i < 6; ++i) put32(b, i == 1 ? static_cast<std::uint32_t>(row * h) : 0);
    for (int y = h - 1; y >= 0; --y) {
        const unsigned char* p = data + y * stride;
        int written = 0;
        for (int x = 0; x < w; ++x, p += 4) {
            const unsigned a = p[3];
            for (int k = 0; k < 3; ++k) {  // cairo keeps blue, green, red premultiplied
                const double v = alpha ? (a ? p[k] * 255.0 / a : 0) : p[k];
                b.push_back(static_cast<unsigned char>(v > 255 ? 255 : v));
            }
            if (alpha) b.push_back(static_cast<unsigned char>(a));
            written += bytes;
        }
        for (; written < row; ++written) b.push_back(0);
    }
    return b;
}

// The icon: a shaded bubble with the game's letter, a smaller one rising beside it.
std::vector<unsigned char> programIcon() {
    art::Canvas c(32, 32);
    cairo_t* cr = c.cr();
    art::ball(cr, 14.5, 17.5, 13, art::bubbleShades(2), 1.5);
    art::ball(cr, 27, 6, 4.2, art::bubbleShades(3), 1.0);
    art::text(cr, "Z", 14.5, 24, 17, art::kWhite, art::Align::Centre, 2.5);
    return bmpFile(c, true);
}

// One key cap with its label, lit from above.
void keyCap(cairo_t* cr, double x, double y, double w, double h, const char* label, double size) {
    art::roundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 2.5);
    art::fillShaded(cr, art::kMetal, y, y + h, 1.0);
    art::roundedRect(cr, x + 2, y + 1.5, w - 4, h - 5, 1.5);
    art::setColour(cr, art::kWhite, 0.55);
    cairo_fill(cr);
    art::text(cr, label, x + w / 2, y + h / 2 + size * 0.36 - 1, size, art::kInk, art::Align::Centre, 0);
}

struct KeySetPicture {
    int id;
    const char* up;
    const char* left;
    const char* down;
    const char* right;
    const char* fire;
};

// The directions as an upside-down T on the left, the fire key on the right with a bubble to say
// what it does; 160x32, the control's size on a 640x480 screen.
std::vector<unsigned char> keySetBitmap(const KeySetPicture& k) {
    art::Canvas c(160, 32);
    cairo_t* cr = c.cr();
    art::setColour(cr, 0x283048);  // a dark panel, so the light keys read on any dialog
    cairo_paint(cr);
    constexpr double kCap = 15, kGap = 1;
    keyCap(cr, 8 + kCap + kGap, 0, kCap, kCap, k.up, 9);
    keyCap(cr, 8, kCap + kGap + 1, kCap, kCap, k.left, 9);
    keyCap(cr, 8 + kCap + kGap, kCap + kGap + 1, kCap, kCap, k.down, 9);
    keyCap(cr, 8 + 2 * (kCap + kGap), kCap + kGap + 1, kCap, kCap, k.right, 9);
    art::setColour(cr, art::kMetal.light);
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, 66, 16);
    cairo_line_to(cr, 78, 16);
    cairo_stroke(cr);
    keyCap(cr, 82, 8, 52, 17, k.fire, 9);
    art::ball(cr, 148, 16, 7, art::bubbleShades(1), 1.0);
    return bmpFile(c, false);
}

// Writes image_resources.cpp when asked for by name: the build compiles it into the game.
bool writeImageResources(const GeneratorOptions& options) {
    if (options.only != "image-resources") return true;
    static constexpr KeySetPicture kSets[] = {
        {108, "\u2191", "\u2190", "\u2193", "\u2192", "Space"},  // set 0, player 1
        {109, "W", "A", "S", "D", "Ctrl"},                      // set 2, player 1
        {110, "5", "1", "2", "3", "0"},                         // set 1, player 2: the numeric pad
        {111, "K", "J", "M", "L", "N"},                         // set 3, player 2
    };
    std::vector<TableResource> images{{"ICON", "101", programIcon()}};
    for (const auto& k : kSets) images.push_back({"BITMAP", std::to_string(k.id), keySetBitmap(k)});
    return writeResourceTable(options.outDir + "/image_resources.cpp", "the icon and bitmaps", "resources/resources.h",
                              "registerImageResources", images);
}

RegisterGenerator registration("image-resources", 55, writeImageResources);

// Writes frontend_resources.cpp when asked for by name: the front end's own icon (group 105, its
// window class's icon), compiled into the front end.
bool writeFrontEndResources(const GeneratorOptions& options) {
    if (options.only != "frontend-resources") return true;
    const std::vector<TableResource> images{{"ICON", "105", programIcon()}};
    return writeResourceTable(options.outDir + "/frontend_resources.cpp", "the front end's icon", "front_resources.h",
                              "registerFrontEndIcon", images);
}

RegisterGenerator frontEndRegistration("frontend-resources", 56, writeFrontEndResources);

}  // namespace
