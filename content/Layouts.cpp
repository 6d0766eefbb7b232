// The scene and dialog layouts, with exactly the nodes the scenes look up by name.
#include "LayoutBuilder.h"
#include "Pack.h"
#include "Particles.h"
#include "Princess.h"
#include "Scenery.h"
#include "Tree.h"

namespace content {

namespace {

// Builds the nodes of the loading, welcome, selection, dressing, show, snapshot and info screens
// and writes one JSON file for each. Each writer owns a fresh LayoutBuilder, gathers its top-level
// nodes in a J array and hands that array to the builder's file call as its last step. Nodes are
// moved into their parent or into the array, so properties, children and tags must be dealt with
// before the move. Timelines refer to nodes by tag, and the named animations are frame ranges on
// those timelines. writeLayouts runs the writers, three of them once per princess.
constexpr double kCentreX = kDesignWidth / 2;
constexpr double kCentreY = kDesignHeight / 2;

// Where the princess stands in the dressing scene: full figure and close-up.
constexpr double kSmallX = 560, kSmallY = 40, kSmallScale = 0.6;
// The negative y pushes her lower body below the window: at scale 1.1 the bottom edge cuts the
// figure 593 / 1.1, about 539 units, above her origin. The change effect in writeDressing is
// computed from these values, so it follows when they are altered.
constexpr double kBigX = 560, kBigY = -593, kBigScale = 1.1;
// Where she stands in the show scene: right of the middle of the arch and the carpet, so a
// prince (who comes 200 points left of the window's middle) stands beside her, not behind her.
constexpr double kShowX = 660, kShowY = 60, kShowScale = 0.55;

// The node's name alone picks its description file through particleFile. A name that is not in the
// effect table gives an empty path and no error here, so a new particle node needs its entry there
// first.
J particleNode(LayoutBuilder& b, const std::string& name, double x, double y) {
    return b.particle(name, particleFile(name), x, y);
}

// The node is called "bg" whatever the picture, so a scene can look it up the same way on each
// page that uses this helper.
J background(LayoutBuilder& b, const std::string& picture) {
    return b.sprite("bg", picture, kCentreX, kCentreY, kBackgroundScale);
}

void writeLoading() {
    LayoutBuilder b;
    J children = J::array();
    J bg = b.panel("bg", 0, 0, kDesignWidth, kDesignHeight);
    bg.set("ComboBoxIndex", 2);
    bg.set("FirstColor", colourValue(255, 214, 232));
    bg.set("EndColor", colourValue(226, 214, 255));
    // The vector (0, 1) has no sideways part, so the two colours blend vertically and this page
    // needs no background picture.
    bg.set("ColorVector", xy(0, 1, "ScaleX", "ScaleY"));
    bg.set("BackColorAlpha", 255);
    children.push(std::move(bg));
    J text = b.sprite("loadingText", "game/05_ui/loading.png", kCentreX, 190);
    // The tag is read while text still holds the node, because the next line moves it away. The
    // fade below needs the tag to find its target.
    int textTag = b.tagOf(text);
    children.push(std::move(text));
    for (int i = 0; i < 3; ++i) {
        // The hearts sit 80 points apart around the middle: centre - 80, centre and centre + 80.
        J heart = b.sprite(format("heart%d", i + 1), "game/05_ui/heart.png", kCentreX - 80 + i * 80, 110);
        int tag = b.tagOf(heart);
        J frames = J::array();
        // A later heart needs its own key at frame 0 to rest until its turn. For the first heart i
        // * 10 is already 0, so this key would be a second one on the same frame.
        if (i > 0) frames.push(scaleFrame(0, 1, 1));
        frames.push(scaleFrame(i * 10, 1, 1, 3));
        // Each heart swells ten frames after the one before it: the peaks of 1.4 fall on frames
        // 10, 20 and 30, and the hearts are back at 1 on frames 20, 30 and 40.
        frames.push(scaleFrame(i * 10 + 10, 1.4, 1.4, 3));
        frames.push(scaleFrame(i * 10 + 20, 1, 1));
        // Ends at the scale of frame 0, so a repeat of the 60 frames shows no jump. The text's
        // alpha, 255 at both ends, follows the same rule.
        frames.push(scaleFrame(60, 1, 1));
        b.timeline(tag, "Scale", std::move(frames));
        children.push(std::move(heart));
    }
    J fade = J::array();
    fade.push(alphaFrame(0, 255, 3));
    fade.push(alphaFrame(30, 150, 3));
    fade.push(alphaFrame(60, 255));
    b.timeline(textTag, "Alpha", std::move(fade));
    b.animation("aniLoading", 0, 60);
    tree().write("game/json/loading.json", b.file("loading", std::move(children), 60));
}

void writeWelcome() {
    LayoutBuilder b;
    J children = J::array();
    children.push(background(b, "game/01_welcome/bg.png"));
    // Placed 10 points above the top edge, because this effect sends its sparks downwards (angle
    // 270) and they should drift into view instead of appearing in it.
    children.push(particleNode(b, "Particle_welcome", kCentreX, kDesignHeight + 10));
    // the bloom opens right behind the title, like a badge
    children.push(b.skeleton("KZSpine_flower", "game/skeleton/flower/flower.json", kCentreX, 560 - 230 * 1.25,
                             1.25, "aniIdle"));
    // The logo's y of 560 is also the target of the flower's sum above: its origin lies at 560 -
    // 230 * 1.25 = 272.5, so the point 230 units up the flower, at scale 1.25, meets the logo.
    // Move both together.
    children.push(b.skeleton("KZSpine_logo", "game/skeleton/logo/logo.json", kCentreX, 560, 0.9, "aniIdle"));
    J play = b.sprite("play", "game/01_welcome/play.png", kCentreX, 110);
    LayoutBuilder::clickable(play);
    children.push(std::move(play));
    tree().write("game/json/welcome.json", b.file("welcome", std::move(children)));
}

// Shared by the selection page and the show scene, so a decoration has the same name, picture and
// place in both. The numbers start at 1 and include kDecorations.
void addDecorations(LayoutBuilder& b, J& children, const PrincessStyle& p) {
    for (int k = 1; k <= kDecorations; ++k) {
        const DecorationPlace& d = decorationPlace(k);
        J s = b.sprite(format("decoration%03d", k),
                       format("game/04_show/01_decoration/%s/decoration%03d.png", p.folder, k), d.x, d.y);
        // Every decoration is in the layout from the start but hidden, so a scene only has to
        // switch on the ones in use.
        LayoutBuilder::hidden(s);
        children.push(std::move(s));
    }
}

void writeSelectionPage(const PrincessStyle& p) {
    LayoutBuilder b;
    J children = J::array();
    children.push(background(b, format("game/04_show/bg/bg%02d.png", p.number)));
    addDecorations(b, children, p);
    children.push(b.sprite("name", format("game/05_ui/name%02d.png", p.number), kCentreX, 712));
    // where she stands in her show scene, so the page shows that scene as she left it
    children.push(b.skeleton(format("KZSpine_modle%02d", p.number),
                             format("game/skeleton/modle%02d/modle%02d.json", p.number, p.number), kShowX,
                             kShowY, kShowScale, "aniIdle"));
    J enter = b.panel("enterButton", 1190, 110, 220, 96);
    // With the anchor in its middle, the 220 by 96 panel is centred on (1190, 110) and covers x
    // 1080 to 1300 and y 62 to 158. Particle_enter uses the same point and so bursts from the
    // button's centre.
    enter.set("AnchorPoint", xy(0.5, 0.5, "ScaleX", "ScaleY"));
    enter.set("FileData", fileData("game/05_ui/enter.png"));
    LayoutBuilder::clickable(enter);
    children.push(std::move(enter));
    children.push(particleNode(b, "Particle_enter", 1190, 110));
    children.push(particleNode(b, "Particle_enter02", kShowX, 360));
    children.push(particleNode(b, "Particle_mainnew", kShowX, 700));
    children.push(particleNode(b, "Particle_mainnew02", kShowX, 80));
    children.push(particleNode(b, "Particle_mainnew03", kShowX, 780));
    children.push(b.sprite("tips001", "game/05_ui/tips001.png", 1190, 250));
    children.push(b.skeleton("KZSpine_tips002", "game/skeleton/tips/tips.json", 1220, 90, 1.0, "aniIdle"));
    tree().write(format("game/json/main%02d.json", p.number),
                 b.file(format("main%02d", p.number), std::move(children)));
}

// The first princess has the plain file name and the others a two-digit ending: base "game" gives
// game/json/game.json for number 1 and game/json/game_02.json for number 2. The selection pages
// don't follow this rule; theirs are numbered from main01.
std::string suffix(const PrincessStyle& p, const char* base) {
    return p.number == 1 ? format("game/json/%s.json", base)
                         : format("game/json/%s_%02d.json", base, p.number);
}

void writeDressing(const PrincessStyle& p) {
    LayoutBuilder b;
    J children = J::array();
    children.push(background(b, format("game/05_ui/dressBg%02d.png", p.number)));
    std::string body = format("game/skeleton/modle%02d/modle%02d", p.number, p.number);
    J small = b.skeleton("smallModel", body + ".json", kSmallX, kSmallY, kSmallScale, "aniIdle");
    LayoutBuilder::hidden(small);
    children.push(std::move(small));
    J big = b.skeleton("bigModel", body + ".json", kBigX, kBigY, kBigScale, "aniIdle");
    // The hair skeletons are children of bigModel at offset 0 and scale 1, so they take over its
    // position and its 1.1 scale and stay aligned with the body. Their files share the body's
    // path, as in modle02hair.json beside modle02.json.
    LayoutBuilder::add(big, b.skeleton("modelHairFront", body + "hair.json", 0, 0, 1.0, "aniIdle"));
    LayoutBuilder::add(big, b.skeleton("modelHairBack", body + "hairback.json", 0, 0, 1.0, "aniIdle"));
    children.push(std::move(big));
    // The panel starts at (0, 0), so positions inside it equal positions in the window.
    J princes = b.panel("princeLikeLayer", 0, 0, 420, 560);
    for (int n = 1; n <= kPrinces; ++n) {
        // a column at the left edge, under the menu buttons; each speaks to the right
        double x = 80, y = 110 + (n - 1) * 160;
        J prince = b.sprite(format("prince%03d", n), format("game/05_ui/prince%03d.png", n), x, y, 0.8);
        LayoutBuilder::add(princes, std::move(prince));
        J talk = b.sprite(format("princeTalk%03d", n), "game/05_ui/talk.png", x + 40, y + 40, 0.8);
        // The anchor in the lower left corner makes the bubble grow up and to the right from its
        // point, (120, 150) for the first prince, clear of the portrait's centre at x 80.
        talk.set("AnchorPoint", xy(0.0, 0.0, "ScaleX", "ScaleY"));
        J text = b.label(format("talkText%03d", n), "", 150, 100, 22, colourValue(220, 80, 140), 260, 120);
        // The text goes into the bubble before the bubble is moved into the panel; after that move
        // talk no longer holds the node.
        LayoutBuilder::add(talk, std::move(text));
        LayoutBuilder::add(princes, std::move(talk));
        LayoutBuilder::add(princes, particleNode(b, format("Particle_prince%03d", n), x, y + 40));
    }
    children.push(std::move(princes));
    // change effects where the changed part is seen: the face in close-up, the rest in full figure
    children.push(particleNode(b, "Particle_change", kBigX, kBigY + 930 * kBigScale));
    children.push(particleNode(b, "Particle_changehand", kSmallX, kSmallY + 500 * kSmallScale));
    children.push(particleNode(b, "Particle_changeshoe", kSmallX, kSmallY + 20 * kSmallScale));
    children.push(particleNode(b, "Particle_changedress01", kSmallX - 60, kSmallY + 250 * kSmallScale));
    children.push(particleNode(b, "Particle_changedress02", kSmallX, kSmallY + 700 * kSmallScale));
    children.push(particleNode(b, "Particle_changedress03", kSmallX + 60, kSmallY + 420 * kSmallScale));
    J next = b.sprite("next", "game/05_ui/next.png", kDesignWidth - 60, kDesignHeight - 60);
    LayoutBuilder::clickable(next);
    children.push(std::move(next));
    J last = b.sprite("last", "game/05_ui/last.png", kDesignWidth - 180, kDesignHeight - 60);
    LayoutBuilder::clickable(last);
    children.push(std::move(last));
    tree().write(suffix(p, "game"), b.file("game", std::move(children)));
}

void writeShowLayout(const PrincessStyle& p) {
    LayoutBuilder b;
    J children = J::array();
    children.push(background(b, format("game/04_show/bg/bg%02d.png", p.number)));
    addDecorations(b, children, p);
    children.push(b.sprite("modleLevel", "game/04_show/modleLevel.png", kShowX, kShowY + 10));
    children.push(b.skeleton(format("KZSpine_modle%02d", p.number),
                             format("game/skeleton/modle%02d/modle%02d.json", p.number, p.number), kShowX,
                             kShowY, kShowScale, "aniIdle"));
    children.push(b.panel("Panel_object", 160, 120, 700, 360));
    // n and companion together form the node name: {7, "_03"} becomes Particle_007_03, and an
    // empty companion leaves Particle_007. Each result has to be a key of the effect table.
    // Positions suit the direction of flight: the falling effects 2, 3 and 6 start at y 800, the
    // rising 1 and 5 near the bottom.
    struct Spot {
        int n;
        const char* companion;
        double x, y;
    };
    const Spot spots[] = {
        {1, "", 520, 60},     {1, "_02", 200, 60},  {2, "", 520, 800},    {3, "", 350, 800},
        {3, "_02", 750, 800}, {4, "", 520, 420},    {5, "", 520, 40},     {6, "", 520, 800},
        {7, "", 300, 560},    {7, "_02", 560, 640}, {7, "_03", 820, 560}, {7, "_04", 560, 480},
        {8, "", 560, 380},    {8, "_02", 560, 40},  {9, "", 200, 200},    {10, "", 520, 400}};
    for (const auto& s : spots) {
        std::string name = format("Particle_%03d%s", s.n, s.companion);
        children.push(particleNode(b, name, s.x, s.y));
    }
    // Three bursts side by side at x 260, 560 and 860. Their numbered names all lead to the one
    // description for Particle_done.
    for (int n = 1; n <= 3; ++n)
        children.push(particleNode(b, format("Particle_done%03d", n), 260 + (n - 1) * 300, 300));
    J next = b.sprite("next", "game/05_ui/next.png", kDesignWidth - 60, kDesignHeight - 60);
    LayoutBuilder::clickable(next);
    children.push(std::move(next));
    tree().write(suffix(p, "show"), b.file("show", std::move(children)));
}

void writeSnapshot() {
    LayoutBuilder b;
    J children = J::array();
    J main = b.panel("mainLayer", kCentreX, kCentreY, kDesignWidth, kDesignHeight);
    // The anchor in the middle lets the scale timeline grow and shrink the whole layer around the
    // window's centre. As the layer has the design size, its children can still use design
    // coordinates.
    main.set("AnchorPoint", xy(0.5, 0.5, "ScaleX", "ScaleY"));
    int mainTag = b.tagOf(main);
    LayoutBuilder::add(main, b.sprite("bg", "game/05_ui/photoFrame.png", kCentreX, 400));
    // This panel keeps its corner as origin, so starting 410 left of the centre with a width of
    // 820 centres it. It covers y 190 to 660.
    LayoutBuilder::add(main, b.panel("pic", kCentreX - 410, 190, 820, 470));
    J close = b.sprite("close", "game/05_ui/close.png", kCentreX + 440, 690);
    LayoutBuilder::clickable(close);
    LayoutBuilder::add(main, std::move(close));
    const char* pictures[] = {"share", "email", "album"};
    for (int i = 0; i < 3; ++i) {
        J button = b.sprite(format("button%d", i + 1), format("game/05_ui/%s.png", pictures[i]),
                            kCentreX - 220 + i * 220, 140);
        LayoutBuilder::clickable(button);
        // the scene fills the labels from the message table
        LayoutBuilder::add(
            button, b.label(format("text%d", i + 1), "", 100, 44, 30, colourValue(255, 255, 255), 180, 60));
        LayoutBuilder::add(main, std::move(button));
    }
    children.push(std::move(main));
    // The picture is enlarged 100 times so that a small one can cover the window.
    J flash = b.sprite("flash", "game/05_ui/flash.png", kCentreX, kCentreY, 100);
    int flashTag = b.tagOf(flash);
    children.push(std::move(flash));

    // One 55-frame timeline holds three separate animations. Keys on both sides of the gaps, at 12
    // and 15 and at 30 and 40, hold the values there, so the ranges can be played on their own.
    J flashAlpha = J::array();
    flashAlpha.push(alphaFrame(0, 255, 2));
    flashAlpha.push(alphaFrame(12, 0));
    flashAlpha.push(alphaFrame(55, 0));
    b.timeline(flashTag, "Alpha", std::move(flashAlpha));
    J flashVisible = J::array();
    flashVisible.push(visibleFrame(0, true));
    flashVisible.push(visibleFrame(12, false));
    // Takes the flash out of view once its alpha has reached 0, and it stays so for the show and
    // close ranges.
    b.timeline(flashTag, "VisibleForFrame", std::move(flashVisible));
    J mainScale = J::array();
    mainScale.push(scaleFrame(0, 0.6, 0.6));
    mainScale.push(scaleFrame(15, 0.6, 0.6, 26));
    // The layer reaches full size at 30 and still has it at 40, so closing begins in exactly the
    // state in which showing ended.
    mainScale.push(scaleFrame(30, 1, 1));
    mainScale.push(scaleFrame(40, 1, 1, 4));
    mainScale.push(scaleFrame(55, 0.6, 0.6));
    b.timeline(mainTag, "Scale", std::move(mainScale));
    J mainAlpha = J::array();
    // Alpha stays at 0 up to frame 15, which keeps the photo layer unseen while the flash plays.
    mainAlpha.push(alphaFrame(0, 0));
    mainAlpha.push(alphaFrame(15, 0, 2));
    mainAlpha.push(alphaFrame(30, 255));
    mainAlpha.push(alphaFrame(40, 255, 4));
    mainAlpha.push(alphaFrame(55, 0));
    b.timeline(mainTag, "Alpha", std::move(mainAlpha));
    // These ranges must match the keys above: a changed key frame needs the same change here, and
    // the length of 55 given to the file must cover the last range.
    b.animation("aniFlash", 0, 12);
    b.animation("aniShow", 15, 30);
    b.animation("aniClose", 40, 55);
    tree().write("game/json/snapshot.json", b.file("snapshot", std::move(children), 55));
}

void writeInfoDialog() {
    LayoutBuilder b;
    J children = J::array();
    children.push(b.sprite("bg", "game/05_ui/infoBg.png", kCentreX, kCentreY));
    children.push(b.label("title", "Velmora Dream", kCentreX, kCentreY + 150, 40, colourValue(230, 90, 150)));
    // A key serves three times: as the button's node name, as its picture's file name and, with
    // "_text" added, as the label's name. Keys and texts are paired by position.
    const char* keys[] = {"like_us", "contact_us", "rate_us"};
    const char* texts[] = {"Like us", "Contact us", "Rate us"};
    for (int i = 0; i < 3; ++i) {
        // The buttons go downwards in steps of 100, at 50 above, 50 below and 150 below the
        // centre.
        J button = b.sprite(keys[i], format("game/05_ui/%s.png", keys[i]), kCentreX, kCentreY + 50 - i * 100);
        LayoutBuilder::clickable(button);
        LayoutBuilder::add(button, b.label(std::string(keys[i]) + "_text", texts[i], 120, 44, 30,
                                           colourValue(255, 255, 255), 220, 60));
        children.push(std::move(button));
    }
    J close = b.sprite("close", "game/05_ui/close.png", kCentreX + 290, kCentreY + 190);
    LayoutBuilder::clickable(close);
    children.push(std::move(close));
    tree().write("game/json/infoDialog.json", b.file("infoDialog", std::move(children)));
}

} // namespace

// Writes four shared files and three more for each princess. The per-princess paths differ only by
// p.number, so two princesses with the same number would write to the same files.
void writeLayouts() {
    writeLoading();
    writeWelcome();
    for (const auto& p : princesses()) {
        writeSelectionPage(p);
        writeDressing(p);
        writeShowLayout(p);
    }
    writeSnapshot();
    writeInfoDialog();
}

} // namespace content
