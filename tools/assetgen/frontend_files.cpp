// The front end's files: the logo video "Quillstone.avi" (our own frame format, see host/mci.h),
// the start sound "launch.wav", the main dialog's picture in both languages (8-bit BMP files with
// a 256-colour table) and the help file "ze2x.hlp" (a plain text file of our own that a help
// viewer opens).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "canvas.h"
#include "generator.h"
#include "synth.h"

namespace {

// Little-endian, appended as raw bytes to a string that serves as the file's buffer.
void put16(std::string& s, std::uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Each shift drops a channel's low bits and moves it down in one go: red keeps its top five bits,
// green six and blue five. For example 0xFF8040 becomes 0xFC08.
std::uint16_t rgb565(std::uint32_t rgb) {
    return static_cast<std::uint16_t>(((rgb >> 19) & 0x1F) << 11 | ((rgb >> 10) & 0x3F) << 5 | ((rgb >> 3) & 0x1F));
}

// The logo frame at time t (0..1): bubbles rise and gather, then the name fades in.
void drawLogoFrame(Canvas& c, double t) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.02, 0.03, 0.12);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.10, 0.05, 0.25);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    const Rgb colours[] = {{1, .3, .3}, {.3, .8, 1}, {1, .85, .2}, {.4, 1, .4}, {.9, .4, 1}, {1, .6, .2}};
    for (int i = 0; i < 12; ++i) {
        // The twelve bubbles stand 30 degrees apart on an ellipse that turns by two radians over
        // the whole video.
        const double angle = i * kPi / 6 + t * 2;
        // Reaches 1 at t = 0.625; from then on each bubble simply follows its place on the turning
        // ellipse.
        const double gather = std::min(1.0, t * 1.6);
        // 37 leaves 1 when divided by 12, so the product's remainder is i itself and the starting
        // places run evenly from 8 to 92 percent of the width. They lie 12 pixels below the frame;
        // at the video's height of 102 a ball's radius is about 7, so all are hidden at t = 0.
        const double sx = w * (0.08 + 0.84 * ((i * 37) % 12) / 11.0), sy = h + 12;
        const double ex = w / 2 + std::cos(angle) * w * 0.28, ey = h * 0.42 + std::sin(angle) * h * 0.22;
        const double x = sx + (ex - sx) * gather, y = sy + (ey - sy) * gather;
        const Rgb col = colours[i % 6];
        // The highlight is the bubble's own colour raised by a half, with each channel held at 1.
        drawBall(cr, x, y, h * 0.07, Rgb{std::min(1.0, col.r + .5), std::min(1.0, col.g + .5), std::min(1.0, col.b + .5)},
                 col);
    }
    if (t > 0.45) {
        TextStyle title;
        title.size = h * 0.2;
        title.top = {1, 1, .8};
        title.bottom = {1, .6, .1};
        title.outline = {.2, .05, 0};
        title.outlineWidth = 2;
        // The title is drawn into a group and faded as one image. Fading its parts separately
        // would let the outline show through the half-transparent fill.
        cairo_push_group(cr);
        drawText(cr, "QUILLSTONE", w / 2, h * 0.45, title);
        cairo_pop_group_to_source(cr);
        // The title starts to appear at t = 0.45 and is fully opaque from about 0.78.
        cairo_paint_with_alpha(cr, std::min(1.0, (t - 0.45) * 3));
        TextStyle sub;
        sub.size = h * 0.09;
        sub.top = sub.bottom = {.85, .9, 1};
        // The second line comes in at full strength at once, while the title is still fading in.
        if (t > 0.7) drawText(cr, "presents", w / 2, h * 0.72, sub);
    }
}

bool writeLogoVideo(const std::string& dir) {
    constexpr int kWidth = 160, kHeight = 102, kFrames = 36, kMsPerFrame = 100;
    // A text header of two lines, the second holding width, height, frame count and milliseconds
    // per frame. The frames follow with nothing between them, so a reader finds them by size: 160
    // * 102 * 2 = 32640 bytes each. 36 frames at 100 ms last 3.6 seconds.
    std::string bytes = "ZVID 1\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + " " +
                        std::to_string(kFrames) + " " + std::to_string(kMsPerFrame) + "\n";
    for (int f = 0; f < kFrames; ++f) {
        Canvas c(kWidth, kHeight);
        // Divided by one less than the count, so that the last frame is drawn at exactly t = 1.
        drawLogoFrame(c, f / double(kFrames - 1));
        const Picture p = c.toPicture(false);
        // Rows go out top first and without padding, unlike those of the BMP files below.
        for (std::uint32_t px : p.pixels) put16(bytes, rgb565(px));
    }
    return writeFile(dir + "/Quillstone.avi", bytes);
}

