/*
 * Draws every picture as pixels computed in code, with no source images. Surface textures come
 * from small composable Pattern functions built on a repeatable grain. Icons are painted on a
 * transparent Canvas by point-in-shape tests. Stage plans and loading pictures share planPixels,
 * which maps each pixel to a layout cell and returns packed RGB bytes. Those bytes go either into
 * an Ogre image or through libjpeg.
 */
#include "tools/game_data/PictureWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>
#include <Ogre.h>

namespace game_data
{

namespace
{

// 64 divides by both line spacings used below (16 and 8), so the lines fall at the same place on
// every repeat of a texture.
const unsigned SURFACE_SIZE = 64;
const unsigned ICON_SIZE = 64;
// Pixels per layout cell in a stage plan; planPixels still shrinks the grid by 0.9, so cells end
// up a little smaller.
const unsigned PLAN_PIXELS_PER_CELL = 8;

// Repeatable grain in [0, 1) for a pixel and a seed.
float grain(unsigned x, unsigned y, unsigned seed)
{
    // uint32 arithmetic wraps, so the same x, y and seed always give the same value.
    std::uint32_t value = x * 73856093u ^ y * 19349663u ^ seed * 83492791u;
    value ^= value >> 13;
    value *= 0x5bd1e995u;
    value ^= value >> 15;
    // Only the low 16 bits are kept, so the result runs from 0 to 65535/65536 and never reaches 1.
    return float(value & 0xffff) / 65536.0f;
}

// Scales red, green and blue but keeps alpha; factors above 1 can push channels past 1.
Ogre::ColourValue shade(const Ogre::ColourValue& colour, float factor)
{
    return Ogre::ColourValue(colour.r * factor, colour.g * factor, colour.b * factor, colour.a);
}

using Pattern = std::function<Ogre::ColourValue(unsigned x, unsigned y)>;

// Evaluates the pattern once per pixel, row by row, into an RGBA image of size by size and saves
// it; the file name's extension picks the format.
void writePattern(const std::string& file, unsigned size, const Pattern& pattern)
{
    Ogre::Image image(Ogre::PF_BYTE_RGBA, size, size);
    for (unsigned y = 0; y < size; ++y)
        for (unsigned x = 0; x < size; ++x)
            image.setColourAt(pattern(x, y), x, y, 0);
    image.save(file);
}

// A base colour roughened by grain.
Pattern noisy(const Ogre::ColourValue& base, float amount, unsigned seed)
{
    // The factor runs from 1 - amount to 1 + amount; with amount 0.05 a channel varies by up to 5%
    // either way.
    return [=](unsigned x, unsigned y) { return shade(base, 1 - amount + 2 * amount * grain(x, y, seed)); };
}

// Lines every `every` pixels across (or down) a pattern, darkened.
Pattern lined(Pattern inner, unsigned every, bool across, bool down, float darkness)
{
    // With every 16 and across set, rows 0, 16, 32 and 48 of a 64-pixel texture are darkened; down
    // does the same for columns.
    return [=](unsigned x, unsigned y) {
        const bool onLine = (across && y % every == 0) || (down && x % every == 0);
        return onLine ? shade(inner(x, y), darkness) : inner(x, y);
    };
}

Pattern bricks(const Ogre::ColourValue& brick, const Ogre::ColourValue& mortar)
{
    return [=](unsigned x, unsigned y) {
        // Courses are 8 pixels tall, and odd courses shift by 8 pixels so the vertical joints
        // stagger.
        const unsigned course = y / 8;
        const unsigned shifted = x + (course % 2) * 8;
        if (y % 8 == 0 || shifted % 16 == 0)
            return mortar;
        // Worked example: x 3, y 12 lies in course 1 with shifted 11, so it is not mortar. Its
        // tone depends on brick 0 of course 1, so a whole brick shares one tone, with a slight
        // grain per pixel on top.
        return shade(brick, 0.85f + 0.3f * grain(shifted / 16, course, 7) + 0.1f * grain(x, y, 8));
    };
}

Pattern streaks(const Ogre::ColourValue& base, bool vertical, unsigned seed)
{
    return [=](unsigned x, unsigned y) {
        const unsigned along = vertical ? y : x;
        const unsigned across = vertical ? x : y;
        // The first grain changes each pixel across but stays the same for 16 pixels along, which
        // draws streaks 16 pixels long; the factor runs from 0.75 to 1.2.
        return shade(base, 0.75f + 0.35f * grain(across, along / 16, seed) + 0.1f * grain(x, y, seed + 1));
    };
}

// Drawing on an icon: a transparent square with shapes filled in.
class Canvas
{
public:
    // Every pixel starts fully transparent, so only the shapes drawn later show.
    explicit Canvas(unsigned size) : image(Ogre::PF_BYTE_RGBA, size, size)
    {
        for (unsigned y = 0; y < size; ++y)
            for (unsigned x = 0; x < size; ++x)
                image.setColourAt(Ogre::ColourValue(0, 0, 0, 0), x, y, 0);
    }

