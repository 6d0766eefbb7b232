/*
 * Reads property lists from a fixture, through the search paths and from files written on the
 * spot, and checks the Value tree that comes back. Reading and writing are tied together by a
 * round trip, where propertyListToXml must give the very text writePropertyList puts in the file.
 * Failures come back from readPropertyList as an empty dictionary, so those cases rely on the
 * captured log to tell one cause from another.
 */
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "support/TestSupport.h"

namespace {

using ve::Value;
using ve::ValueDict;
using ve::ValueList;

class PropertyListTest : public vt::EngineTest {};

TEST_F(PropertyListTest, ReadsEveryValueType) {
    ValueDict plist = ve::readPropertyList(vt::fixturePath("io/every_type.plist"));
    // Seven keys are in the table below; scale, big, points and metadata make 11, so a key added
    // or lost by the reader is noticed.
    ASSERT_EQ(plist.size(), 11u);
    struct Case {
        const char* key;
        Value::Type type;
        std::string text;
    };
    const Case cases[] = {
        {"name", Value::Type::String, "princess & prince"},
        {"count", Value::Type::Int, "42"},
        {"negative", Value::Type::Int, "-7"},
        {"shown", Value::Type::Bool, "true"},
        {"hidden", Value::Type::Bool, "false"},
        {"saved", Value::Type::String, "2024-05-01T10:00:00Z"},
        {"blob", Value::Type::String, "aGVsbG8="},
    };
    for (const auto& c : cases) {
        // Checked before plist[c.key], which would insert an empty value for a missing key and
        // blur the failure.
        ASSERT_EQ(plist.count(c.key), 1u) << c.key;
        EXPECT_EQ(plist[c.key].getType(), c.type) << c.key;
        EXPECT_EQ(plist[c.key].asString(), c.text) << c.key;
    }
    EXPECT_EQ(plist["scale"].getType(), Value::Type::Double);
    EXPECT_DOUBLE_EQ(plist["scale"].asDouble(), 0.85);
    // 5000000000 is above 4294967295, the largest unsigned 32-bit number, hence asDouble and not
    // asInt.
    EXPECT_DOUBLE_EQ(plist["big"].asDouble(), 5000000000.0) << "beyond 32 bits kept as a number";

    const ValueList& points = plist["points"].asValueList();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].asString(), "{10,20}|{5,15}|{15,25}");
    EXPECT_EQ(points[1].asInt(), 3);
    EXPECT_DOUBLE_EQ(points[2].asValueList().at(0).asDouble(), 1.5);
    const ValueDict& metadata = plist["metadata"].asValueDict();
    EXPECT_EQ(metadata.at("format").asInt(), 2);
    EXPECT_EQ(metadata.at("empty").getType(), Value::Type::Dict);
}

TEST_F(PropertyListTest, ReadsThroughTheSearchPaths) {
    // The file exists only below fr-fr/, so the bare name is found only by joining the root and
    // the search path. If it were not, at("count") would throw on the empty dictionary.
    temp.write("fr-fr/sheet.plist", vt::readFile(vt::fixturePath("io/every_type.plist")));
    ve::FileUtils::getInstance()->setResourceRoot(temp.path());
    ve::FileUtils::getInstance()->addSearchPath("fr-fr/", true);
    EXPECT_EQ(ve::readPropertyList("sheet.plist").at("count").asInt(), 42);
}

TEST_F(PropertyListTest, WrittenDictionariesReadBackTheSame) {
    ValueDict frame;
    frame["frame"] = "{{0,0},{32,16}}";
    frame["rotated"] = true;
    frame["offset"] = ValueList{Value(-3), Value(2.5)};
    ValueDict dict;
    dict["frames"] = ValueDict{{"a.png", Value(frame)}};
    dict["count"] = -12;
    dict["ratio"] = 0.125;
    // A null value keeps its key but comes back as empty text, as checked below.
    dict["nothing"] = Value();
    // These characters are XML markup, so they survive only if the writer escapes them and the
    // reader undoes it.
    dict["text"] = "<tag> & \"quotes\"";

    const std::string path = temp.file("written.plist");
    ASSERT_TRUE(ve::writePropertyList(dict, path));
    EXPECT_EQ(ve::propertyListToXml(dict), vt::readFile(path)) << "the same content gives the same text";
    ValueDict back = ve::readPropertyList(path);
    EXPECT_EQ(back.at("count").asInt(), -12);
    EXPECT_DOUBLE_EQ(back.at("ratio").asDouble(), 0.125);
    EXPECT_EQ(back.at("nothing").asString(), "");
    EXPECT_EQ(back.at("text").asString(), "<tag> & \"quotes\"");
    const ValueDict& backFrame = back.at("frames").asValueDict().at("a.png").asValueDict();
    EXPECT_EQ(backFrame.at("frame").asString(), "{{0,0},{32,16}}");
    EXPECT_TRUE(backFrame.at("rotated").asBool());
    EXPECT_EQ(backFrame.at("offset").asValueList().at(0).asInt(), -3);
    EXPECT_DOUBLE_EQ(backFrame.at("offset").asValueList().at(1).asDouble(), 2.5);
}

TEST_F(PropertyListTest, MissingMalformedAndNonDictionaryFilesGiveAnEmptyMap) {
    const std::string array = "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><integer>1</integer></array></plist>";
    // Overwrites the "n" of "princess" and keeps the length, leaving the zero inside a string
    // value of an otherwise whole file.
    std::string zeroByte = vt::readFile(vt::fixturePath("io/every_type.plist"));
    zeroByte[zeroByte.find("princess") + 3] = '\0';
    struct Case {
        const char* name;
        std::string path;
        const char* logged;
    };
    // temp.write gives back the path of the file it made, so each entry creates its own input
    // while the table is built; only "missing" names a file without writing it.
    const Case cases[] = {
        {"missing", temp.file("none.plist"), "no property list there"},
        {"not xml", temp.write("junk.plist", "this is not a property list at all"), "malformed property list"},
        {"cut off", temp.write("cut.plist", vt::readFile(vt::fixturePath("io/every_type.plist")).substr(0, 300)),
         "malformed property list"},
        {"array root", temp.write("array.plist", array), "is not a dictionary"},
        {"zero byte in a string", temp.write("zero.plist", zeroByte), "malformed property list (zero byte)"},
        {"binary", temp.write("binary.plist", std::string("bplist00\xd1\x01\x02", 11)), "binary property lists"},
    };
    for (const auto& c : cases) {
        // Several cases expect "malformed property list", so lines from an earlier one must not
        // count.
        logs.clear();
        EXPECT_TRUE(ve::readPropertyList(c.path).empty()) << c.name;
        EXPECT_TRUE(logs.contains(c.logged)) << c.name;
    }
    // The same array parses well here: it is readPropertyList that insists on a dictionary, while
    // parsePropertyList takes a list as the root.
    Value root;
    ASSERT_TRUE(ve::parsePropertyList(reinterpret_cast<const uint8_t*>(array.data()), array.size(), root));
    EXPECT_EQ(root.asValueList().at(0).asInt(), 1);
}

} // namespace
