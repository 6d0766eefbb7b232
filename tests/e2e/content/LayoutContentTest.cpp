// The layouts of every scene and dialog: each parses, has the nodes its scene looks up by name
// with the kind the scene needs, names only files the pack has, and carries the named timeline
// animations; the survey layouts of the older schema likewise, one from a sprite sheet.
#include <map>
#include <set>

#include "ContentPackTest.h"
#include "LayoutExpectations.h"
#include "engine/io/Json.h"
#include "engine/renderer/SpriteFrameCache.h"
#include "engine/scene/ParticleSystem.h"

namespace vt {
namespace {

using ve::json::Value;

// Layout files are read here straight from their JSON, without the game's layout classes.
// readLayout parses a file and Layout2::walk flattens its node tree into a name-keyed map, a set
// of action tags and a list of file paths, which the tests then compare with expectations(), the
// pack's files and the animation timelines. Each LayoutNode points into the document its Layout2
// owns, so a node must not outlive that layout. The survey files have another schema, so their
// test walks the widget tree itself.
struct LayoutNode {
    Kind kind;
    std::string parent;
    const Value* object;
};

// A version-2 layout read into name -> node, with the action tags of its nodes.
struct Layout2 {
    // Owns the tree that every LayoutNode::object points into. Returning a Layout2 by value keeps
    // those pointers good, because the document stays where it is on the heap.
    std::unique_ptr<ve::json::Document> doc;
    // Where two nodes share a name, the one visited later replaces the earlier one.
    std::map<std::string, LayoutNode> nodes;
    // The root's own tag is not collected, because walk records children and not the object it is
    // called on.
    std::set<int> actionTags;
    std::vector<std::string> files; // every path the nodes name

