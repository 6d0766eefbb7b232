// Reading skeleton files: the fixture's bones, slots, skins, attachments, events and
// animations, the scale factor, and the error text of files that cannot be used.
#include <gtest/gtest.h>

#include "SkeletonTestSupport.h"
#include "engine/skeleton/MeshAttachment.h"

namespace {

// Follows one fixture through each section of the format, so the counts and values below have to
// change together with the fixture file. The loading error is printed if reading fails, since
// nothing after that point can be checked.
TEST(SkeletonJsonReaderTest, ReadsTheFixture) {
    vt::HeroSkeleton hero;
    ASSERT_TRUE(hero.data) << hero.error;
    const ve::SkeletonData& data = *hero.data;
    EXPECT_EQ(data.name, "hero");
    ASSERT_EQ(data.bones.size(), 4u);
    const ve::BoneData& arm = *data.findBone("arm");
    // Parents are kept as positions in the bone list, not as names or pointers, so the expected
    // value is looked up by name instead of being written as a number.
    EXPECT_EQ(arm.parent, data.findBoneIndex("body"));
    EXPECT_FLOAT_EQ(arm.x, 20);
    EXPECT_FLOAT_EQ(arm.rotation, 90);
    EXPECT_FLOAT_EQ(data.findBone("hand")->scaleX, 2);
    EXPECT_FLOAT_EQ(data.findBone("body")->length, 20);

    ASSERT_EQ(data.slots.size(), 4u);
    const ve::SlotData& face = *data.findSlot("face");
    EXPECT_EQ(face.index, 1);
    // Colours are written as two hex digits per channel and stored as fractions of 255: hex 80 is
    // 128, which becomes about 0.502.
    EXPECT_FLOAT_EQ(face.color.g, 128 / 255.0f);
    EXPECT_EQ(face.attachmentName, "face");
    EXPECT_EQ(data.findSlot("hair")->blend, ve::SlotBlend::Additive);
    EXPECT_EQ(data.findSlot("cape")->blend, ve::SlotBlend::Multiply);
    EXPECT_EQ(data.findSlot("back")->blend, ve::SlotBlend::Normal);

    ASSERT_TRUE(data.defaultSkin);
    EXPECT_EQ(data.skins.size(), 3u);
    // Attachments are found by slot index plus name and come back as the base type. The cast gives
    // null if the reader built another kind, which the assertion below catches.
    auto* faceRegion =
        dynamic_cast<ve::RegionAttachment*>(data.defaultSkin->findAttachment(face.index, "face"));
    ASSERT_TRUE(faceRegion);
    EXPECT_FLOAT_EQ(faceRegion->x, 2);
    EXPECT_FLOAT_EQ(faceRegion->a, 128 / 255.0f);
    // The reader must hand out attachments that are already tied to their atlas region, so that
    // nobody has to resolve them before drawing.
    EXPECT_TRUE(faceRegion->isPrepared());
    EXPECT_EQ(faceRegion->getRegion(), hero.atlas->findRegion("face"));
    // The name used to look up an attachment and the path used to find its picture are separate.
    // Here "faceClosed" is the key in the skin, while "face2" is the picture.
    EXPECT_EQ(data.defaultSkin->findAttachment(face.index, "faceClosed")->getPath(), "face2");
    // The same separation lets a skin change a picture: the attachment is still called "hair", but
    // under this skin it resolves to the region "hairA".
    EXPECT_EQ(data.findSkin("hair001")->findAttachment(data.findSlotIndex("hair"), "hair")->getRegion(),
              hero.atlas->findRegion("hairA"));

    auto* cape = dynamic_cast<ve::MeshAttachment*>(data.defaultSkin->findAttachment(3, "cape"));
    ASSERT_TRUE(cape);
    EXPECT_TRUE(cape->isWeighted());
    EXPECT_EQ(cape->getVertexCount(), 3);
    // Influences of the vertices lie one after another in a single list, and the counts say how
    // many belong to each vertex. With 1, 2, 1, vertex 0 owns entry 0, vertex 1 owns entries 1 and
    // 2, and vertex 2 owns entry 3. Entry 2 is therefore the second bone pulling on the middle
    // vertex, with half the weight.
    EXPECT_EQ(cape->influenceCounts, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(cape->influences[2].bone, data.findBoneIndex("arm"));
    EXPECT_FLOAT_EQ(cape->influences[2].weight, 0.5f);

    const ve::EventDef* step = data.findEvent("step");
    ASSERT_TRUE(step);
    // These are the definition's own values; a key in an animation may replace them, as the
    // "blink" checks further down show.
    EXPECT_EQ(step->intValue, 3);
    EXPECT_FLOAT_EQ(step->floatValue, 0.5f);
    EXPECT_EQ(data.findEvent("blink")->stringValue, "1");

    const ve::Animation* blink = data.findAnimation("blink");
    ASSERT_TRUE(blink);
    EXPECT_FLOAT_EQ(blink->getDuration(), 1);
    // Slots' lists first (attachment, colour in the order written), then the events.
    ASSERT_EQ(blink->getTimelines().size(), 3u);
    EXPECT_EQ(blink->getTimelines()[0].kind, ve::TimelineKind::Attachment);
    EXPECT_EQ(blink->getTimelines()[0].attachmentNames, (std::vector<std::string>{"faceClosed", "face", ""}));
    EXPECT_EQ(blink->getTimelines()[1].kind, ve::TimelineKind::Color);
    // Event keys share one timeline, which comes after the slot timelines. Each key holds complete
    // values, so playback need not go back to the definition to fill in what the key left out.
    const ve::AnimationTimeline& events = blink->getTimelines()[2];
    ASSERT_EQ(events.events.size(), 3u);
    EXPECT_EQ(events.events[0].stringValue, "1"); // the default
    EXPECT_EQ(events.events[1].stringValue, "2"); // overridden by the key
    EXPECT_EQ(events.events[2].intValue, 7);
    EXPECT_FLOAT_EQ(events.events[2].floatValue, 0.5f);
    EXPECT_FLOAT_EQ(data.findAnimation("curves")->getDuration(), 3);
    // Curves are stored per key, so index 2 describes the way from the third key to the next.
    EXPECT_EQ(data.findAnimation("curves")->getTimelines()[0].curves[2].kind, ve::CurveKind::Bezier);
}

// The factor is applied while reading, so bones, attachments and keys all arrive in the enlarged
// units. The doubled values below correspond to 10 for the bone's y and 32 for the picture's width
// in the file.
TEST(SkeletonJsonReaderTest, ScaleMultipliesLengths) {
    vt::HeroSkeleton hero(2);
    ASSERT_TRUE(hero.data) << hero.error;
    EXPECT_FLOAT_EQ(hero.data->findBone("body")->y, 20);
    EXPECT_FLOAT_EQ(hero.data->findBone("hand")->scaleX, 2); // scales are not lengths
    auto* back = dynamic_cast<ve::RegionAttachment*>(hero.data->defaultSkin->findAttachment(0, "back"));
    EXPECT_FLOAT_EQ(back->width, 64);
    // Keyed offsets are lengths as well. If they were left unscaled, the animation would move an
    // enlarged skeleton by the small distances.
    EXPECT_FLOAT_EQ(hero.data->findAnimation("walk")->getTimelines()[0].values[2], 20);
}

// Feeds the reader one broken file after another and checks that it returns nothing and says where
// the trouble is. The atlas is needed so that cases using the picture "face" get past the region
// lookup and reach the mistake they are about.
TEST(SkeletonJsonReaderTest, UnusableFilesGiveAnErrorAndNoData) {
    vt::HeroSkeleton hero;
    ASSERT_TRUE(hero.atlas);
    // Valid sections shared by the cases below. Each case adds its own mistake after them, so an
    // error about bones or slots cannot hide the one being tested. Slots "s" and "t" both hang on
    // bone "b".
    const std::string bones = R"("bones": [{"name": "root"}, {"name": "b", "parent": "root"}])";
    const std::string slots = R"("slots": [{"name": "s", "bone": "b"}, {"name": "t", "bone": "b"}])";
    struct Case {
        std::string json;
        // Searched for inside the message. Many fragments include the place as well as the reason,
        // with list positions counted from 0: bones[1] is the second bone.
        const char* fragment;
    };
    // Some cases depend on counts. Four uv numbers make two vertices, so triangle index 2 is one
    // past the last valid index, 1, and two vertex numbers are one pair short. Draw orders are
    // checked twice against the two slots: "s", "s" has the right length but repeats a slot, and
    // "s" alone is too short. Rotate keys at 1 and then 0.5 are reported at the second key,
    // rotate[1]. The curve 2, 0, 0.5, 1 fails on its first x, since a control point's x must lie
    // within 0 to 1.
    const Case cases[] = {
        {"", "JSON parse error at offset 0"},
        {"{\"bones\": [", "JSON parse error"},
        {"[1, 2]", "not a JSON object"},
        {"{}", "bones: missing"},
        {R"({"bones": [{"name": "hip"}]})", "bones[0] \"hip\": the first bone must be named \"root\""},
        {R"({"bones": [{"name": "root"}, {"name": "b"}]})", "bones[1] \"b\": \"parent\" missing"},
        {R"({"bones": [{"name": "root"}, {"name": "b", "parent": "neck"}]})", "parent \"neck\" not found"},
        {R"({"bones": [{"name": "root"}, {"name": "root", "parent": "root"}]})", "duplicate bone name"},
        {R"({"bones": [{"name": "root", "x": "left"}]})", "\"x\" is not a number"},
        {R"({"bones": [{"name": "root", "inheritScale": 1}]})", "\"inheritScale\" is not true or false"},
        {"{" + bones + R"(, "slots": [{"name": "s", "bone": "nope"}]})",
         "slots[0] \"s\": bone \"nope\" not found"},
        {"{" + bones + R"(, "slots": [{"name": "s", "bone": "b", "color": "fff"}]})", "not RRGGBBAA"},
        {"{" + bones + R"(, "slots": [{"name": "s", "bone": "b", "color": "ffffzzff"}]})", "not RRGGBBAA"},
        {"{" + bones + R"(, "slots": [{"name": "s", "bone": "b", "blend": "darken"}]})",
         "unknown blend \"darken\""},
        {"{" + bones + "," + slots + R"(, "skins": {"default": {"u": {}}}})",
         "skins \"default\" slot \"u\": slot not found"},
        {"{" + bones + "," + slots + R"(, "skins": {"default": {"s": {"a": {"width": 1, "height": 1}}}}})",
         "skins \"default\" slot \"s\": attachment \"a\": region \"a\" not in atlas"},
        {"{" + bones + "," + slots + R"(, "skins": {"default": {"s": {"a": {"path": "face"}}}}})",
         "\"width\" and \"height\" are required"},
        {"{" + bones + "," + slots +
             R"(, "skins": {"default": {"s": {"a": {"path": "face", "type": "box"}}}}})",
         "unknown type \"box\""},
        {"{" + bones + "," + slots +
             R"(, "skins": {"default": {"s": {"m": {"type": "mesh", "path": "face", "uvs": [0, 0, 1], "triangles": [], "vertices": []}}}}})",
         "\"uvs\" must be a list of u, v pairs"},
        {"{" + bones + "," + slots +
             R"(, "skins": {"default": {"s": {"m": {"type": "mesh", "path": "face", "uvs": [0, 0, 1, 1], "triangles": [0, 1, 2], "vertices": [0, 0, 1, 1]}}}}})",
         "triangle index out of range"},
        {"{" + bones + "," + slots +
             R"(, "skins": {"default": {"s": {"m": {"type": "mesh", "path": "face", "uvs": [0, 0, 1, 1], "triangles": [], "vertices": [0, 0]}}}}})",
         "\"vertices\" must hold an x, y pair per uv pair"},
        {"{" + bones + "," + slots +
             R"(, "skins": {"default": {"s": {"m": {"type": "weightedmesh", "path": "face", "uvs": [0, 0], "triangles": [], "vertices": [[["arm", 0, 0, 1]]]}}}}})",
         "bone \"arm\" not found"},
        {"{" + bones + "," + slots +
             R"(, "skins": {"default": {"s": {"m": {"type": "weightedmesh", "path": "face", "uvs": [0, 0], "triangles": [], "vertices": [[["b", 0, 0]]]}}}}})",
         "an influence is [bone name, x, y, weight]"},
        {"{" + bones + R"(, "animations": {"a": {"events": [{"time": 0, "name": "nope"}]}}})",
         "event \"nope\" not found"},
        {"{" + bones +
             R"(, "animations": {"a": {"bones": {"b": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})",
         "animations \"a\" bones \"b\" rotate[1]: keys out of time order"},
        {"{" + bones + R"(, "animations": {"a": {"bones": {"b": {"rotate": [{"time": -1}]}}}}})",
         "negative time"},
        {"{" + bones + R"(, "animations": {"a": {"bones": {"z": {"rotate": []}}}}})",
         "bones \"z\": bone not found"},
        {"{" + bones +
             R"(, "animations": {"a": {"bones": {"b": {"rotate": [{"time": 0, "curve": "bouncy"}]}}}}})",
         "unknown curve \"bouncy\""},
        {"{" + bones +
             R"(, "animations": {"a": {"bones": {"b": {"rotate": [{"time": 0, "curve": [2, 0, 0.5, 1]}]}}}}})",
         "curve x outside 0..1"},
        {"{" + bones + "," + slots +
             R"(, "animations": {"a": {"drawOrder": [{"time": 0, "order": ["s", "s"]}]}}})",
         "\"order\" must name every slot once"},
        {"{" + bones + "," + slots +
             R"(, "animations": {"a": {"drawOrder": [{"time": 0, "order": ["s"]}]}}})",
         "\"order\" must name every slot once"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A reader per case makes sure the error belongs to this text. The reader takes the loader
        // as a plain pointer, so the fixture that owns it has to stay alive for the whole loop.
        ve::SkeletonJsonReader reader(hero.loader.get());
        EXPECT_FALSE(reader.readText(c.json));
        EXPECT_NE(reader.getError().find(c.fragment), std::string::npos) << reader.getError();
    }

    ve::SkeletonJsonReader reader(hero.loader.get());
    // A file that cannot be opened is reported the same way as bad content: no data, and a message
    // from getError.
    EXPECT_FALSE(reader.readFile(vt::fixturePath("skeleton/absent.json")));
    EXPECT_NE(reader.getError().find("not found"), std::string::npos);
}

} // namespace
