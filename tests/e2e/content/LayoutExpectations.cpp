// The layout expectations of the pack.
#include "LayoutExpectations.h"

#include "ContentPackTest.h"

namespace vt {

// Builds the table that the layout tests walk: one entry per layout path, holding the node names
// and the Kind each must have. kindOf turns the type strings found in the files into the same
// Kind, so that file contents and expectations can be compared directly. expectations() combines
// fixed entries with entries generated for each princess from packPrincesses(), using numbered for
// runs of names and layoutOf for paths. Nothing is cached, so each call builds the list afresh.
Kind kindOf(const std::string& ctype) {
    if (ctype == "SpriteObjectData" || ctype == "KZSpriteObjectData") return Kind::Sprite;
    // Three container types share one kind, so a layout may switch between them without failing a
    // check.
    if (ctype == "PanelObjectData" || ctype == "LayerObjectData" || ctype == "SingleNodeObjectData")
        return Kind::Layer;
    if (ctype == "KZSpineObjectData") return Kind::Skeleton;
    if (ctype == "ParticleObjectData") return Kind::Particle;
    if (ctype == "TextObjectData") return Kind::Label;
    // No entry in expectations() asks for Other, so an unknown or empty type fails wherever a node
    // is expected.
    return Kind::Other;
}

namespace {

// Both ends are included: "decoration%03i" from 1 to 10 gives decoration001 to decoration010. The
// format must take exactly one int, and a range with from above to gives an empty list.
std::vector<Expected> numbered(const char* format, int from, int to, Kind kind) {
    std::vector<Expected> out;
    for (int i = from; i <= to; ++i) out.push_back({fmt(format, i), kind});
    return out;
}

} // namespace

// For example, "game" gives game/json/game.json for princess 1 and game/json/game_02.json for
// princess 2.
std::string layoutOf(const char* base, int princess) {
    return princess == 1 ? fmt("game/json/%s.json", base) : fmt("game/json/%s_%02i.json", base, princess);
}

// Four fixed layouts come first, then three for each princess: her page, her dressing layout and
// her show layout.
std::vector<std::pair<std::string, std::vector<Expected>>> expectations() {
    std::vector<std::pair<std::string, std::vector<Expected>>> list;
    // The empty node list still matters: the layout is parsed, built and checked for missing files
    // like the others.
    list.push_back({"game/json/loading.json", {}});
    list.push_back(
        {"game/json/welcome.json",
         {{"play", Kind::Sprite}, {"KZSpine_flower", Kind::Skeleton}, {"KZSpine_logo", Kind::Skeleton}}});
    list.push_back({"game/json/infoDialog.json",
                    {{"close", Kind::Sprite},
                     {"like_us", Kind::Sprite},
                     {"contact_us", Kind::Sprite},
                     {"rate_us", Kind::Sprite}}});
    std::vector<Expected> snapshot = {
        {"pic", Kind::Layer}, {"mainLayer", Kind::Layer}, {"close", Kind::Sprite}, {"bg", Kind::Sprite}};
    for (auto e : numbered("button%i", 1, 3, Kind::Sprite)) snapshot.push_back(e);
    for (auto e : numbered("text%i", 1, 3, Kind::Label)) snapshot.push_back(e);
    list.push_back({"game/json/snapshot.json", snapshot});
    for (const auto& p : packPrincesses()) {
        std::vector<Expected> page = {{fmt("KZSpine_modle%02i", p.number), Kind::Skeleton},
                                      {"enterButton", Kind::Layer},
                                      {"Particle_enter", Kind::Particle},
                                      {"Particle_enter02", Kind::Particle},
                                      {"Particle_mainnew", Kind::Particle},
                                      {"Particle_mainnew02", Kind::Particle},
                                      {"Particle_mainnew03", Kind::Particle},
                                      {"tips001", Kind::Sprite},
                                      {"KZSpine_tips002", Kind::Skeleton}};
        for (auto e : numbered("decoration%03i", 1, 10, Kind::Sprite)) page.push_back(e);
        // Pages carry a number for princess 1 too, main01.json, so layoutOf does not fit them.
        list.push_back({fmt("game/json/main%02i.json", p.number), page});

        // The hair nodes are listed here by kind alone; their parent and skeleton files are
        // checked in the dressing layout test.
        std::vector<Expected> dress = {{"bigModel", Kind::Skeleton},
                                       {"smallModel", Kind::Skeleton},
                                       {"modelHairFront", Kind::Skeleton},
                                       {"modelHairBack", Kind::Skeleton},
                                       {"next", Kind::Sprite},
                                       {"last", Kind::Sprite},
                                       {"princeLikeLayer", Kind::Layer}};
        for (const char* n : {"Particle_change", "Particle_changehand", "Particle_changeshoe",
                              "Particle_changedress01", "Particle_changedress02", "Particle_changedress03"})
            dress.push_back({n, Kind::Particle});
        // Each of the three princes has a matching set under one number: for 2 that is prince002,
        // princeTalk002, talkText002 and Particle_prince002.
        for (auto e : numbered("prince%03i", 1, 3, Kind::Sprite)) dress.push_back(e);
        for (auto e : numbered("princeTalk%03i", 1, 3, Kind::Sprite)) dress.push_back(e);
        for (auto e : numbered("talkText%03i", 1, 3, Kind::Label)) dress.push_back(e);
        for (auto e : numbered("Particle_prince%03i", 1, 3, Kind::Particle)) dress.push_back(e);
        list.push_back({layoutOf("game", p.number), dress});

        std::vector<Expected> show = {
            {"modleLevel", Kind::Sprite}, {"next", Kind::Sprite}, {"Panel_object", Kind::Layer}};
        for (auto e : numbered("decoration%03i", 1, 10, Kind::Sprite)) show.push_back(e);
        // These are the base effects, Particle_001 to Particle_010. Their companions, such as
        // Particle_001_02, are not required one by one, so they are left to the show layout test.
        for (auto e : numbered("Particle_%03i", 1, 10, Kind::Particle)) show.push_back(e);
        for (auto e : numbered("Particle_done%03i", 1, 3, Kind::Particle)) show.push_back(e);
        list.push_back({layoutOf("show", p.number), show});
    }
    return list;
}

} // namespace vt
