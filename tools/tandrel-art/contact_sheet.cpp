// Contact sheet drawing with cairo (see contact_sheet.h).
#include "contact_sheet.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>

namespace art {
namespace {

// Height of the strip at the bottom of each cell that holds the label; MakeContactSheet requires
// cells taller than this plus both paddings.
constexpr int kLabelHeight = 26;
constexpr int kPadding = 10;

// Keeps only what follows the last '/', so "out/tile01.png" becomes "tile01.png"; a path without
// '/' is returned whole.
std::string FileName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Fills the box with alternating 12-unit grey squares chosen by the parity of row plus column; the
// clip cuts the last partial squares at the box edge, and save/restore removes that clip
// afterwards.
void Checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    constexpr double kSquare = 12;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int row = 0; row * kSquare < h; ++row) {
        for (int col = 0; col * kSquare < w; ++col) {
            double shade = (row + col) % 2 ? 0.80 : 0.62;
            cairo_set_source_rgb(cr, shade, shade, shade);
            cairo_rectangle(cr, x + col * kSquare, y + row * kSquare, kSquare, kSquare);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

}  // namespace

bool MakeContactSheet(const std::string& outPath, int columns, int cellWidth, int cellHeight,
                      const std::vector<std::string>& pictures, std::string& error) {
    // Rejects an empty list and any layout whose picture box would be zero or negative, before any
    // surface is made.
    if (columns <= 0 || cellWidth <= 2 * kPadding || cellHeight <= 2 * kPadding + kLabelHeight ||
        pictures.empty()) {
        error = "contact sheet: bad layout";
        return false;
    }
    // Rounds up: 7 pictures in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (int(pictures.size()) + columns - 1) / columns;
    // RGB24 has no alpha, so the dark paint below is what shows around the pictures and their
    // checkerboards.
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns * cellWidth, rows * cellHeight);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.16, 0.12, 0.14);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 16);

    bool ok = true;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const double cellX = double(i % columns) * cellWidth;
        const double cellY = double(i / columns) * cellHeight;
        const double boxW = cellWidth - 2 * kPadding;
        const double boxH = cellHeight - 2 * kPadding - kLabelHeight;

        cairo_surface_t* picture = cairo_image_surface_create_from_png(pictures[i].c_str());
        std::string label = FileName(pictures[i]);
        // An unreadable picture does not stop the loop. Its cell gets only the bare file name, the
        // error keeps the last failure, and the sheet is then not written.
        if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
            error = "contact sheet: cannot read " + pictures[i];
            ok = false;
        } else {
            const int w = cairo_image_surface_get_width(picture);
            const int h = cairo_image_surface_get_height(picture);
            // Shrinks a picture to fit the box but never enlarges it. A 400x200 picture in a
            // 220x236 cell has a 200x190 box, so scale = min(0.5, 0.95, 1) = 0.5; it is drawn at
            // 200x100, centred 45 units down.
            const double scale = std::min({boxW / w, boxH / h, 1.0});
            const double x = cellX + kPadding + (boxW - w * scale) / 2;
            const double y = cellY + kPadding + (boxH - h * scale) / 2;
            Checkerboard(cr, x, y, w * scale, h * scale);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, picture, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            label += " " + std::to_string(w) + "x" + std::to_string(h);
        }
        cairo_surface_destroy(picture);
        cairo_set_source_rgb(cr, 0.95, 0.90, 0.82);
        cairo_move_to(cr, cellX + kPadding, cellY + cellHeight - kPadding);
        cairo_show_text(cr, label.c_str());
    }
    cairo_destroy(cr);
    cairo_surface_flush(sheet);
    if (ok && cairo_surface_write_to_png(sheet, outPath.c_str()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + outPath;
        ok = false;
    }
    cairo_surface_destroy(sheet);
    return ok;
}

}  // namespace art
