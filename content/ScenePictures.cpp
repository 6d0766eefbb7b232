// Scene pictures: play, enter and arrow buttons, name ribbons, hint and speech bubbles, prince
// portraits, the loading pieces (localised in fr-fr/ and de-de/), and the photograph and
// information dialogs.
#include "Pack.h"
#include "Scenery.h"
#include "Tree.h"

namespace content {

namespace {

// Draws the interface pictures one after another and saves each under its game path. The small
// helpers pill(), arrowButton() and bubble() work the same way: open a canvas of the given size,
// lay a path, fill it, add label or gloss, save. writeScenes() calls them with sizes, colours and
// labels, and paints the one-off pictures in blocks of their own, so no canvas state passes from
// one picture to the next. Within a picture the order of calls is the stacking order, with shadows
// first and highlights last.
const Color kRoseDeep = rgb(200, 70, 130);

void pill(const std::string& path, int w, int h, const Color& base, const std::string& label, double size) {
    Canvas c(w, h);
    // The shadow ends at h - 2 and the body at h - 8, so a 6-pixel lip of shadow stays visible
    // below the button.
    c.roundRect(4, 8, w - 8, h - 10, h / 2.0);
    c.fill(rgb(120, 60, 100, 0.25));
    c.roundRect(4, 4, w - 8, h - 12, h / 2.0);
    c.fillOutlined(lighter(base, 0.45), darker(base, 0.1), darker(base, 0.55), 4);
    if (!label.empty()) c.text(label, w / 2.0, h / 2.0 - 3, size, rgb(255, 255, 255), darker(base, 0.6), 5);
    c.gloss(w * 0.4, h * 0.25, w * 0.3, h * 0.12, 0.7);
    c.save(path);
}

void arrowButton(const std::string& path, bool forward) {
    Canvas c(100, 100);
    cairo_t* cr = c.cr();
    c.ellipse(50, 53, 44, 44);
    c.fill(rgb(120, 60, 100, 0.25));
    c.ellipse(50, 49, 44, 44);
    Color base = forward ? rgb(120, 210, 150) : rgb(250, 170, 120);
    c.fillOutlined(lighter(base, 0.45), darker(base, 0.08), darker(base, 0.55), 4);
    cairo_save(cr);
    // The arrow is described once, pointing right. For the other direction x becomes 100 - x,
    // which moves the tip from 78 to 22. The restore comes before the gloss, so the highlight
    // stays on the same side of both buttons.
    if (!forward) {
        cairo_translate(cr, 100, 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_move_to(cr, 30, 38);
    cairo_line_to(cr, 52, 38);
    cairo_line_to(cr, 52, 24);
    cairo_line_to(cr, 78, 49);
    cairo_line_to(cr, 52, 74);
    cairo_line_to(cr, 52, 60);
    cairo_line_to(cr, 30, 60);
    cairo_close_path(cr);
    c.fillOutlined(rgb(255, 255, 255), rgb(255, 240, 246), darker(base, 0.6), 3);
    cairo_restore(cr);
    c.gloss(38, 26, 24, 10, 0.7);
    c.save(path);
}

void bubble(const std::string& path, int w, int h, const std::string& label, double size) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    c.roundRect(4, 4, w - 8, h - 30, 28);
    // The tail starts 2 pixels inside the body, whose lower edge is at h - 26, so no gap can open
    // between them. With h = 110 the body ends at 84 and the tail runs from 82 to 106.
    cairo_move_to(cr, 40, h - 28);
    cairo_line_to(cr, 30, h - 4);
    cairo_line_to(cr, 70, h - 28);
    c.fillOutlined(rgb(255, 255, 255), rgb(255, 240, 248), kRoseDeep, 4);
    if (!label.empty())
        c.text(label, w / 2.0, (h - 26) / 2.0, size, rgb(236, 90, 150), rgb(255, 255, 255), 0);
    c.save(path);
}

} // namespace

void writeScenes() {
    pill("game/01_welcome/play.png", 260, 110, rgb(250, 120, 170), "PLAY", 46);
    pill("game/05_ui/enter.png", 220, 96, rgb(120, 200, 150), "GO!", 42);
    // Indexed by position in princesses(), not by p.number: the order must match that list, and
    // the list may not hold more than three entries.
    const char* names[] = {"Princess Lina", "Princess Neve", "Princess Fae"};
    int i = 0;
    for (const auto& p : princesses()) {
        pill(format("game/05_ui/name%02d.png", p.number), 360, 80, itemColor(2, p, 0.4, 0.95), names[i++],
             30);
    }
    bubble("game/05_ui/tips001.png", 220, 110, "Tap to play!", 24);
    bubble("game/05_ui/talk.png", 300, 170, "", 0);
    arrowButton("game/05_ui/next.png", true);
    arrowButton("game/05_ui/last.png", false);
    // The first entry spells out the pair type, from which the bare braces after it take theirs.
    // The localised files repeat the base path behind a language folder.
    for (const auto& pair : {std::pair<const char*, const char*>{"game/05_ui/loading.png", "Loading..."},
                             {"fr-fr/game/05_ui/loading.png", "Chargement..."},
                             {"de-de/game/05_ui/loading.png", "Laden..."}}) {
        Canvas c(360, 80);
        c.text(pair.second, 180, 40, 44, rgb(255, 255, 255), rgb(220, 90, 150), 6);
        c.save(pair.first);
    }
    {
        Canvas c(60, 56);
        c.heart(30, 28, 24);
        c.fillOutlined(rgb(255, 190, 216), rgb(246, 110, 160), rgb(200, 60, 120), 3);
        c.gloss(22, 18, 8, 5, 0.8);
        c.save("game/05_ui/heart.png");
    }
    for (int k = 1; k <= kPrinces; ++k) {
        Canvas c(150, 170);
        // Read from the last call back: the world point (0, -780) lands on pixel (75, 150) at 0.42
        // scale. The top row of the picture therefore shows world height 780 + 150 / 0.42, about
        // 1137.
        cairo_translate(c.cr(), 75, 150);
        cairo_scale(c.cr(), 0.42, 0.42);
        cairo_translate(c.cr(), 0, 780);
        drawPrince(c, k, true);
        c.save(format("game/05_ui/prince%03d.png", k));
    }
    // photograph dialog
    {
        Canvas c(900, 600);
        c.roundRect(6, 6, 888, 588, 40);
        c.fillOutlined(rgb(255, 248, 252), rgb(255, 226, 240), kRoseDeep, 6);
        c.roundRect(40, 40, 820, 470, 20);
        c.fillOutlined(rgb(250, 236, 246), rgb(246, 226, 240), withAlpha(kRoseDeep, 0.6), 3);
        // Centres run from 60 to 60 + 13 * 60 = 840, which leaves the same margin on both sides of
        // the 900-pixel frame.
        for (int k = 0; k < 14; ++k) {
            c.heart(60 + k * 60, 22, 8);
            c.fill(rgb(246, 140, 186));
        }
        c.save("game/05_ui/photoFrame.png");
    }
    {
        Canvas c(90, 90);
        c.ellipse(45, 45, 40, 40);
        c.fillOutlined(rgb(255, 170, 190), rgb(240, 100, 130), rgb(190, 50, 90), 4);
        cairo_t* cr = c.cr();
        // Two separate lines share one path, so a single stroke draws the whole cross.
        cairo_move_to(cr, 30, 30);
        cairo_line_to(cr, 60, 60);
        cairo_move_to(cr, 60, 30);
        cairo_line_to(cr, 30, 60);
        c.stroke(rgb(255, 255, 255), 9);
        c.gloss(36, 24, 18, 7, 0.7);
        c.save("game/05_ui/close.png");
    }
    // With an empty label pill() skips the text, so the size of 0 is not used.
    pill("game/05_ui/share.png", 200, 84, rgb(120, 180, 246), "", 0);
    pill("game/05_ui/email.png", 200, 84, rgb(246, 170, 100), "", 0);
    pill("game/05_ui/album.png", 200, 84, rgb(140, 210, 140), "", 0);
    {
        Canvas c(16, 16);
        cairo_set_source_rgb(c.cr(), 1, 1, 1);
        cairo_paint(c.cr());
        c.save("game/05_ui/flash.png");
    }
    // information dialog
    {
        Canvas c(640, 440);
        c.roundRect(6, 6, 628, 428, 44);
        c.fillOutlined(rgb(255, 250, 252), rgb(252, 228, 242), kRoseDeep, 6);
        c.roundRect(24, 24, 592, 392, 30);
        c.stroke(withAlpha(rgb(246, 140, 186), 0.6), 3);
        // Painted after the inner border, whose top edge is at 24, so the heart covers the line at
        // its middle.
        c.heart(320, 30, 14);
        c.fill(rgb(246, 120, 170));
        c.save("game/05_ui/infoBg.png");
    }
    pill("game/05_ui/like_us.png", 240, 84, rgb(120, 160, 240), "", 0);
    pill("game/05_ui/contact_us.png", 240, 84, rgb(150, 200, 130), "", 0);
    pill("game/05_ui/rate_us.png", 240, 84, rgb(250, 190, 80), "", 0);
}

} // namespace content
