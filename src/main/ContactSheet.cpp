/*
 * Puts a list of picture files on one sheet as a grid of shrunken, numbered thumbnails. A first
 * pass loads and shrinks the pictures one by one and finds the largest thumbnail, which sets the
 * cell size for all. The sheet can only be sized after that, so a second pass pastes the
 * thumbnails and draws each one's place in the list, counted from 1. An empty list or an
 * unreadable picture ends the work before anything is written.
 */
#include "main/ContactSheet.h"

#include <algorithm>
#include <cstdint>

#include "engine/io/Image.h"

namespace vm {

namespace {

constexpr uint8_t kBackground[4] = {38, 34, 46, 255};
constexpr uint8_t kInk[4] = {255, 255, 255, 255};
constexpr uint8_t kLabel[4] = {0, 0, 0, 255};

// Digits 0-9 in a 3 × 5 grid, one row of three bits per line, top row first.
constexpr uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};
// Label size and digit spacing are both multiples of this, so changing it scales the whole label.
constexpr int kDot = 3; // pixels per grid cell of a digit

// Rows of four-byte pixels, top row first. The pixel vector must be resized to width × height × 4
// before fill or paste is called, since neither allocates.
struct Canvas {
    int width;
    int height;
    std::vector<uint8_t> pixels;

    // The rectangle is clipped on all four sides, so it may hang over an edge.
    void fill(int x, int y, int w, int h, const uint8_t* color) {
        for (int row = std::max(0, y); row < std::min(height, y + h); ++row)
            for (int col = std::max(0, x); col < std::min(width, x + w); ++col)
                std::copy(color, color + 4, &pixels[(static_cast<size_t>(row) * width + col) * 4]);
    }

    // Clips at the right and bottom only: x and y must not be negative, and x must not exceed the
    // width.
    void paste(const Canvas& other, int x, int y) {
        for (int row = 0; row < other.height && y + row < height; ++row) {
            const uint8_t* from = &other.pixels[static_cast<size_t>(row) * other.width * 4];
            const int cols = std::min(other.width, width - x);
            std::copy(from, from + cols * 4, &pixels[(static_cast<size_t>(y + row) * width + x) * 4]);
        }
    }
};

// Each output pixel is the mean of the shrink × shrink block it covers (a plain box filter:
// enough for pictures that are only looked at).
void drawShrunk(Canvas& canvas, const ve::Image& image, int x0, int y0, int shrink) {
    const int w = image.getWidth(), h = image.getHeight();
    const uint8_t* src = image.getData();
    for (int ty = 0; ty * shrink < h; ++ty) {
        for (int tx = 0; tx * shrink < w; ++tx) {
            unsigned sum[4] = {0, 0, 0, 0};
            unsigned count = 0;
            // Blocks at the right and bottom edges may be partial. With a width of 10 and a shrink
            // of 4 the third block holds columns 8 and 9, so the sum is divided by the pixels
            // counted, not by 16. The loop conditions leave at least one pixel in a block.
            for (int y = ty * shrink; y < std::min(h, (ty + 1) * shrink); ++y)
                for (int x = tx * shrink; x < std::min(w, (tx + 1) * shrink); ++x) {
                    const uint8_t* p = src + (static_cast<size_t>(y) * w + x) * 4;
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                    ++count;
                }
            const uint8_t color[4] = {static_cast<uint8_t>(sum[0] / count),
                                      static_cast<uint8_t>(sum[1] / count),
                                      static_cast<uint8_t>(sum[2] / count), 255};
            canvas.fill(x0 + tx, y0 + ty, 1, 1, color);
        }
    }
}

void drawNumber(Canvas& canvas, int number, int x0, int y0) {
    const std::string digits = std::to_string(number);
    // A digit takes four cells, three of ink and one of space, plus one cell of margin on the
    // left: "12" gives 2 × 12 + 3 = 27 pixels by 21. The number must not be negative, as a minus
    // sign has no glyph.
    const int w = static_cast<int>(digits.size()) * 4 * kDot + kDot, h = 7 * kDot;
    canvas.fill(x0, y0, w, h, kLabel);
    for (size_t i = 0; i < digits.size(); ++i) {
        const uint8_t* glyph = kDigits[digits[i] - '0'];
        const int gx = x0 + kDot + static_cast<int>(i) * 4 * kDot;
        // The highest of the three bits is the left column: a row value of 6 inks columns 0 and 1.
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (glyph[row] & (4 >> col))
                    canvas.fill(gx + col * kDot, y0 + kDot + row * kDot, kDot, kDot, kInk);
    }
}

} // namespace

bool writeContactSheet(const std::vector<std::string>& pictures, const std::string& sheet, std::string& error,
                       const ContactSheetLayout& layout) {
    if (pictures.empty()) {
        error = "no screenshot to put on the contact sheet";
        return false;
    }
    // One picture in memory at a time: a tour leaves dozens of full-size screenshots.
    const int shrink = std::max(1, layout.shrink);
    std::vector<Canvas> thumbnails;
    int cellWidth = 0, cellHeight = 0;
    for (const std::string& path : pictures) {
        ve::Image image;
        if (!image.initWithImageFile(path)) {
            error = "cannot read the screenshot " + path;
            return false;
        }
        // Rounded up to match the number of blocks drawShrunk visits: 10 pixels at a shrink of 4
        // give 3.
        Canvas thumbnail{
            (image.getWidth() + shrink - 1) / shrink, (image.getHeight() + shrink - 1) / shrink, {}};
        thumbnail.pixels.resize(static_cast<size_t>(thumbnail.width) * thumbnail.height * 4);
        drawShrunk(thumbnail, image, 0, 0, shrink);
        cellWidth = std::max(cellWidth, thumbnail.width);
        cellHeight = std::max(cellHeight, thumbnail.height);
        thumbnails.push_back(std::move(thumbnail));
    }
    const int count = static_cast<int>(thumbnails.size());
    // No more columns than pictures, and at least one, because the count is divided by it below.
    // Seven pictures in three columns need (7 + 2) / 3 = 3 rows.
    const int columns = std::max(1, std::min(layout.columns, count));
    const int rows = (count + columns - 1) / columns;
    Canvas canvas{
        layout.gap + columns * (cellWidth + layout.gap), layout.gap + rows * (cellHeight + layout.gap), {}};
    canvas.pixels.resize(static_cast<size_t>(canvas.width) * canvas.height * 4);
    canvas.fill(0, 0, canvas.width, canvas.height, kBackground);
    for (int i = 0; i < count; ++i) {
        // With three columns, cells 100 wide and a gap of 10, picture 4 (counted from 0) lands in
        // column 1 of row 1, at x = 10 + 110 = 120.
        const int x = layout.gap + (i % columns) * (cellWidth + layout.gap);
        const int y = layout.gap + (i / columns) * (cellHeight + layout.gap);
        // The label goes on after the paste, which would otherwise overwrite it.
        canvas.paste(thumbnails[i], x, y);
        drawNumber(canvas, i + 1, x, y);
    }
    ve::Image out;
    if (!out.initWithRawData(canvas.pixels.data(), canvas.width, canvas.height) ||
        !out.saveToFile(sheet, true)) {
        error = "cannot write the contact sheet " + sheet;
        return false;
    }
    return true;
}

} // namespace vm