    // Tests each pixel's centre (x + 0.5, y + 0.5) and overwrites it with no blending, so a later
    // shape covers an earlier one.
    void fill(const std::function<bool(float, float)>& inside, const Ogre::ColourValue& colour)
    {
        for (unsigned y = 0; y < image.getHeight(); ++y)
            for (unsigned x = 0; x < image.getWidth(); ++x)
                if (inside(x + 0.5f, y + 0.5f))
                    image.setColourAt(colour, x, y, 0);
    }

    // Half-open bounds, so rectangles that share an edge never both paint the same pixel.
    void rectangle(float left, float top, float right, float bottom, const Ogre::ColourValue& colour)
    {
        fill([=](float x, float y) { return x >= left && x < right && y >= top && y < bottom; }, colour);
    }

    // A filled annulus, with both radii inclusive; inner 0 gives a disc.
    void ring(float cx, float cy, float outer, float inner, const Ogre::ColourValue& colour)
    {
        fill(
            [=](float x, float y) {
                const float distance = std::hypot(x - cx, y - cy);
                return distance <= outer && distance >= inner;
            },
            colour);
    }

    void line(float x0, float y0, float x1, float y1, float width, const Ogre::ColourValue& colour)
    {
        fill(
            [=](float x, float y) {
                const float dx = x1 - x0, dy = y1 - y0;
                // Projects the point onto the segment and clamps t to [0, 1], so points beyond the
                // ends measure to the end points; this gives the stroke round caps.
                const float t = std::max(0.0f, std::min(1.0f, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)));
                return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2;
            },
            colour);
    }

