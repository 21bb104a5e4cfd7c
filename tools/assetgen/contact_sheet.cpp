// `assetgen --contact-sheet <dir>`: every picture of the bank small, with its number, on pages of
// 240 and on one sheet of all, so that the art can be looked over at a glance.
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "art/art_common.h"
#include "generator.h"
#include "picture.h"

namespace {

// The thumbnail area is inset by 2 pixels in its cell, which leaves 16 of the 84 rows below it for
// the label.
constexpr int kCellW = 80, kCellH = 84, kThumbW = 76, kThumbH = 66;
constexpr int kColumns = 20, kRowsPerPage = 12;

// Looks for a provider in the same order as the bank writer, but passes over an empty picture and
// tries the next provider. It prints nothing; the failure shows up as a marked cell on the sheet.
bool drawFromProviders(int number, Picture& out) {
    auto list = pictureProviders();
    std::stable_sort(list.begin(), list.end(),
                     [](const PictureProviderEntry& a, const PictureProviderEntry& b) { return a.priority > b.priority; });
    for (const auto& p : list) {
        // Clears whatever the previous provider may have left behind.
        out = Picture{};
        if (p.draw(number, out) && out.width > 0 && out.height > 0) return true;
    }
    return false;
}

void drawCell(cairo_t* cr, int number, double x, double y) {
    Picture pic;
    const bool ok = drawFromProviders(number, pic);
    // Checkerboard behind the thumbnail shows the keyed parts.
    for (int cy = 0; cy < kThumbH; cy += 6)
        for (int cx = 0; cx < kThumbW; cx += 6) {
            // The last column of squares starts at 72 and ends at 78, a little past the thumbnail
            // area but still within the 80-pixel cell.
            cairo_rectangle(cr, x + 2 + cx, y + 2 + cy, 6, 6);
            art::setColour(cr, ((cx + cy) / 6) % 2 ? 0x505058 : 0x404048);
            cairo_fill(cr);
        }
    if (ok) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pic.width, pic.height);
        auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
        // The stride is in bytes and the pixels are addressed as 32-bit words, so it is divided by
        // four.
        const int stride = cairo_image_surface_get_stride(s) / 4;
        for (int py = 0; py < pic.height; ++py)
            for (int px = 0; px < pic.width; ++px) {
                const std::uint32_t v = pic.pixels[static_cast<std::size_t>(py) * pic.width + px];
                // The reverse of Canvas::toPicture: the key becomes transparent and the rest
                // opaque. With alpha either 0 or 255 no premultiplying is needed.
                data[py * stride + px] = (pic.keyed && v == kColourKeyRgb) ? 0u : (0xFF000000u | v);
            }
        // Tells Cairo that the pixels were changed behind its back; otherwise it may draw from
        // stale contents.
        cairo_surface_mark_dirty(s);
        // Fits the whole picture into the area and enlarges it at most twice. 320x240 gives
        // min(0.2375, 0.275, 2), so it is shown as 76x57; 8x16 stops at 2 and is shown as 16x32.
        const double scale = std::min({double(kThumbW) / pic.width, double(kThumbH) / pic.height, 2.0});
        cairo_save(cr);
        cairo_translate(cr, x + 2 + (kThumbW - pic.width * scale) / 2, y + 2 + (kThumbH - pic.height * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, s, 0, 0);
        // The filter belongs to the source pattern, so it can only be set once the surface is the
        // source. Enlarged pictures keep hard pixel edges, while reduced ones are smoothed.
        cairo_pattern_set_filter(cairo_get_source(cr), scale >= 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        // Ends the scaling before the label, which is placed in sheet coordinates.
        cairo_restore(cr);
        cairo_surface_destroy(s);
    } else {
        art::textInBox(cr, "MISSING", x + 4, y + 20, kThumbW - 4, 20, 0xFF4040, 1.0);
    }
    char label[32];
    if (ok)
        std::snprintf(label, sizeof label, "%d  %dx%d", number, pic.width, pic.height);
    else
        std::snprintf(label, sizeof label, "%d", number);
    art::text(cr, label, x + 2, y + kCellH - 5, 9, 0xE8E8E8, art::Align::Left, 0);
}

// Both ends are included. The row count is rounded up, so the last page is only as tall as it
// needs to be: 29 pictures take two rows.
bool writeSheet(const std::string& path, int first, int last) {
    const int count = last - first + 1;
    const int rows = (count + kColumns - 1) / kColumns;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kColumns * kCellW, rows * kCellH);
    cairo_t* cr = cairo_create(s);
    art::setColour(cr, 0x202028);
    cairo_paint(cr);
    // Fills row by row: the picture at index 45 lands in column 5 of row 2, at x 400 and y 168.
    for (int i = 0; i < count; ++i) drawCell(cr, first + i, (i % kColumns) * kCellW, (i / kColumns) * kCellH);
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    if (!ok) std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return ok;
}

