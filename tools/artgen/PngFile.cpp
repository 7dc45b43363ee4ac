/*
 * Flattens a canvas into one RGBA buffer, lays a table of row pointers over it and hands that
 * table to libpng, which writes to an already open file. Each failure fills in the error text and
 * returns false, with the libpng structs freed first where they exist. Enlarging works on canvases
 * alone, so a caller can scale a picture first and save the result.
 */
#include "PngFile.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "Palette.h"

namespace artgen {

namespace {

// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool savePng(const Canvas& picture, const std::string& path, std::string& error) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // A null info stands for a failure of either create call, so one test covers both; the destroy
    // call accepts a null png.
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        error = "cannot write " + path + ": libpng could not start";
        return false;
    }

    const int width = picture.width();
    const int height = picture.height();
    std::vector<png_byte> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb colour = picture.get(x, y);
            const bool clear = colour == Palette::transparent;
            // Four bytes a pixel, row after row: in a picture 10 wide, pixel (3, 2) starts at byte
            // (2 * 10 + 3) * 4 = 92.
            png_byte* out = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            out[0] = clear ? 0 : colour.r;
            out[1] = clear ? 0 : colour.g;
            out[2] = clear ? 0 : colour.b;
            out[3] = clear ? 0 : 255;
        }
    }
    // These point into pixels, which must not be resized until libpng has written the rows.
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y) {
        rows[y] = &pixels[static_cast<std::size_t>(y) * width * 4];
    }

    // libpng reports errors by long-jumping back here; nothing above owns
    // anything that a jump would leak (the vectors and the file are plain
    // locals, released by their destructors when the function returns).
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "cannot write " + path + ": libpng failed";
        return false;
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    // stdio may still hold the last bytes, so a full disk can first show here.
    if (std::fflush(file.get()) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

Canvas enlarged(const Canvas& picture, int factor) {
    Canvas big(picture.width() * factor, picture.height() * factor, {});
    for (int y = 0; y < big.height(); ++y) {
        for (int x = 0; x < big.width(); ++x) {
            // Integer division repeats the source pixels: with factor 3, columns 0 to 2 read
            // source column 0, and 3 to 5 read column 1.
            big.set(x, y, picture.get(x / factor, y / factor));
        }
    }
    return big;
}

}  // namespace artgen