    void save(const std::string& file) { image.save(file); }

private:
    Ogre::Image image;
};

// A key lying across the icon: a bow, a shaft and teeth; `bar` gives it a
// square bow, `tag` a label, `scale` shrinks it.
void writeKeyIcon(const std::string& file, const Ogre::ColourValue& colour, bool bar = false, bool tag = false,
                  float scale = 1)
{
    Canvas canvas(ICON_SIZE);
    // c is the icon's centre, 32; s turns the 64-pixel design units into pixels, times scale (0.6
    // makes a key 60% as large about the centre).
    const float c = ICON_SIZE / 2.0f;
    const float s = scale * ICON_SIZE / 64.0f;
    if (bar)
        canvas.rectangle(c - 26 * s, c - 10 * s, c - 8 * s, c + 10 * s, colour);
    else
        canvas.ring(c - 17 * s, c, 11 * s, 5 * s, colour);
    // Shaft from just right of the bow to the far end, then two teeth of different lengths below
    // it.
    canvas.rectangle(c - 7 * s, c - 2.5f * s, c + 26 * s, c + 2.5f * s, colour);
    canvas.rectangle(c + 14 * s, c + 2 * s, c + 18 * s, c + 10 * s, colour);
    canvas.rectangle(c + 21 * s, c + 2 * s, c + 25 * s, c + 8 * s, colour);
    if (tag)
    {
        // The string's width, 1.5, is not multiplied by s, so it stays the same at any scale.
        canvas.line(c - 17 * s, c + 10 * s, c - 17 * s, c + 18 * s, 1.5f, Ogre::ColourValue(0.8f, 0.8f, 0.7f));
        canvas.rectangle(c - 24 * s, c + 18 * s, c - 10 * s, c + 28 * s, Ogre::ColourValue(0.9f, 0.85f, 0.6f));
    }
    canvas.save(file);
}

// '#', '!', '=', capital letters and digits each get their own colour; every other character is a
// plain grey.
Ogre::ColourValue cellColour(char cell)
{
    switch (cell)
    {
    case '#':
        return Ogre::ColourValue(0.08f, 0.08f, 0.1f);
    case '!':
        return Ogre::ColourValue(0.2f, 0.8f, 0.3f);
    case '=':
        return Ogre::ColourValue(0.6f, 0.4f, 0.2f);
    default:
        if (cell >= 'A' && cell <= 'Z')
            return Ogre::ColourValue(0.8f, 0.25f, 0.2f);
        if (cell >= '0' && cell <= '9')
            return Ogre::ColourValue(0.3f, 0.5f, 0.9f);
        return Ogre::ColourValue(0.55f, 0.55f, 0.5f);
    }
}

// Returns width by height pixels as packed RGB bytes, top row first, which is the layout writeJpeg
// takes.
std::vector<std::uint8_t> planPixels(const StageLayout& layout, unsigned width, unsigned height, float brightness)
{
    std::size_t columns = 0;
    for (const std::string& row : layout.rows)
        columns = std::max(columns, row.size());
    // The grid is fitted to the tighter axis, then shrunk to 90% to leave a border. Example: 960
    // by 540 with 20 columns and 10 rows gives min(48, 54) × 0.9 = 43.2 pixels per cell.
    const float cell = std::min(float(width) / columns, float(height) / layout.rows.size()) * 0.9f;
    // Centres the grid; for that example left = (960 − 864) / 2 = 48 and top = (540 − 432) / 2 =
    // 54.
    const float left = (width - cell * columns) / 2, top = (height - cell * layout.rows.size()) / 2;
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 3);
    for (unsigned y = 0; y < height; ++y)
    {
        for (unsigned x = 0; x < width; ++x)
        {
            // floor instead of truncation, so pixels just left of or above the grid map to −1 and
            // get the background, not cell 0.
            const int column = int(std::floor((x - left) / cell)), row = int(std::floor((y - top) / cell));
            Ogre::ColourValue colour(0.02f, 0.02f, 0.03f);
            if (row >= 0 && column >= 0 && row < int(layout.rows.size()) && column < int(columns))
                colour = isWall(layout, row, column) ? cellColour('#') : cellColour(layout.rows[row][column]);
            // Adds a faint grain of 90% to 100%, scaled by the caller's brightness.
            colour = shade(colour, brightness * (0.9f + 0.1f * grain(x, y, 3)));
            std::uint8_t* pixel = &pixels[(std::size_t(y) * width + x) * 3];
            // Only the top is clamped, since shaded channels can pass 1 but never go below 0.
            pixel[0] = std::uint8_t(std::min(255.0f, colour.r * 255));
            pixel[1] = std::uint8_t(std::min(255.0f, colour.g * 255));
            pixel[2] = std::uint8_t(std::min(255.0f, colour.b * 255));
        }
    }
    return pixels;
}

} // namespace