bool writeContactSheet(const GeneratorOptions& options) {
    // Without the option there is nothing to do, and that counts as success.
    if (!options.contactSheet) return true;
    std::filesystem::create_directories(options.outDir);
    const int perPage = kColumns * kRowsPerPage;
    // The last page ends at the last picture; the limit is taken before the 1 is subtracted
    // because writeSheet's range includes its end.
    for (int first = 0, page = 0; first < kPictureCount; first += perPage, ++page) {
        char name[64];
        std::snprintf(name, sizeof name, "/contact-sheet-%02d.png", page);
        if (!writeSheet(options.outDir + name, first, std::min(kPictureCount, first + perPage) - 1)) return false;
    }
    // Draws every picture a second time, now for the single sheet of all.
    return writeSheet(options.outDir + "/contact-sheet.png", 0, kPictureCount - 1);
}

const RegisterGenerator kContactSheet("contact-sheet", 1000, writeContactSheet);

// `assetgen --frame-sheet <dir>`: every PNG of the folder (captured screens, by name) at 320x240
// with its name under it, four to a row, into <dir>/contact-sheet.png.
bool writeFrameSheet(const GeneratorOptions& options) {
    if (!options.frameSheet) return true;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(options.outDir)) {
        const auto& p = e.path();
        // The sheet itself is left out, so a second run does not picture the result of the first.
        if (p.extension() == ".png" && p.filename() != "contact-sheet.png") files.push_back(p);
    }
    // A directory is listed in no particular order; sorting by path makes the layout repeatable.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "assetgen: no PNG files in %s\n", options.outDir.c_str());
        return false;
    }
    constexpr int kFrameW = 320, kFrameH = 240, kLabelH = 16, kGap = 8, kPerRow = 4;
    const int rows = static_cast<int>((files.size() + kPerRow - 1) / kPerRow);
    // The gap is added once more than the frames in each direction, which leaves a margin on all
    // sides: 4 * 328 + 8 = 1320 pixels wide.
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPerRow * (kFrameW + kGap) + kGap,
                                                        rows * (kFrameH + kLabelH + kGap) + kGap);
    cairo_t* cr = cairo_create(sheet);
    art::setColour(cr, 0x202028);
    cairo_paint(cr);
    // Turns false when a frame cannot be read, but the loop goes on, so all bad files are reported
    // in one run.
    bool ok = true;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const double x = kGap + (i % kPerRow) * (kFrameW + kGap);
        const double y = kGap + (i / kPerRow) * (kFrameH + kLabelH + kGap);
        // On failure Cairo returns a surface in an error state and not null, so it can be tested
        // here and destroyed below like any other.
        cairo_surface_t* frame = cairo_image_surface_create_from_png(files[i].c_str());
        if (cairo_surface_status(frame) == CAIRO_STATUS_SUCCESS) {
            cairo_save(cr);
            // The scale follows the width alone, so a frame taller than 4:3 would run over its
            // label without the clip.
            cairo_rectangle(cr, x, y, kFrameW, kFrameH);
            cairo_clip(cr);
            // Frames presented at 640x480 are shown at the game's own 320x240.
            const double scale = double(kFrameW) / std::max(1, cairo_image_surface_get_width(frame));
            // Moved first and scaled second, so that x and y stay in sheet pixels.
            cairo_translate(cr, x, y);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, frame, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
        } else {
            std::fprintf(stderr, "assetgen: cannot read %s\n", files[i].c_str());
            ok = false;
        }
        cairo_surface_destroy(frame);
        art::text(cr, files[i].stem().string().c_str(), x, y + kFrameH + kLabelH - 4, 11, 0xE8E8E8, art::Align::Left, 0);
    }
    cairo_destroy(cr);
    // Written aside and renamed, so that a sheet being remade at the same time is never read torn.
    const std::string out = options.outDir + "/contact-sheet.png";
    // The process number keeps two runs from sharing a temporary file. It also ends the name, so
    // the file's extension is not ".png" and the listing above skips it.
    const std::string temp = out + "." + std::to_string(getpid());
    // The write stands before ok in the test and so happens even after a bad frame, but only a
    // complete sheet is renamed over the old one.
    ok = cairo_surface_write_to_png(sheet, temp.c_str()) == CAIRO_STATUS_SUCCESS && ok;
    cairo_surface_destroy(sheet);
    return ok && std::rename(temp.c_str(), out.c_str()) == 0;
}

const RegisterGenerator kFrameSheet("frame-sheet", 1001, writeFrameSheet);

}  // namespace