    // Depth first: collects the file paths of the object itself, then records each child before
    // descending into it. The root therefore contributes its files but gets no entry in nodes, and
    // its direct children have an empty parent name.
    void walk(const Value& object, const std::string& parent) {
        for (const char* key : {"FileData", "JsonFile", "FontResource", "NormalFileData", "PressedFileData",
                                "DisabledFileData"}) {
            // An empty path counts as no file, so nodes without that key add nothing to the list.
            std::string path = ve::json::getString(ve::json::member(object, key), "Path");
            if (!path.empty()) files.push_back(path);
        }
        const Value* children = ve::json::member(object, "Children");
        for (int i = 0; i < ve::json::size(children); ++i) {
            const Value& child = *ve::json::itemAt(children, i);
            std::string name = ve::json::getString(&child, "Name");
            nodes[name] = {kindOf(ve::json::getString(&child, "ctype")), parent, &child};
            actionTags.insert(ve::json::getInt(&child, "ActionTag"));
            walk(child, name);
        }
    }
};

// A file that does not parse gives a Layout2 with a null doc, which callers assert on before
// reading further. A file that parses but has no ObjectData gives a valid doc with no nodes, so
// the failure then shows up as missing nodes.
Layout2 readLayout(const std::string& path) {
    Layout2 l;
    l.doc = ve::json::parseFile(path);
    if (!l.doc) return l;
    const Value* content = ve::json::member(ve::json::member(l.doc.get(), "Content"), "Content");
    const Value* root = ve::json::member(content, "ObjectData");
    if (root) l.walk(*root, "");
    return l;
}

// Call it after doc has been checked. Names come from AnimationList, which lies beside the
// Animation object with the timelines and not inside it.
std::set<std::string> animationNames(const Layout2& l) {
    std::set<std::string> names;
    const Value* content = ve::json::member(ve::json::member(l.doc.get(), "Content"), "Content");
    const Value* list = ve::json::member(content, "AnimationList");
    for (int i = 0; i < ve::json::size(list); ++i)
        names.insert(ve::json::getString(ve::json::itemAt(list, i), "Name"));
    return names;
}

using LayoutContentTest = ContentPackTest;

TEST_F(LayoutContentTest, EveryLayoutHasTheNodesItsSceneLooksUp) {
    for (const auto& [path, nodes] : expectations()) {
        SCOPED_TRACE(path);
        Layout2 l = readLayout(path);
        ASSERT_TRUE(l.doc) << "does not parse";
        // A top-level widgetTree marks the older schema, which the survey test reads.
        EXPECT_FALSE(ve::json::hasMember(l.doc.get(), "widgetTree")) << "must be version 2";
        for (const auto& e : nodes) {
            auto it = l.nodes.find(e.name);
            // This has to be an ASSERT because the iterator is dereferenced next. The first
            // missing node thus ends the whole test, and later layouts go unchecked in that run.
            ASSERT_NE(it, l.nodes.end()) << "missing node " << e.name;
            // The casts make a mismatch print as the enumerators' numbers.
            EXPECT_EQ(static_cast<int>(it->second.kind), static_cast<int>(e.kind)) << e.name;
        }
        for (const auto& file : l.files) EXPECT_TRUE(has(file)) << "names a missing file: " << file;
    }
}

TEST_F(LayoutContentTest, DressingLayoutsCarryTheirPrincessWithHairAsChildren) {
    for (const auto& p : packPrincesses()) {
        Layout2 l = readLayout(layoutOf("game", p.number));
        ASSERT_TRUE(l.doc);
        // The parent recorded by walk is the direct one, so hair nested a level deeper under
        // bigModel would fail.
        EXPECT_EQ(l.nodes["modelHairFront"].parent, "bigModel");
        EXPECT_EQ(l.nodes["modelHairBack"].parent, "bigModel");
        // For princess 3 this is game/skeleton/modle03/modle03; the body and both hair skeletons
        // differ only in what follows it.
        const std::string base = fmt("game/skeleton/modle%02i/modle%02i", p.number, p.number);
        auto skeletonOf = [&](const char* name) {
            return ve::json::getString(ve::json::member(l.nodes[name].object, "JsonFile"), "Path");
        };
        EXPECT_EQ(skeletonOf("bigModel"), base + ".json");
        // The small model names the same skeleton file as the big one.
        EXPECT_EQ(skeletonOf("smallModel"), base + ".json");
        EXPECT_EQ(skeletonOf("modelHairFront"), base + "hair.json");
        EXPECT_EQ(skeletonOf("modelHairBack"), base + "hairback.json");
    }
}

TEST_F(LayoutContentTest, ShowLayoutsHaveCompanionParticlesAndNoMoreDecorationItemsThanSprites) {
    for (const auto& p : packPrincesses()) {
        Layout2 l = readLayout(layoutOf("show", p.number));
        int companions = 0;
        // Companions are named like Particle_001_02 to Particle_010_04, 30 possible names in all.
        // One present is enough, since not every effect needs a companion here.
        for (int n = 1; n <= 10; ++n)
            for (int c = 2; c <= 4; ++c) companions += l.nodes.count(fmt("Particle_%03i_%02i", n, c)) ? 1 : 0;
        EXPECT_GT(companions, 0);
        int thumbnails = 0;
        // Counts thum001.png, thum002.png and so on up to the first gap, so a picture after a gap
        // is not counted.
        while (has(fmt("game/04_show/01_decoration/%s/thum/thum%03i.png", p.folder.c_str(), thumbnails + 1)))
            ++thumbnails;
        // Ten is the number of decoration sprites, decoration001 to decoration010, that
        // expectations() asks of a show layout.
        EXPECT_LE(thumbnails, 10);
    }
}

TEST_F(LayoutContentTest, TimelinesHaveTheirNamedAnimationsAndReachTheirNodes) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> animated = {
        {"game/json/loading.json", {"aniLoading"}},
        {"game/json/snapshot.json", {"aniFlash", "aniShow", "aniClose"}},
    };
    for (const auto& [path, names] : animated) {
        SCOPED_TRACE(path);
        Layout2 l = readLayout(path);
        ASSERT_TRUE(l.doc);
        std::set<std::string> found = animationNames(l);
        for (const auto& n : names) EXPECT_TRUE(found.count(n)) << n;
        const Value* content = ve::json::member(ve::json::member(l.doc.get(), "Content"), "Content");
        const Value* animation = ve::json::member(content, "Animation");
        EXPECT_GT(ve::json::getInt(animation, "Duration"), 0);
        const Value* timelines = ve::json::member(animation, "Timelines");
        ASSERT_GT(ve::json::size(timelines), 0);
        int duration = ve::json::getInt(animation, "Duration");
        for (int i = 0; i < ve::json::size(timelines); ++i) {
            const Value* timeline = ve::json::itemAt(timelines, i);
            // A timeline finds its node by action tag, so a tag that no node carries would animate
            // nothing.
            EXPECT_TRUE(l.actionTags.count(ve::json::getInt(timeline, "ActionTag")));
            // key frames in order, one per frame index, inside the timeline
            const Value* frames = ve::json::member(timeline, "Frames");
            // Starting at -1 lets the first key frame sit at index 0. The comparison below is
            // strict: indexes 0, 5, 5 fail at the third frame.
            int last = -1;
            for (int k = 0; k < ve::json::size(frames); ++k) {
                int index = ve::json::getInt(ve::json::itemAt(frames, k), "FrameIndex");
                EXPECT_GT(index, last) << "timeline " << i;
                EXPECT_LE(index, duration);
                last = index;
            }
        }
        const Value* list = ve::json::member(content, "AnimationList");
        for (int i = 0; i < ve::json::size(list); ++i) {
            const Value* range = ve::json::itemAt(list, i);
            // A named animation must span at least one frame step, and it may end exactly on the
            // last frame of the timeline.
            EXPECT_LT(ve::json::getInt(range, "StartIndex"), ve::json::getInt(range, "EndIndex"));
            EXPECT_LE(ve::json::getInt(range, "EndIndex"), duration);
        }
    }
}

TEST_F(LayoutContentTest, EveryParticleNodeNamesADescriptionWithItsPicture) {
    // A set, so a description shared by several nodes or layouts is loaded once.
    std::set<std::string> files;
    for (const auto& [path, nodes] : expectations()) {
        // A layout that does not parse simply adds no nodes here; the test of the looked-up nodes
        // is the one that reports it.
        Layout2 l = readLayout(path);
        for (const auto& [name, node] : l.nodes)
            if (node.kind == Kind::Particle)
                files.insert(ve::json::getString(ve::json::member(node.object, "FileData"), "Path"));
    }
    // Keeps the loop below from passing on an empty or nearly empty collection.
    ASSERT_GT(files.size(), 20u);
    for (const auto& file : files) {
        ve::ParticleSystem* system = ve::ParticleSystem::create(file);
        ASSERT_TRUE(system) << file;
        EXPECT_TRUE(system->getTexture()) << file << " has no picture";
    }
}

TEST_F(LayoutContentTest, SurveyLayoutsUseTheOlderSchema) {
    struct Survey {
        std::string path;
        std::vector<std::string> nodes;
        // Whether the layout's pictures are expected to come from a sprite sheet instead of
        // separate files.
        bool sheet;
    };
    std::vector<std::string> age = {"textAge", "btnOK", "btnCancel"};
    for (int d = 0; d <= 9; ++d) age.push_back(fmt("num%i", d));
    const Survey surveys[] = {{"playerSurvey/gender/gender.json", {"btnGirl", "btnBoy"}, false},
                              {"playerSurvey/age_pink/age_pink.json", age, true},
                              {"playerSurvey/age_green/age_green.json", age, false}};
    for (const auto& s : surveys) {
        SCOPED_TRACE(s.path);
        auto doc = ve::json::parseFile(s.path);
        ASSERT_TRUE(doc);
        const Value* tree = ve::json::member(doc.get(), "widgetTree");
        ASSERT_TRUE(tree);
        const Value* textures = ve::json::member(doc.get(), "textures");
        const Value* pngs = ve::json::member(doc.get(), "texturesPng");
        // The two arrays are parallel, a frame list and its image at the same index, so a sheet
        // needs both non-empty and of equal length.
        bool sheet = ve::json::size(textures) > 0 && ve::json::size(textures) == ve::json::size(pngs);
        EXPECT_EQ(sheet, s.sheet);
        // Keeps the trailing slash: playerSurvey/gender/gender.json gives playerSurvey/gender/.
        std::string folder = s.path.substr(0, s.path.rfind('/') + 1);
        // The frames must be in the cache before the walk below, which looks pictures up there by
        // name.
        if (sheet) {
            ASSERT_TRUE(ve::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
                folder + ve::json::asString(ve::json::itemAt(textures, 0)),
                folder + ve::json::asString(ve::json::itemAt(pngs, 0))));
        }
        std::map<std::string, std::string> classes;
        // An explicit stack replaces recursion. Visiting order does not matter, since the walk
        // just fills a map and checks pictures.
        std::vector<const Value*> stack = {tree};
        while (!stack.empty()) {
            const Value* w = stack.back();
            stack.pop_back();
            const Value* options = ve::json::member(w, "options");
            classes[ve::json::getString(options, "name")] = ve::json::getString(w, "classname");
            for (const char* key : {"fileNameData", "normalData", "pressedData", "disabledData"}) {
                std::string picture = ve::json::getString(ve::json::member(options, key), "path");
                if (picture.empty()) continue;
                // With a sheet the path is a frame name; without one it is a path in the pack and
                // is used without the folder in front.
                if (sheet)
                    EXPECT_TRUE(ve::SpriteFrameCache::getInstance()->getSpriteFrameByName(picture))
                        << picture;
                else
                    EXPECT_TRUE(has(picture)) << picture;
            }
            const Value* children = ve::json::member(w, "children");
            for (int i = 0; i < ve::json::size(children); ++i) stack.push_back(ve::json::itemAt(children, i));
        }
        for (const auto& n : s.nodes) {
            // Asserted first because the operator[] below would insert an empty class for a
            // missing name.
            ASSERT_TRUE(classes.count(n)) << "missing " << n;
            // rfind with position 0 is a prefix test: textAge must be a Label, while btnOK and
            // num0 must be Buttons.
            EXPECT_EQ(classes[n], n.rfind("text", 0) == 0 ? "Label" : "Button") << n;
        }
    }
}

} // namespace
} // namespace vt