// Each texture has its own seed, so no two noisy surfaces share a grain.
void writeSurfaceTextures(const std::string& folder)
{
    const auto path = [&](const std::string& name) { return folder + "/" + name; };
    writePattern(path("tiles.png"), SURFACE_SIZE, lined(noisy(Ogre::ColourValue(0.75f, 0.75f, 0.72f), 0.05f, 1), 16, true, true, 0.5f));
    writePattern(path("planks.png"), SURFACE_SIZE, lined(streaks(Ogre::ColourValue(0.5f, 0.35f, 0.2f), false, 2), 16, true, false, 0.4f));
    writePattern(path("plaster.png"), SURFACE_SIZE, noisy(Ogre::ColourValue(0.7f, 0.68f, 0.6f), 0.08f, 3));
    writePattern(path("concrete.png"), SURFACE_SIZE, noisy(Ogre::ColourValue(0.5f, 0.5f, 0.5f), 0.15f, 4));
    writePattern(path("grass.png"), SURFACE_SIZE, noisy(Ogre::ColourValue(0.2f, 0.4f, 0.15f), 0.3f, 5));
    writePattern(path("bark.png"), SURFACE_SIZE, streaks(Ogre::ColourValue(0.3f, 0.22f, 0.15f), true, 6));
    writePattern(path("carpet.png"), SURFACE_SIZE, noisy(Ogre::ColourValue(0.45f, 0.1f, 0.12f), 0.2f, 7));
    writePattern(path("brick.png"), SURFACE_SIZE, bricks(Ogre::ColourValue(0.55f, 0.25f, 0.18f), Ogre::ColourValue(0.6f, 0.6f, 0.55f)));
    writePattern(path("wallpaper.png"), SURFACE_SIZE, lined(noisy(Ogre::ColourValue(0.6f, 0.65f, 0.55f), 0.05f, 8), 8, false, true, 0.8f));
    writePattern(path("soil.png"), SURFACE_SIZE, noisy(Ogre::ColourValue(0.3f, 0.22f, 0.15f), 0.25f, 9));
    writePattern(path("wood.png"), SURFACE_SIZE, streaks(Ogre::ColourValue(0.6f, 0.45f, 0.3f), true, 10));
    writePattern(path("metal.png"), SURFACE_SIZE, noisy(Ogre::ColourValue(0.7f, 0.7f, 0.72f), 0.05f, 11));
    writePattern(path("paper.png"), SURFACE_SIZE, lined(noisy(Ogre::ColourValue(0.92f, 0.9f, 0.85f), 0.03f, 12), 8, true, false, 0.85f));
}

// Eleven key variants, then four icons drawn shape by shape.
void writeItemIcons(const std::string& guiFolder)
{
    const auto path = [&](const std::string& name) { return guiFolder + "/" + name; };
    writeKeyIcon(path("icon_key.png"), Ogre::ColourValue(0.55f, 0.3f, 0.15f));
    writeKeyIcon(path("icon_keybar.png"), Ogre::ColourValue(0.5f, 0.5f, 0.5f), true);
    writeKeyIcon(path("icon_key2.png"), Ogre::ColourValue(0.6f, 0.62f, 0.65f));
    writeKeyIcon(path("icon_keydepot.png"), Ogre::ColourValue(0.3f, 0.4f, 0.8f), true);
    writeKeyIcon(path("icon_keykitchen.png"), Ogre::ColourValue(0.3f, 0.7f, 0.3f), false, true);
    writeKeyIcon(path("icon_key3.png"), Ogre::ColourValue(0.85f, 0.85f, 0.9f));
    writeKeyIcon(path("icon_small_key.png"), Ogre::ColourValue(0.6f, 0.62f, 0.65f), false, false, 0.6f);
    writeKeyIcon(path("cut_key.png"), Ogre::ColourValue(0.45f, 0.5f, 0.6f), true);
    writeKeyIcon(path("old_key.png"), Ogre::ColourValue(0.45f, 0.35f, 0.15f));
    writeKeyIcon(path("icon_rooms_a1.png"), Ogre::ColourValue(0.85f, 0.7f, 0.3f), false, true);
    writeKeyIcon(path("Iron_key.png"), Ogre::ColourValue(0.3f, 0.3f, 0.32f), true);

    const Ogre::ColourValue steel(0.6f, 0.6f, 0.65f), red(0.7f, 0.15f, 0.1f), handle(0.45f, 0.3f, 0.15f);
    Canvas paper(ICON_SIZE);
    paper.rectangle(14, 8, 50, 56, Ogre::ColourValue(0.92f, 0.9f, 0.82f));
    // Draws five text lines at y 16, 23, 30, 37 and 44; 51 fails the test.
    for (float y = 16; y < 50; y += 7)
        paper.rectangle(18, y, 46, y + 2, Ogre::ColourValue(0.2f, 0.2f, 0.25f));
    paper.save(path("icon_paper.png"));

    Canvas crowbar(ICON_SIZE);
    crowbar.line(14, 52, 48, 14, 5, red);
    crowbar.line(48, 14, 56, 18, 5, red);
    crowbar.save(path("icon_crowbar.png"));

    Canvas hammer(ICON_SIZE);
    // Handle first, so the wider head drawn after it covers the joint.
    hammer.line(22, 54, 40, 22, 5, handle);
    hammer.line(28, 12, 54, 26, 9, steel);
    hammer.save(path("icon_hammer.png"));

    Canvas cutter(ICON_SIZE);
    cutter.line(10, 56, 34, 30, 5, red);
    cutter.line(22, 58, 38, 32, 5, red);
    cutter.line(34, 30, 54, 10, 4, steel);
    cutter.line(38, 32, 56, 16, 4, steel);
    cutter.save(path("bolt_cutter.png"));
}

