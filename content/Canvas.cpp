// Cairo drawing helpers of the generator.
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "PngWriter.h"
#include "Tree.h"

namespace content {

Color rgb(int r, int g, int b, double a) {
    return {r / 255.0, g / 255.0, b / 255.0, a};
}

// The double fmod brings any finite hue into 0..360, negative ones included. For h = -30 with s =
// v = 1 it gives 330, so i = 5 and f = 0.5, and the default case returns red 1, green 0, blue 0.5.
Color hsv(double h, double s, double v, double a) {
    h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 60.0;
    int i = static_cast<int>(h);
    double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0:
        return {v, t, p, a};
    case 1:
        return {q, v, p, a};
    case 2:
        return {p, v, t, a};
    case 3:
        return {p, q, v, a};
    case 4:
        return {t, p, v, a};
    default:
        return {v, p, q, a};
    }
}

// t = 0 gives a and t = 1 gives b; t is not clamped. Alpha is blended like the other components.
Color mix(const Color& a, const Color& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The white it mixes with takes the colour's own alpha, so a translucent colour keeps its
// transparency.
Color lighter(const Color& c, double t) {
    return mix(c, {1, 1, 1, c.a}, t);
}
// The target is a deep shade of the same colour instead of black, and green falls faster than red
// and blue. With t = 0.5 a red of 0.8 becomes 0.54 and a green of 0.8 becomes 0.5.
Color darker(const Color& c, double t) {
    return mix(c, {c.r * 0.35, c.g * 0.25, c.b * 0.35, c.a}, t);
}
Color withAlpha(const Color& c, double a) {
    return {c.r, c.g, c.b, a};
}

// The new surface is fully transparent, and what no shape covers stays so. The round joins and
// caps set here hold for later strokes unless a caller changes them on the context.
Canvas::Canvas(int width, int height) : m_width(width), m_height(height) {
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    m_cr = cairo_create(m_surface);
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

// The radius is cut to half the shorter side, or the corner arcs would overlap: 52 by 26 with r =
// 20 uses 13.
void Canvas::roundRect(double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path cairo_arc would draw a line from the current point, joining this
    // shape to the one before it.
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(m_cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(m_cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(m_cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(m_cr);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry) {
    // A zero scale would put the cairo context into an error state that stops all later drawing,
    // so such an ellipse is left out.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(m_cr);
    cairo_translate(m_cr, cx, cy);
    cairo_scale(m_cr, rx, ry);
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(m_cr);
    // Points are transformed when they are added, so undoing the scale here keeps the shape, and a
    // later outline has the same width all round.
    cairo_restore(m_cr);
}

// Corners alternate between outer and inner, half a step apart, beginning straight up: with 5
// points there are 10 corners, 36 degrees from one to the next.
void Canvas::star(double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(m_cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = -M_PI / 2 + turn + i * M_PI / points;
        double r = (i % 2) ? inner : outer;
        double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
        if (i == 0)
            cairo_move_to(m_cr, x, y);
        else
            cairo_line_to(m_cr, x, y);
    }
    cairo_close_path(m_cr);
}

void Canvas::heart(double cx, double cy, double s) {
    cairo_new_sub_path(m_cr);
    cairo_move_to(m_cr, cx, cy + s * 0.9);
    cairo_curve_to(m_cr, cx - s * 1.3, cy + s * 0.1, cx - s * 0.9, cy - s * 0.9, cx, cy - s * 0.35);
    cairo_curve_to(m_cr, cx + s * 0.9, cy - s * 0.9, cx + s * 1.3, cy + s * 0.1, cx, cy + s * 0.9);
    cairo_close_path(m_cr);
}

// The petal grows from its base at (cx, cy), upward at angle 0 and clockwise as the angle
// increases. width places the control points; the curve itself reaches about 0.68 of it on each
// side.
void Canvas::petal(double cx, double cy, double length, double width, double angle) {
    cairo_save(m_cr);
    cairo_translate(m_cr, cx, cy);
    cairo_rotate(m_cr, angle);
    cairo_new_sub_path(m_cr);
    cairo_move_to(m_cr, 0, 0);
    cairo_curve_to(m_cr, width, -length * 0.3, width * 0.8, -length, 0, -length);
    cairo_curve_to(m_cr, -width * 0.8, -length, -width, -length * 0.3, 0, 0);
    cairo_close_path(m_cr);
    cairo_restore(m_cr);
}

void Canvas::fillOutlined(const Color& top, const Color& bottom, const Color& outline, double lineWidth) {
    double x1, y1, x2, y2;
    cairo_fill_extents(m_cr, &x1, &y1, &x2, &y2);
    // The gradient is at least 1 unit high, so a flat or empty path still gives two distinct ends.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y1, 0, std::max(y2, y1 + 1));
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(m_cr, g);
    cairo_fill_preserve(m_cr);
    cairo_pattern_destroy(g);
    if (lineWidth > 0) {
        cairo_set_source_rgba(m_cr, outline.r, outline.g, outline.b, outline.a);
        cairo_set_line_width(m_cr, lineWidth);
        cairo_stroke(m_cr);
    } else {
        // Without a stroke the preserved path would remain and be drawn again with the next shape.
        cairo_new_path(m_cr);
    }
}

void Canvas::fill(const Color& c) {
    cairo_set_source_rgba(m_cr, c.r, c.g, c.b, c.a);
    cairo_fill(m_cr);
}

void Canvas::fillKeep(const Color& c) {
    cairo_set_source_rgba(m_cr, c.r, c.g, c.b, c.a);
    cairo_fill_preserve(m_cr);
}

void Canvas::stroke(const Color& c, double lineWidth) {
    cairo_set_source_rgba(m_cr, c.r, c.g, c.b, c.a);
    cairo_set_line_width(m_cr, lineWidth);
    cairo_stroke(m_cr);
}

// Call it with no path pending, because cairo_arc would connect to it and fill it as well. The
// gradient is set after the scaling so that it stretches with the ellipse, and it fades to nothing
// at the rim.
void Canvas::gloss(double cx, double cy, double rx, double ry, double alpha) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(m_cr);
    cairo_translate(m_cr, cx, cy);
    cairo_scale(m_cr, rx, ry);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(m_cr, g);
    cairo_arc(m_cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(m_cr);
    cairo_pattern_destroy(g);
    cairo_restore(m_cr);
}

void Canvas::text(const std::string& s, double cx, double cy, double size, const Color& fillColor,
                  const Color& outline, double outlineWidth, bool bold) {
    cairo_select_font_face(m_cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(m_cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(m_cr, s.c_str(), &e);
    // Centres the inked box, not the advance: with a width of 100, a bearing of 4 and cx = 0 the
    // pen starts at -54 and the ink at -50.
    cairo_move_to(m_cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_text_path(m_cr, s.c_str());
    if (outlineWidth > 0) {
        cairo_set_source_rgba(m_cr, outline.r, outline.g, outline.b, outline.a);
        cairo_set_line_width(m_cr, outlineWidth);
        // The fill comes after the outline and covers its inner half, so an outline width of 10
        // shows about 5.
        cairo_stroke_preserve(m_cr);
    }
    fill(fillColor);
}

void Canvas::save(const std::string& relative) const {
    // Cairo may hold back drawing; the flush must come before the pixels are read directly.
    cairo_surface_flush(m_surface);
    if (cairo_image_surface_get_format(m_surface) != CAIRO_FORMAT_ARGB32) {
        std::fprintf(stderr, "content: %s is not an ARGB32 picture\n", relative.c_str());
        std::exit(1);
    }
    std::vector<uint8_t> png = encodeSurfacePng(cairo_image_surface_get_data(m_surface), m_width, m_height,
                                                size_t(cairo_image_surface_get_stride(m_surface)));
    tree().write(relative, std::string(png.begin(), png.end()));
}

// A xorshift step. A state of 0 would stay 0 for good, and the constant added in the constructor
// keeps seed 0 away from it.
unsigned Random::next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
}

// One draw in steps of a hundred thousandth of the range; lo can come up, hi cannot. For 3..8 a
// remainder of 50000 gives 5.5.
double Random::uniform(double lo, double hi) {
    return lo + (hi - lo) * (next() % 100000) / 100000.0;
}

} // namespace content
