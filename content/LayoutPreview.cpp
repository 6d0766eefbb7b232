// A developer aid: `velmora_content_gen --layout <out.png> <pack folder> <layout.json>` draws
// the pictures of a version-2 layout where the layout puts them (sprites, layer backgrounds,
// princesses for their skeleton nodes, markers for particles and other skeletons), every node
// shown, at half size, to judge a screen without the game.
#include <rapidjson/document.h>

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "Canvas.h"
#include "Princess.h"

namespace content {

namespace {

using Value = rapidjson::Value;

// Reads o[key][sub], checking each step first because RapidJSON's operator[] asserts on a missing
// member. A missing key, a wrong type or a non-number all give the fallback; whole numbers are
// converted to double.
double num(const Value& o, const char* key, const char* sub, double fallback) {
    if (!o.HasMember(key) || !o[key].IsObject() || !o[key].HasMember(sub) || !o[key][sub].IsNumber())
        return fallback;
    return o[key][sub].GetDouble();
}

// An empty result means there is no file reference, and node() then draws no picture.
std::string path(const Value& o, const char* key) {
    if (!o.HasMember(key) || !o[key].IsObject() || !o[key].HasMember("Path")) return "";
    return o[key]["Path"].GetString();
}

// Draws a skeleton file in its setup pose (bones are neither turned nor scaled there) from its
// atlas page, with y up at the current origin; `skin` adds a named skin's attachments.
void drawSkeleton(Canvas& canvas, const std::string& root, const std::string& jsonPath,
                  const std::string& skin) {
    std::ifstream in(root + jsonPath);
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    // A file that cannot be opened leaves the text empty, which RapidJSON also reports as a parse
    // error, so that case ends here too.
    if (doc.HasParseError()) return;
    // Cuts the five characters of ".json", so "a/b.json" gives "a/b", the shared stem of the atlas
    // and the page picture.
    std::string base = jsonPath.substr(0, jsonPath.size() - 5);
    std::ifstream atlasIn(root + base + ".atlas");
    // Maps each region name to its x, y, width and height on the page, in pixels.
    std::map<std::string, std::array<int, 4>> regions;
    std::string line, current;
    while (std::getline(atlasIn, line)) {
        if (line.empty()) continue;
        // A line that doesn't start with a space names a region, and the indented lines after it
        // belong to that name. The page's own header lines are handled the same way and merely
        // become names without any values.
        if (line[0] != ' ') {
            current = line;
            continue;
        }
        int a = 0, b = 0;
        // Only a line with this label and two numbers returns 2, so other indented lines change
        // nothing.
        if (std::sscanf(line.c_str(), "  xy: %d, %d", &a, &b) == 2)
            regions[current][0] = a, regions[current][1] = b;
        if (std::sscanf(line.c_str(), "  size: %d, %d", &a, &b) == 2)
            regions[current][2] = a, regions[current][3] = b;
    }
    cairo_surface_t* page = cairo_image_surface_create_from_png((root + base + ".png").c_str());
    std::map<std::string, std::pair<double, double>> bones;
    // Bone offsets are relative to the parent, and adding the parent's finished sum makes them
    // absolute: a parent at 0, 100 and a child at 10, 20 give 10, 120. Parents must therefore be
    // listed before their children.
    for (const auto& b : doc["bones"].GetArray()) {
        double x = b.HasMember("x") ? b["x"].GetDouble() : 0, y = b.HasMember("y") ? b["y"].GetDouble() : 0;
        if (b.HasMember("parent")) {
            x += bones[b["parent"].GetString()].first;
            y += bones[b["parent"].GetString()].second;
        }
        bones[b["name"].GetString()] = {x, y};
    }
    cairo_t* cr = canvas.cr();
    // Slots are painted in file order, so later ones cover earlier ones.
    for (const auto& slot : doc["slots"].GetArray()) {
        if (!slot.HasMember("attachment")) continue;
        std::string name = slot["name"].GetString(), attachment = slot["attachment"].GetString();
        const Value* found = nullptr;
        // The named skin is tried first and "default" second, so the skin can override single
        // slots and leave the rest as they are.
        for (const std::string& s : {skin, std::string("default")}) {
            if (s.empty() || !doc["skins"].HasMember(s.c_str())) continue;
            const Value& sk = doc["skins"][s.c_str()];
            if (sk.HasMember(name.c_str()) && sk[name.c_str()].HasMember(attachment.c_str())) {
                found = &sk[name.c_str()][attachment.c_str()];
                break;
            }
        }
        if (!found) continue;
        // An attachment may take its picture from a region of another name, given as its path.
        std::string region = found->HasMember("path") ? (*found)["path"].GetString() : attachment;
        const auto& r = regions[region];
        // An unknown region was just created with zeros by the map lookup, so this skips it as
        // well, and it keeps the width from being zero in the division below.
        if (r[2] <= 2) continue;
        auto bone = bones[slot["bone"].GetString()];
        double w = (*found)["width"].GetDouble(), h = (*found)["height"].GetDouble();
        double cx = bone.first + (found->HasMember("x") ? (*found)["x"].GetDouble() : 0);
        double cy = bone.second + (found->HasMember("y") ? (*found)["y"].GetDouble() : 0);
        cairo_save(cr);
        // Moves to the attachment's top left corner; the negative y scale then makes the page's
        // rows run downwards. A region 100 pixels wide with a width of 50 is drawn at scale 0.5.
        cairo_translate(cr, cx - w / 2, cy + h / 2);
        cairo_scale(cr, w / r[2], -h / r[3]);
        cairo_rectangle(cr, 0, 0, r[2], r[3]);
        // The whole page is painted below, so without the clip the neighbouring regions would show
        // too.
        cairo_clip(cr);
        // Shifts the page so that the region's corner falls on the origin.
        cairo_set_source_surface(cr, page, -r[0], -r[1]);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(page);
}

// Walks the node tree and draws each node in its parent's space, leaning on the cairo transform
// instead of summing positions. The root must end in a slash because file paths are appended to it
// directly, and the canvas is borrowed, so it has to outlive the drawer.
struct Drawer {
    std::string root;
    Canvas& canvas;

    void node(const Value& o) {
        cairo_t* cr = canvas.cr();
        std::string ctype = o.HasMember("ctype") ? o["ctype"].GetString() : "";
        // Leaves before cairo_save, so nothing needs restoring, and the children of a hidden node
        // are skipped with it.
        if (o.HasMember("VisibleForFrame") && o["VisibleForFrame"].IsFalse()) return;
        double x = num(o, "Position", "X", 0), y = num(o, "Position", "Y", 0);
        double sx = num(o, "Scale", "ScaleX", 1), sy = num(o, "Scale", "ScaleY", 1);
        double ax = num(o, "AnchorPoint", "ScaleX", 0), ay = num(o, "AnchorPoint", "ScaleY", 0);
        double w = num(o, "Size", "X", 0), h = num(o, "Size", "Y", 0);
        cairo_save(cr);
        // node space: y up, origin at the node's bottom left
        cairo_translate(cr, x, y);
        // The scale stays in force until the restore at the end, so it applies to the children as
        // well.
        cairo_scale(cr, sx, sy);
        std::string picture = path(o, "FileData");
        bool layer = ctype == "PanelObjectData";
        if ((ctype == "SpriteObjectData" || layer) && !picture.empty()) {
            cairo_surface_t* s = cairo_image_surface_create_from_png((root + picture).c_str());
            double pw = cairo_image_surface_get_width(s), ph = cairo_image_surface_get_height(s);
            if (!layer) {
                // A sprite takes its size from the picture, and the anchor and children below use
                // that size. A layer keeps its own Size, and its picture is centred in it
                // unscaled.
                w = pw;
                h = ph;
            }
            cairo_save(cr);
            // Moves from the anchor to the bottom left corner: a 100 by 40 sprite anchored at 0.5,
            // 0.5 shifts by -50, -20.
            cairo_translate(cr, -ax * w, -ay * h);
            if (layer) cairo_translate(cr, (w - pw) / 2, (h - ph) / 2);
            // Picture rows count down from the top, so the origin goes up by the height before the
            // flip. With a height of 40, the top row lands at y 40 and the bottom edge at 0.
            cairo_translate(cr, 0, ph);
            cairo_scale(cr, 1, -1);
            cairo_set_source_surface(cr, s, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(s);
        } else if (ctype == "KZSpineObjectData") {
            std::string json = path(o, "JsonFile");
            int number = 0;
            bool model = std::sscanf(json.c_str(), "game/skeleton/modle%d/", &number) == 1;
            // Children tell the two uses of a model apart: with them its own skeleton files are
            // drawn, without them the princess is painted by code.
            bool withHair = o.HasMember("Children") && o["Children"].IsArray() && !o["Children"].Empty();
            if (model && withHair) {
                // the dressing-room princess: her own skeletons in their setup pose, back hair behind
                std::string base = json.substr(0, json.size() - 5);
                drawSkeleton(canvas, root, base + "hairback.json", "hair003");
                drawSkeleton(canvas, root, json, "");
                drawSkeleton(canvas, root, base + "hair.json", "hair003");
            } else if (model && json.find("hair") == std::string::npos) {
                cairo_save(cr);
                // The painted princess expects y down, so the layout's upward axis is turned back
                // for her.
                cairo_scale(cr, 1, -1);
                writePrincessInto(canvas, number);
                cairo_restore(cr);
            } else if (json.find("hair") == std::string::npos) {
                // Reached only for paths without "hair". A hair skeleton that is not drawn through
                // the branches above gets no picture, though its children are still visited.
                drawSkeleton(canvas, root, json, "");
            }
        } else if (ctype == "ParticleObjectData") {
            canvas.star(0, 0, 18, 7, 5);
            canvas.fill(rgb(255, 200, 60, 0.8));
        } else if (layer) {
            // A layer without a picture shows as an outline of its Size, placed by its anchor.
            canvas.roundRect(-ax * w, -ay * h, w, h, 4);
            canvas.stroke(rgb(60, 120, 200, 0.7), 2);
        }
        if (o.HasMember("Children") && o["Children"].IsArray()) {
            // children count from the parent's bottom left corner
            cairo_translate(cr, -ax * w, -ay * h);
            for (const auto& child : o["Children"].GetArray()) node(child);
        }
        cairo_restore(cr);
    }

    // The princess in her first look, drawn with y up at the node's origin.
    void writePrincessInto(Canvas& c, int number) {
        // Paints from back to front, so the order of the calls decides what covers what. A number
        // that matches no princess draws nothing.
        for (const auto& p : princesses()) {
            if (p.number != number) continue;
            const int* look = p.firstLook;
            const auto& rows = hairRows(p.number);
            // The look counts hair rows from 1, so a value of 3 picks rows[2].
            const HairRow& row = rows[static_cast<size_t>(look[5] - 1)];
            // Splits the picture sets into three equal runs, one for each hair colour. With 12
            // rows a run is 4 long, so picture set 5 gives (5 - 1) / 4 = 1, the second colour. At
            // least three rows are needed, or the divisor would be 0.
            Color hair = p.hair[(row.pictureSet - 1) / (static_cast<int>(rows.size()) / 3)];
            draw::hairPiece(c, row.style, 3, hair);
            draw::hairPiece(c, row.style, 4, hair);
            if (p.wings) draw::wings(c, p);
            // The dress is drawn in two passes, this one before the legs and the other after the
            // body, so that she stands between them. A 0 in the look means no dress.
            if (look[12]) draw::dress(c, look[12], false, true, p);
            draw::leg(c, p, -1);
            draw::leg(c, p, 1);
            draw::shoe(c, look[13], -1, p);
            draw::shoe(c, look[13], 1, p);
            draw::bodySkin(c, p);
            if (look[12]) draw::dress(c, look[12], false, false, p);
            if (look[9]) draw::necklace(c, look[9], p);
            draw::arm(c, p, -1);
            draw::arm(c, p, 1);
            draw::face(c, p);
            draw::blush(c, p);
            for (int s : {-1, 1}) {
                // Eye shadow goes under the eye and mascara over it, once for each side.
                if (look[2]) draw::eyeShadow(c, look[2], s, 1, p);
                draw::eye(c, look[1], s, p);
                if (look[3]) draw::mascara(c, look[3], s, 1, p);
                draw::eyeBrow(c, look[0], s, p);
            }
            draw::lip(c, look[4], 1, p);
            draw::hairPiece(c, row.style, 2, hair);
            draw::hairPiece(c, row.style, 1, hair);
        }
    }
};

} // namespace

void writeSkeletonPreview(const std::string& file, const std::string& root, const std::string& json,
                          const std::string& skin, double scale) {
    Canvas c(600, 600);
    cairo_t* cr = c.cr();
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.95);
    cairo_paint(cr);
    cairo_translate(cr, 300, 560);
    // Puts the skeleton's origin near the bottom centre with y up. At scale 2 a point at 0, 100
    // lands on pixel 300, 360.
    cairo_scale(cr, scale, -scale);
    drawSkeleton(c, root + "/", json, skin);
    cairo_surface_write_to_png(c.surface(), file.c_str());
}

void writeLayoutPreview(const std::string& file, const std::string& root, const std::string& layout) {
    std::ifstream in(root + "/" + layout);
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    // No picture is written when the layout fails to parse or has no content.
    if (doc.HasParseError() || !doc.HasMember("Content")) return;
    Canvas c(682, 384);
    cairo_t* cr = c.cr();
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.25);
    cairo_paint(cr);
    // Halves the size and turns y up, then the shift puts layout y 0 at the bottom: (0 - 768) *
    // -0.5 = 384, while y 768 lands at 0. The canvas width of 682 is half the design width of
    // 1363, rounded up.
    cairo_scale(cr, 0.5, -0.5);
    cairo_translate(cr, 0, -768);
    Drawer d{root + "/", c};
    const Value& data = doc["Content"]["Content"]["ObjectData"];
    // Starts at the root's children, so the root itself is not drawn and its position and scale
    // are not applied.
    for (const auto& child : data["Children"].GetArray()) d.node(child);
    cairo_surface_write_to_png(c.surface(), file.c_str());
}

} // namespace content