void writeStagePlan(const StageLayout& layout, const std::string& file)
{
    std::size_t columns = 0;
    for (const std::string& row : layout.rows)
        columns = std::max(columns, row.size());
    // Example: a layout of 20 columns and 10 rows gives a 160 by 80 image, with 7.2-pixel cells
    // after planPixels' 0.9 shrink.
    const unsigned width = unsigned(columns) * PLAN_PIXELS_PER_CELL, height = unsigned(layout.rows.size()) * PLAN_PIXELS_PER_CELL;
    const std::vector<std::uint8_t> pixels = planPixels(layout, width, height, 1);
    Ogre::Image image(Ogre::PF_BYTE_RGB, width, height);
    for (unsigned y = 0; y < height; ++y)
    {
        for (unsigned x = 0; x < width; ++x)
        {
            const std::uint8_t* pixel = &pixels[(std::size_t(y) * width + x) * 3];
            // The packed bytes are turned back into colours for Ogre's image, at full brightness
            // since brightness is 1.
            image.setColourAt(Ogre::ColourValue(pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f), x, y, 0);
        }
    }
    image.save(file);
}

void writeJpeg(const std::string& file, unsigned width, unsigned height, const std::vector<std::uint8_t>& pixels,
               int quality)
{
    std::FILE* output = std::fopen(file.c_str(), "wb");
    if (!output)
        throw std::runtime_error("Cannot write " + file);
    jpeg_compress_struct compressor;
    jpeg_error_mgr errors;
    // libjpeg's standard error manager; by default its error_exit ends the program on a fatal
    // error instead of returning.
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    jpeg_stdio_dest(&compressor, output);
    compressor.image_width = width;
    compressor.image_height = height;
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    // Must follow in_color_space, because jpeg_set_defaults picks its settings from the colour
    // space.
    jpeg_set_defaults(&compressor);
    // TRUE limits the quantisation tables to baseline values.
    jpeg_set_quality(&compressor, quality, TRUE);
    jpeg_start_compress(&compressor, TRUE);
    while (compressor.next_scanline < compressor.image_height)
    {
        // JSAMPROW is non-const, but the compressor only reads the row; next_scanline advances by
        // one on each write.
        JSAMPROW row = const_cast<std::uint8_t*>(&pixels[std::size_t(compressor.next_scanline) * width * 3]);
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    // Finishing flushes the last data into the stdio stream, so it has to come before the file is
    // closed.
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    std::fclose(output);
}

void writeLoadingPicture(const StageLayout& layout, const std::string& file)
{
    const unsigned width = 960, height = 540;
    // Brightness 0.35 dims the plan so it reads as a backdrop.
    std::vector<std::uint8_t> pixels = planPixels(layout, width, height, 0.35f);

    writeJpeg(file, width, height, pixels, 85);
}

} // namespace game_data
