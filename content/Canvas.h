// Drawing for the generator: a Cairo picture with the few strokes every picture of the pack is
// made of (rounded shapes filled with a soft vertical gradient, a darker outline, a glossy
// highlight), and PNG output into the tree.
#pragma once

#include <cairo.h>

#include <string>

namespace content {

struct Color {
    double r = 1, g = 1, b = 1, a = 1;
};

Color rgb(int r, int g, int b, double a = 1);
// Hue in degrees, saturation and value 0..1.
Color hsv(double h, double s, double v, double a = 1);
Color mix(const Color& a, const Color& b, double t);
Color lighter(const Color& c, double t = 0.35);
Color darker(const Color& c, double t = 0.35);
Color withAlpha(const Color& c, double a);

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return m_cr; }
    cairo_surface_t* surface() const { return m_surface; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Paths (added to the current path).
    void roundRect(double x, double y, double w, double h, double r);
    void ellipse(double cx, double cy, double rx, double ry);
    void star(double cx, double cy, double outer, double inner, int points, double turn = 0);
    void heart(double cx, double cy, double size);
    void petal(double cx, double cy, double length, double width, double angle);

    // Fills the current path with a vertical gradient from `top` to `bottom` over its extents,
    // then outlines it; the path is consumed.
    void fillOutlined(const Color& top, const Color& bottom, const Color& outline, double lineWidth);
    void fill(const Color& c);
    void fillKeep(const Color& c);
    void stroke(const Color& c, double lineWidth);
    // A soft white gloss in an ellipse.
    void gloss(double cx, double cy, double rx, double ry, double alpha = 0.55);
    // Centred text in DejaVu Sans.
    void text(const std::string& s, double cx, double cy, double size, const Color& fill,
              const Color& outline, double outlineWidth, bool bold = true);

    // Writes the picture as PNG into the tree (path relative to its root).
    void save(const std::string& relative) const;

private:
    int m_width;
    int m_height;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

// Deterministic pseudo-random numbers (the same on every run).
class Random {
public:
    explicit Random(unsigned seed) : m_state(seed * 2654435761u + 12345u) {}
    unsigned next();
    double uniform(double lo, double hi);
    int below(int n) { return static_cast<int>(next() % static_cast<unsigned>(n)); }

private:
    unsigned m_state;
};

} // namespace content