// A bright rising chime: the front end's greeting.
bool writeLaunchSound(const std::string& dir) {
    // A constant seed, so the generator starts from the same state in every run.
    synth::Rng rng(77);
    std::vector<float> s;
    // MIDI note numbers of a rising C major chord: C, E, G and the C above.
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        synth::addNote(s, synth::Note{i * 0.09, 0.25, synth::midiFreq(notes[i]), 0, 0.35, synth::Wave::Triangle, 0.003, 3,
                                      0.2},
                       rng);
    std::string data;
    // Eight-bit WAV samples are unsigned with silence at 128, so -1, 0 and 1 become 1, 128 and
    // 255. The clamp keeps louder sums from wrapping round.
    for (float v : s) data += static_cast<char>(static_cast<std::uint8_t>(std::clamp(v, -1.0f, 1.0f) * 127 + 128));
    std::string bytes = "RIFF";
    // The RIFF size counts all that follows it: 36 bytes of tags and headers and then the samples.
    put32(bytes, static_cast<std::uint32_t>(36 + data.size()));
    bytes += "WAVEfmt ";
    put32(bytes, 16);
    put16(bytes, 1);
    put16(bytes, 1);
    put32(bytes, synth::kRate);
    // The byte rate equals the sample rate because there is one channel of one byte per sample.
    put32(bytes, synth::kRate);
    put16(bytes, 1);
    put16(bytes, 8);
    bytes += "data";
    put32(bytes, static_cast<std::uint32_t>(data.size()));
    return writeFile(dir + "/launch.wav", bytes + data);
}

// The main dialog's picture: the game's name over a field of bubbles (the DejaVu faces have no
// Japanese glyphs, so the Japanese picture has no subtitle), quantised to a 3-3-2
// colour table so that it is an 8-bit DIB with 256 colours.
bool writePicture(const std::string& path, int width, int height, const char* subtitle) {
    Canvas c(width, height);
    cairo_t* cr = c.cr();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.15, 0.25, 0.6);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.45, 0.2, 0.55);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // A little field of bubbles, packed in hexagonal rows like the game's.
    const Rgb colours[] = {{1, .25, .25}, {.25, .7, 1}, {1, .85, .2}, {.3, .9, .3}, {.8, .35, 1}, {1, .55, .15}};
    // Balls stand 2r apart in a row and the rows 1.74r apart, close to the square root of 3 that
    // hexagonal packing needs. Odd rows are shifted by r, and balls drawn with radius r - 1 leave
    // a thin gap between neighbours.
    const double r = 14;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 11; ++col) {
            // Leaves holes in a fixed pattern; in row 0 these are columns 0, 5 and 10.
            if ((row * 7 + col * 3) % 5 == 0) continue;
            const double x = 22 + col * 2 * r + (row % 2) * r, y = height * 0.42 + row * r * 1.74;
            const Rgb k = colours[(row * 5 + col * 2) % 6];
            drawBall(cr, x, y, r - 1, Rgb{std::min(1.0, k.r + .5), std::min(1.0, k.g + .5), std::min(1.0, k.b + .5)}, k);
        }
    }
    TextStyle title;
    title.size = 44;
    title.top = {1, 1, 1};
    title.bottom = {.4, .8, 1};
    title.outline = {0, .1, .3};
    title.outlineWidth = 3;
    drawText(c.cr(), "ZINDLE 2X", width / 2.0, height * 0.2, title);
    TextStyle sub;
    sub.size = 16;
    sub.top = sub.bottom = {1, .9, .5};
    // An empty subtitle draws nothing; the pointer itself must not be null.
    if (*subtitle) drawText(c.cr(), subtitle, width / 2.0, height * 0.9, sub);
    const Picture p = c.toPicture(false);

    // Rounds the row up to a multiple of four bytes: 315 pixels give 316, which is one byte of
    // padding.
    const int stride = (width + 3) & ~3;
    std::string bytes = "BM";
    // The table is written in full whatever colours occur, so the pixels start at 1078 in every
    // picture.
    const std::uint32_t offset = 14 + 40 + 256 * 4;
    put32(bytes, offset + static_cast<std::uint32_t>(stride * height));
    put32(bytes, 0);
    put32(bytes, offset);
    put32(bytes, 40);
    put32(bytes, static_cast<std::uint32_t>(width));
    put32(bytes, static_cast<std::uint32_t>(height));
    put16(bytes, 1);
    put16(bytes, 8);
    put32(bytes, 0);
    put32(bytes, static_cast<std::uint32_t>(stride * height));
    put32(bytes, 2835);
    put32(bytes, 2835);
    put32(bytes, 256);
    put32(bytes, 0);
    // The table is worked out from the index and not from the picture. An index holds red in its
    // top three bits, green in the next three and blue in the last two, and the pixel loop below
    // has to pack them the same way.
    for (int i = 0; i < 256; ++i) {
        const int r = (i >> 5) & 7, g = (i >> 2) & 7, b = i & 3;
        // Spreads the few levels over the full range: blue 0 to 3 becomes 0, 85, 170 and 255. The
        // entry is stored blue first, as in any BMP table.
        bytes += static_cast<char>(b * 255 / 3);
        bytes += static_cast<char>(g * 255 / 7);
        bytes += static_cast<char>(r * 255 / 7);
        bytes += '\0';
    }
    // The height in the header is positive, so the bottom row has to come first.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t px = p.pixels[static_cast<std::size_t>(y) * width + x];
            // Rounds down to a level, so only a full 255 reaches the top one. Red 200 gives 200 *
            // 7 / 255 = 5, which the table shows as 182.
            const int r = ((px >> 16) & 0xFF) * 7 / 255, g = ((px >> 8) & 0xFF) * 7 / 255, b = (px & 0xFF) * 3 / 255;
            bytes += static_cast<char>(r << 5 | g << 2 | b);
        }
        bytes.append(static_cast<std::size_t>(stride - width), '\0');
    }
    return writeFile(path, bytes);
}

