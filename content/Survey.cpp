// The player-survey dialogs in the older layout schema: gender with plain pictures, the pink
// age pad from a sprite sheet, the green age pad from plain pictures.
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "Canvas.h"
#include "Pack.h"
#include "Plist.h"
#include "Tree.h"

namespace content {

namespace {

// Draws the pictures for three survey dialogs and writes the JSON layouts that refer to them.
// Small builders nest from options to widgets to a root panel, and every dialog shares the same
// title animation. Both age dialogs use one picture set and one keypad layout, and differ only in
// colour and in how a picture name becomes a reference: a frame in a packed sheet or a separate
// file. The names given to the pictures and those asked for by the keypad must therefore stay in
// step. Output goes through the shared tree, which must be set beforehand.
struct Picture {
    std::string name;
    std::unique_ptr<Canvas> canvas;
};

std::unique_ptr<Canvas> panel(int w, int h, const Color& base) {
    auto c = std::make_unique<Canvas>(w, h);
    // The shape is inset by 6 pixels so that its outline stays inside the canvas.
    c->roundRect(6, 6, w - 12, h - 12, 40);
    c->fillOutlined(rgb(255, 255, 255), lighter(base, 0.6), darker(base, 0.5), 6);
    c->roundRect(22, 22, w - 44, h - 44, 28);
    c->stroke(withAlpha(base, 0.6), 3);
    return c;
}

std::unique_ptr<Canvas> key(int w, int h, const Color& base, const std::string& text, double size) {
    auto c = std::make_unique<Canvas>(w, h);
    c->roundRect(4, 4, w - 8, h - 8, 20);
    c->fillOutlined(lighter(base, 0.45), darker(base, 0.05), darker(base, 0.55), 4);
    // An empty label leaves a blank key.
    if (!text.empty()) c->text(text, w / 2.0, h / 2.0, size, rgb(255, 255, 255), darker(base, 0.6), 5);
    c->gloss(w * 0.4, h * 0.25, w * 0.3, h * 0.12, 0.6);
    return c;
}

std::unique_ptr<Canvas> child(bool girl) {
    auto c = std::make_unique<Canvas>(200, 200);
    Color base = girl ? rgb(250, 150, 196) : rgb(130, 180, 246);
    c->roundRect(6, 6, 188, 188, 40);
    c->fillOutlined(lighter(base, 0.6), lighter(base, 0.2), darker(base, 0.5), 5);
    c->ellipse(100, 78, 36, 36);
    c->fillOutlined(rgb(255, 230, 214), rgb(250, 210, 190), rgb(190, 130, 110), 3);
    // Each branch draws its own details and ends with a body path that is still unpainted; the
    // shared fillOutlined after the branch paints it. Anything drawn in between would disturb that
    // path.
    if (girl) {
        for (int s : {-1, 1}) {
            c->ellipse(100 + s * 40, 62, 14, 14);
            c->fillOutlined(rgb(250, 200, 110), rgb(220, 160, 80), rgb(170, 110, 50), 3);
        }
        // The dress is a trapezoid, 36 pixels wide at the neck and 80 at the hem. It goes straight
        // to cairo, so it joins whatever path is current.
        cairo_move_to(c->cr(), 60, 176);
        cairo_line_to(c->cr(), 82, 118);
        cairo_line_to(c->cr(), 118, 118);
        cairo_line_to(c->cr(), 140, 176);
        cairo_close_path(c->cr());
    } else {
        c->ellipse(100, 50, 34, 14);
        c->fill(rgb(150, 100, 60));
        c->roundRect(70, 118, 60, 58, 16);
    }
    // Paints the body path left by either branch, the dress or the rounded shirt.
    c->fillOutlined(lighter(base, 0.2), darker(base, 0.1), darker(base, 0.5), 3);
    return c;
}

// Options common to all widgets. The 0.5 anchors make x and y the centre of the widget, which the
// positions in this file rely on.
J opts(const std::string& classname, const std::string& name, double x, double y) {
    J o = J::object();
    o.set("classname", classname);
    o.set("name", name);
    o.set("x", x);
    o.set("y", y);
    o.set("anchorPointX", 0.5);
    o.set("anchorPointY", 0.5);
    o.set("scaleX", 1.0);
    o.set("scaleY", 1.0);
    o.set("visible", true);
    o.set("ZOrder", 0);
    return o;
}

// The class name is stored here as well as in the options, so callers pass the same one to both.
// The children start as an empty array, which root replaces.
J widget(const std::string& classname, J options) {
    J w = J::object();
    w.set("classname", classname);
    w.set("options", std::move(options));
    w.set("children", J::array());
    return w;
}

J path(const std::string& p) {
    J o = J::object();
    o.set("path", p);
    return o;
}

J image(const std::string& name, const std::string& picture, double x, double y) {
    J o = opts("ImageView", name, x, y);
    o.set("fileNameData", path(picture));
    return widget("ImageView", std::move(o));
}

J button(const std::string& name, const std::string& picture, double x, double y) {
    J o = opts("Button", name, x, y);
    o.set("normalData", path(picture));
    return widget("Button", std::move(o));
}

J text(const std::string& name, const std::string& s, double x, double y, int size, int r, int g, int b) {
    J o = opts("Label", name, x, y);
    o.set("text", s);
    o.set("fontName", "fonts/DejaVuSans.ttf");
    o.set("fontSize", size);
    o.set("colorR", r);
    o.set("colorG", g);
    o.set("colorB", b);
    // The text area is wider than the strings need but stays inside the 640-pixel panels, so
    // centring it on x = 0 centres the text on the panel.
    o.set("areaWidth", 520);
    o.set("areaHeight", 70);
    o.set("hAlignment", 1);
    o.set("vAlignment", 1);
    return widget("Label", std::move(o));
}

J root(J children) {
    J o = opts("Panel", "root", 0, 0);
    o.set("width", 1363);
    o.set("height", 768);
    J w = widget("Panel", std::move(o));
    w.set("children", std::move(children));
    return w;
}

// The title drops in with a back-out ease.
J titleAnimation(int titleTag) {
    J frames = J::array();
    // Each tuple is frame id, scale, opacity and tween type. The title grows from 0.6 to full size
    // while fading in, and with a unittime of 0.1 five frames take half a second.
    for (auto [id, scale, opacity, tween] :
         {std::tuple<int, double, int, int>{0, 0.6, 0, 23}, {5, 1.0, 255, 0}}) {
        J f = J::object();
        f.set("frameid", id);
        f.set("positionx", 0);
        // Repeats the y of the title label in writeGender and agePad. Both frames hold it, so
        // moving the label means changing it here too, or the animation puts the title back at
        // 150.
        f.set("positiony", 150);
        f.set("rotation", 0);
        f.set("scalex", scale);
        f.set("scaley", scale);
        f.set("opacity", opacity);
        f.set("tweenType", tween);
        frames.push(std::move(f));
    }
    J node = J::object();
    node.set("name", "title");
    node.set("ActionTag", titleTag);
    node.set("actionframelist", std::move(frames));
    J nodes = J::array();
    nodes.push(std::move(node));
    J action = J::object();
    action.set("name", "aniShow");
    action.set("loop", false);
    action.set("unittime", 0.1);
    action.set("actionnodelist", std::move(nodes));
    J list = J::array();
    list.push(std::move(action));
    J animation = J::object();
    animation.set("actionlist", std::move(list));
    return animation;
}

void writeGender() {
    const std::string folder = "playerSurvey/gender/";
    panel(640, 440, rgb(246, 150, 196))->save(folder + "bg.png");
    child(true)->save(folder + "girl.png");
    child(false)->save(folder + "boy.png");
    J children = J::array();
    // The background comes first in the list, ahead of the pieces that lie on it; all of them
    // share ZOrder 0.
    children.push(image("bg", folder + "bg.png", 0, 0));
    children.push(text("title", "Are you a girl or a boy?", 0, 150, 34, 220, 80, 140));
    children.push(button("btnGirl", folder + "girl.png", -130, -40));
    children.push(button("btnBoy", folder + "boy.png", 130, -40));
    J doc = J::object();
    // Both lists stay empty because the widgets name plain picture files and need no sprite sheet.
    doc.set("textures", J::array());
    doc.set("texturesPng", J::array());
    doc.set("widgetTree", root(std::move(children)));
    doc.set("animation", titleAnimation(11));
    tree().write(folder + "gender.json", doc.dump(true));
}

// The keypad: display with the label, ten digit keys, OK and cancel. `picture(name)` gives the
// picture reference of each piece (a sprite-frame name or a file path).
J agePad(const std::function<std::string(const std::string&)>& picture) {
    J children = J::array();
    children.push(image("bg", picture("bg"), 0, 0));
    children.push(text("title", "How old are you?", 0, 150, 34, 90, 120, 80));
    children.push(image("display", picture("display"), 0, 80));
    // Starts empty at the same position as the display picture, which precedes it in the list.
    children.push(text("textAge", "", 0, 80, 40, 90, 90, 110));
    for (int d = 0; d <= 9; ++d) {
        // Digits 1 to 5 fill the first row, 6 to 9 the second, and 0 stands alone in a third. For
        // 7, col is 1 and row is 1, giving x = -100 and y = -90. For 0, x is forced to 0 and y is
        // -170, level with OK and cancel and between them.
        int col = d == 0 ? 1 : (d - 1) % 5, row = d == 0 ? 2 : (d - 1) / 5;
        double x = d == 0 ? 0 : -200 + col * 100, y = -10 - row * 80;
        children.push(button(format("num%d", d), picture(format("num%d", d)), x, y));
    }
    children.push(button("btnOK", picture("ok"), 190, -170));
    children.push(button("btnCancel", picture("cancel"), -190, -170));
    return children;
}

// Adds the 14 pieces agePad looks up: bg, display, num0 to num9, ok and cancel. A name changed on
// one side only leaves a reference without a picture.
void agePictures(const Color& base, std::vector<Picture>& out) {
    out.push_back({"bg", panel(640, 460, base)});
    auto display = std::make_unique<Canvas>(300, 80);
    display->roundRect(4, 4, 292, 72, 20);
    display->fillOutlined(rgb(255, 255, 255), rgb(246, 246, 250), darker(base, 0.4), 4);
    out.push_back({"display", std::move(display)});
    for (int d = 0; d <= 9; ++d)
        out.push_back({format("num%d", d), key(86, 70, base, std::to_string(d), 36)});
    out.push_back({"ok", key(150, 70, rgb(120, 200, 140), "OK", 32)});
    out.push_back({"cancel", key(150, 70, rgb(240, 140, 140), "Clear", 28)});
}

void writeAgePink() {
    const std::string folder = "playerSurvey/age_pink/";
    std::vector<Picture> pictures;
    agePictures(rgb(246, 150, 196), pictures);
    // one sheet: the pieces in rows
    int sheetW = 1024, x = 0, y = 0, rowH = 0;
    struct Place {
        int x, y, w, h;
    };
    std::vector<Place> places;
    for (const auto& p : pictures) {
        // Fills rows from left to right and starts a new one when a piece would cross the right
        // edge. Here bg and display share the first row, the ten digits sit at y = 462, and ok and
        // cancel at y = 534.
        if (x + p.canvas->width() > sheetW) {
            x = 0;
            // Two spare pixels between pieces, here and in x, keep neighbours from bleeding into
            // each other when the sheet is sampled with smoothing.
            y += rowH + 2;
            rowH = 0;
        }
        places.push_back({x, y, p.canvas->width(), p.canvas->height()});
        x += p.canvas->width() + 2;
        rowH = std::max(rowH, p.canvas->height());
    }
    // Rounds the used height up to a multiple of 4: 534 + 70 = 604 stays 604, while 605 would
    // become 608.
    int sheetH = (y + rowH + 3) / 4 * 4;
    Canvas sheet(sheetW, sheetH);
    J frames = J::object();
    // Entry i of places belongs to entry i of pictures, so neither list may be reordered between
    // packing and drawing.
    for (size_t i = 0; i < pictures.size(); ++i) {
        // The offset puts the piece's top left corner at its place. Outside its own surface the
        // source is transparent, so painting the whole sheet leaves earlier pieces intact.
        cairo_set_source_surface(sheet.cr(), pictures[i].canvas->surface(), places[i].x, places[i].y);
        cairo_paint(sheet.cr());
        J f = J::object();
        f.set("frame", format("{{%d,%d},{%d,%d}}", places[i].x, places[i].y, places[i].w, places[i].h));
        // Pieces are packed untrimmed and upright, hence the zero offset and a source size equal
        // to the frame size.
        f.set("offset", "{0,0}");
        f.set("rotated", false);
        f.set("sourceSize", format("{%d,%d}", places[i].w, places[i].h));
        // The frame name must match what the lambda given to agePad builds below, for example
        // age_pink_num7.png.
        frames.set("age_pink_" + pictures[i].name + ".png", std::move(f));
    }
    sheet.save(folder + "age_pink.png");
    J meta = J::object();
    meta.set("format", 1);
    meta.set("textureFileName", "age_pink.png");
    meta.set("size", format("{%d,%d}", sheetW, sheetH));
    J plist = J::object();
    plist.set("frames", std::move(frames));
    plist.set("metadata", std::move(meta));
    tree().write(folder + "age_pink.plist", plistText(plist));

    J textures = J::array();
    textures.push("age_pink.plist");
    J pngs = J::array();
    pngs.push("age_pink.png");
    J doc = J::object();
    doc.set("textures", std::move(textures));
    doc.set("texturesPng", std::move(pngs));
    doc.set("widgetTree", root(agePad([](const std::string& n) { return "age_pink_" + n + ".png"; })));
    doc.set("animation", titleAnimation(0));
    tree().write(folder + "age_pink.json", doc.dump(true));
}

void writeAgeGreen() {
    const std::string folder = "playerSurvey/age_green/";
    std::vector<Picture> pictures;
    agePictures(rgb(140, 210, 150), pictures);
    // Saves under folder + name + .png, the same path the lambda below puts into the layout.
    for (const auto& p : pictures) p.canvas->save(folder + p.name + ".png");
    J doc = J::object();
    doc.set("textures", J::array());
    doc.set("texturesPng", J::array());
    doc.set("widgetTree", root(agePad([&](const std::string& n) { return folder + n + ".png"; })));
    doc.set("animation", titleAnimation(0));
    tree().write(folder + "age_green.json", doc.dump(true));
}

} // namespace

void writeSurvey() {
    writeGender();
    writeAgePink();
    writeAgeGreen();
}

} // namespace content
