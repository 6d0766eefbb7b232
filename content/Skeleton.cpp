// Skeleton, atlas and page writing.
#include "Skeleton.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Tree.h"

namespace content {

// Turns painted boxes and declared bones and slots into three matching files: skeleton JSON, atlas
// text and page picture. paintBox() makes a picture whose pixel size comes from boxPixels(), which
// never goes below 1, and region() stores that picture and records where it lies relative to its
// slot's bone. The builder keeps world positions and creation order until write() packs the page
// and emits everything, so a parent bone must be declared before its children, a bone and its slot
// before their regions, and write() comes last. The key helpers at the end build entries for the
// animations.
int boxPixels(double units, double density) {
    return std::max(1, static_cast<int>(std::lround(units * density)));
}

std::unique_ptr<Canvas> paintBox(const Box& box, double density, const Painter& paint) {
    int pw = boxPixels(box.w, density), ph = boxPixels(box.h, density);
    auto canvas = std::make_unique<Canvas>(pw, ph);
    cairo_t* cr = canvas->cr();
    cairo_save(cr);
    // Scales by the rounded pixel count, not by density, so the box fills the canvas exactly. A
    // width of 10.4 at density 0.5 gives 5 pixels and a scale of 5 / 10.4. Neither side of the box
    // may be zero.
    cairo_scale(cr, pw / box.w, ph / box.h);
    // The box has y up and the drawing y down, so the box's top edge is at -(cy + h / 2) and moves
    // to row 0. With cy = 100 and h = 40, drawing y from -120 to -80 covers the picture.
    cairo_translate(cr, -(box.cx - box.w / 2), box.cy + box.h / 2);
    paint(*canvas);
    cairo_restore(cr);
    return canvas;
}

SkeletonBuilder::SkeletonBuilder(std::string name) : m_name(std::move(name)) {}

void SkeletonBuilder::bone(const std::string& name, const std::string& parent, double x, double y) {
    m_boneOrder.push_back(name);
    m_bones[name] = {parent, x, y};
    J b = J::object();
    b.set("name", name);
    // m_bones keeps world positions while the JSON wants offsets from the parent: a bone at 30
    // under a parent at 10 is written as 20. An undeclared parent would be entered by the lookup
    // at 0, 0.
    double lx = x, ly = y;
    if (!parent.empty()) {
        b.set("parent", parent);
        lx -= m_bones[parent].x;
        ly -= m_bones[parent].y;
    }
    if (lx != 0) b.set("x", lx);
    if (ly != 0) b.set("y", ly);
    m_bonesJson.push(std::move(b));
}

void SkeletonBuilder::slot(const std::string& name, const std::string& bone, const std::string& attachment,
                           const std::string& blend) {
    m_slotBone[name] = bone;
    J s = J::object();
    s.set("name", name);
    s.set("bone", bone);
    if (!attachment.empty()) s.set("attachment", attachment);
    if (!blend.empty()) s.set("blend", blend);
    m_slots.push(std::move(s));
}

// Stores the attachment as an offset from the slot's bone. An undeclared slot makes at() throw
// std::out_of_range.
void SkeletonBuilder::region(const std::string& skin, const std::string& slot, const std::string& attachment,
                             const std::string& regionName, const Box& world,
                             std::unique_ptr<Canvas> picture) {
    const BoneInfo& b = m_bones[m_slotBone.at(slot)];
    J a = J::object();
    if (regionName != attachment) a.set("path", regionName);
    a.set("x", world.cx - b.x);
    a.set("y", world.cy - b.y);
    a.set("width", world.w);
    a.set("height", world.h);
    if (!m_skins.count(skin)) {
        m_skinOrder.push_back(skin);
        m_skins[skin] = J::object();
    }
    m_skins[skin][slot].set(attachment, std::move(a));
    // The first picture under a region name stays and a later one is dropped, so attachments
    // sharing a region may pass null after the first.
    if (picture && !m_pictures.count(regionName)) {
        m_regionOrder.push_back(regionName);
        m_pictures[regionName] = std::move(picture);
    }
}

void SkeletonBuilder::event(const std::string& name, const std::string& defaultString) {
    J e = J::object();
    e.set("string", defaultString);
    m_events.set(name, std::move(e));
}

// Works only once region() has stored a picture under this name; otherwise at() throws.
int SkeletonBuilder::regionWidth(const std::string& region) const {
    return m_pictures.at(region)->width();
}
int SkeletonBuilder::regionHeight(const std::string& region) const {
    return m_pictures.at(region)->height();
}

namespace {
// Borrows the picture; m_pictures remains its owner and must not change while these entries are in
// use.
struct Placed {
    std::string name;
    Canvas* picture;
    int x = 0, y = 0;
};
} // namespace

void SkeletonBuilder::write(const std::string& folder, const std::string& base, double width, double height) {
    // Shelf packing, tallest first; names break ties so the page is the same on every run.
    std::vector<Placed> placed;
    for (const auto& name : m_regionOrder) placed.push_back({name, m_pictures[name].get()});
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        if (a.picture->height() != b.picture->height()) return a.picture->height() > b.picture->height();
        return a.name < b.name;
    });
    int area = 0, widest = 0;
    for (const auto& p : placed) {
        area += (p.picture->width() + 2) * (p.picture->height() + 2);
        widest = std::max(widest, p.picture->width() + 2);
    }
    // The width doubles until the widest picture fits and a square page would hold the total area:
    // 100000 pixels need 512, as 256 * 256 is 65536. Space lost on shelves only makes the page
    // taller.
    int pageWidth = 256;
    while (pageWidth < widest || pageWidth * pageWidth < area) pageWidth *= 2;
    int x = 1, y = 1, shelf = 0;
    for (auto& p : placed) {
        // Neighbours stay 2 pixels apart and 1 from the edge, which keeps linear filtering from
        // mixing them. An empty shelf always has room, since pageWidth is at least the widest
        // picture plus 2.
        if (x + p.picture->width() + 1 > pageWidth) {
            x = 1;
            y += shelf + 2;
            shelf = 0;
        }
        p.x = x;
        p.y = y;
        x += p.picture->width() + 2;
        shelf = std::max(shelf, p.picture->height());
    }
    // Rounds the height up to a multiple of 4: a used height of 99 becomes 100.
    int pageHeight = std::max(4, (y + shelf + 1 + 3) / 4 * 4);
    Canvas page(pageWidth, pageHeight);
    for (const auto& p : placed) {
        cairo_set_source_surface(page.cr(), p.picture->surface(), p.x, p.y);
        cairo_paint(page.cr());
    }
    page.save(folder + "/" + base + ".png");

    // The atlas text starts with an empty line: the preloader takes a page name only from a line
    // that follows an empty one.
    std::string atlas = "\n" + base + ".png\n";
    atlas += format("size: %d, %d\n", pageWidth, pageHeight);
    atlas += "format: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (const auto& name : m_regionOrder) {
        // Always finds an entry, because placed was filled from the same list of names.
        auto it = std::find_if(placed.begin(), placed.end(), [&](const Placed& p) { return p.name == name; });
        atlas += name + "\n  rotate: false\n";
        atlas += format("  xy: %d, %d\n", it->x, it->y);
        atlas += format("  size: %d, %d\n", it->picture->width(), it->picture->height());
        // The original size equals the packed size and the offset is 0, as pictures are packed
        // untrimmed.
        atlas += format("  orig: %d, %d\n", it->picture->width(), it->picture->height());
        atlas += "  offset: 0, 0\n  index: -1\n";
    }
    tree().write(folder + "/" + base + ".atlas", atlas);

    J root = J::object();
    J info = J::object();
    info.set("name", m_name);
    info.set("width", width);
    info.set("height", height);
    root.set("skeleton", std::move(info));
    root.set("bones", m_bonesJson);
    root.set("slots", m_slots);
    J skins = J::object();
    // Follows the order in which skins were first used; the map alone would give them
    // alphabetically.
    for (const auto& s : m_skinOrder) skins.set(s, m_skins[s]);
    root.set("skins", std::move(skins));
    if (m_events.size()) root.set("events", m_events);
    root.set("animations", m_animations);
    tree().write(folder + "/" + base + ".json", root.dump(false));
}

// The control points (0.25, 0) and (0.75, 1) make the motion start and end gently. Without smooth
// the key gets no curve entry.
static J curve(J key, bool smooth) {
    if (smooth) {
        J c = J::array();
        c.push(0.25);
        c.push(0.0);
        c.push(0.75);
        c.push(1.0);
        key.set("curve", std::move(c));
    }
    return key;
}

J rotateKey(double time, double angle, bool smooth) {
    J k = J::object();
    k.set("time", time);
    k.set("angle", angle);
    return curve(std::move(k), smooth);
}

J translateKey(double time, double x, double y, bool smooth) {
    J k = J::object();
    k.set("time", time);
    k.set("x", x);
    k.set("y", y);
    return curve(std::move(k), smooth);
}

J scaleKey(double time, double x, double y, bool smooth) {
    J k = J::object();
    k.set("time", time);
    k.set("x", x);
    k.set("y", y);
    return curve(std::move(k), smooth);
}

// Takes no curve, since an event happens at one moment and has nothing to blend.
J eventKey(double time, const std::string& name, const std::string& value) {
    J k = J::object();
    k.set("time", time);
    k.set("name", name);
    k.set("string", value);
    return k;
}

} // namespace content