constexpr const char* kHelpText =
    "ZINDLE 2X\n"
    "=========\n"
    "Aim the launcher at the bottom of the field and fire bubbles up into the field that hangs from the ceiling. A bubble that lands next to two or more of its own colour pops them all; bubbles that no longer hang from the ceiling fall off for a bonus. Every few shots the ceiling comes down a row. A field is lost when its bubbles reach the bottom line.\n"
    "\n"
    "Controls\n"
    "--------\n"
    "- Player 1: Left and Right turn the launcher, Space fires.\n"
    "- Player 2: keypad 1 and keypad 3 turn the launcher, keypad 0 fires.\n"
    "- Esc or Pause pauses the game and shows its menu; Esc once more plays on.\n"
    "- During a continue count-down, fire continues the game and Enter counts down faster.\n"
    "- A joystick plays for player 1 or player 2 once it is switched on (the registry values OPT_JOY1 and OPT_JOY2); its ninth button pauses.\n"
    "- A left click fires for player 1.\n"
    "\n"
    "Modes\n"
    "-----\n"
    "- Puzzle: clear the stages, five to a round, and choose your route between the rounds. Under the \"Zindle 2X\" rules the first course is a short one of five stages; the other courses lead through six rounds to one of the endings.\n"
    "- VS CPU: beat the computer's players round after round. Clearing your own field or burying the other one wins the round; popped and dropped bubbles are sent over as garbage.\n"
    "- VS: two players on one keyboard, first to the match point wins.\n"
    "- Network VS: two machines play each other, started from a lobby.\n"
    "- When no game runs, the game shows its title, demonstrations, how to play and the best scores; fire starts a game.\n"
    "\n"
    "Options\n"
    "-------\n"
    "The pause menu holds the options of the game:\n"
    "- Game Mode: the \"Zindle 2\" or the \"Zindle 2X\" rules.\n"
    "- Game Level: EASY, NORMAL or HARD.\n"
    "- Credits: the credits a game starts with (1, 3, 6 or 9); every continue takes one.\n"
    "- Match Point: the rounds a VS match takes (1 to 3).\n"
    "- Handicap 1P and 2P: how much garbage each player's field receives (1 is easy, 5 is hard).\n"
    "- Sound and Music switch the effects and the music; Screen Resolution chooses 640x480 or 320x240 from the next start.\n"
    "- Reset to default option setting puts every option back; Return to Demonstration ends the game.\n"
    "The front end's Option button sets both players' keys, the background music and the sound effects.\n";

bool writeFrontEndFiles(const GeneratorOptions& options) {
    // Runs when no single generator is asked for or when this one is named; otherwise it reports
    // success and writes nothing.
    if (!options.only.empty() && options.only != "frontend") return true;
    // Stops at the first file that fails; the files written before it stay on disk. The Japanese
    // picture is passed an empty subtitle and is 203 rows high against 236.
    return writeLogoVideo(options.outDir) && writeLaunchSound(options.outDir) &&
           writePicture(options.outDir + "/fronten.bmp", 315, 236, "Bubble puzzle action") &&
           writePicture(options.outDir + "/frontja.bmp", 315, 203, "") &&
           writeFile(options.outDir + "/ze2x.hlp", kHelpText);
}

RegisterGenerator registration("frontend", 70, writeFrontEndFiles);

}  // namespace
