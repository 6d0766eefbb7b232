// Skeleton file reader. Each part of the file has a reading function that returns false with
// m_error naming the place ("slots[3] \"eyeL\": ...") as soon as something is wrong, so a bad
// file never yields half a skeleton.
#include "engine/skeleton/SkeletonJsonReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>

#include "engine/skeleton/SkeletonPageLoader.h"

namespace ve {

namespace {

using Value = rapidjson::Value;

// Turns skeleton JSON into a SkeletonData. readFile() fetches the text, and readText() parses it
// and hands the document to a Reader, which fills bones, slots, events, skins and animations in
// that order, turning names of bones and slots into indices as it goes. Positions and sizes of
// bones and attachments are multiplied by the reader's scale on the way, and attachments are made
// by the loader. A failure leaves a message in the shared m_error and travels up as false, and
// readText() then drops the partly filled data.
const size_t kMaxMeshVertices = 65535;

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Holds what one read needs: the loader, the scale and a reference to the caller's error string.
// It owns neither loader nor string, so both must outlive it; the data being filled is passed from
// function to function.
class Reader {
public:
    Reader(AttachmentLoader* loader, float scale, std::string& error)
        : m_loader(loader), m_scale(scale), m_error(error) {}

    bool read(const Value& root, SkeletonData& data);

private:
    // Returns false so that a caller can record the message and stop in one statement, return
    // fail(...). With an empty where the message stands alone, without the colon.
    bool fail(const std::string& where, const std::string& what) {
        m_error = where.empty() ? what : where + ": " + what;
        return false;
    }

    // Typed member access; a missing member keeps the default, a wrong type is an error.
    bool number(const Value& object, const char* key, float& out, const std::string& where) {
        auto found = object.FindMember(key);
        if (found == object.MemberEnd()) return true;
        if (!found->value.IsNumber()) return fail(where, std::string("\"") + key + "\" is not a number");
        double value = found->value.GetDouble();
        // The bound sits a little below the largest float, about 3.4e38, so narrowing to float
        // cannot overflow; 1e39 is a finite double and is refused here.
        if (!std::isfinite(value) || std::fabs(value) > 3.0e38)
            return fail(where, std::string("\"") + key + "\" is not finite");
        out = static_cast<float>(value);
        return true;
    }
    bool integer(const Value& object, const char* key, int& out, const std::string& where) {
        auto found = object.FindMember(key);
        if (found == object.MemberEnd()) return true;
        // RapidJSON reads 3.0 as a double, so it fails this test, as does a whole number too large
        // for an int.
        if (!found->value.IsInt()) return fail(where, std::string("\"") + key + "\" is not an integer");
        out = found->value.GetInt();
        return true;
    }
    bool boolean(const Value& object, const char* key, bool& out, const std::string& where) {
        auto found = object.FindMember(key);
        if (found == object.MemberEnd()) return true;
        if (!found->value.IsBool()) return fail(where, std::string("\"") + key + "\" is not true or false");
        out = found->value.GetBool();
        return true;
    }
    bool string(const Value& object, const char* key, std::string& out, const std::string& where) {
        auto found = object.FindMember(key);
        if (found == object.MemberEnd()) return true;
        if (!found->value.IsString()) return fail(where, std::string("\"") + key + "\" is not a string");
        // The explicit length keeps text after an embedded zero character, which a plain C string
        // copy would cut off.
        out.assign(found->value.GetString(), found->value.GetStringLength());
        return true;
    }
    // string() leaves out alone when the member is missing, so clearing it first lets one empty
    // test catch both a missing member and an empty text.
    bool requiredName(const Value& object, const char* key, std::string& out, const std::string& where) {
        out.clear();
        if (!string(object, key, out, where)) return false;
        if (out.empty()) return fail(where, std::string("\"") + key + "\" missing");
        return true;
    }
    bool color(const Value& object, const char* key, float* rgba, const std::string& where);
    bool curve(const Value& key, Curve& out, const std::string& where);

    bool readBones(const Value& root, SkeletonData& data);
    bool readSlots(const Value& root, SkeletonData& data);
    bool readEvents(const Value& root, SkeletonData& data);
    bool readSkins(const Value& root, SkeletonData& data);
    bool readAttachment(const Value& object, const std::string& key, int slot, Skin& skin,
                        const SkeletonData& data, const std::string& where);
    bool readMesh(const Value& object, MeshAttachment& mesh, const SkeletonData& data,
                  const std::string& where);
    bool readAnimations(const Value& root, SkeletonData& data);
    bool readAnimation(const Value& object, const std::string& name, SkeletonData& data);
    bool readKeys(const Value& list, AnimationTimeline& timeline, const SkeletonData& data, const std::string& where);
    bool readKey(const Value& key, AnimationTimeline& timeline, const SkeletonData& data, const std::string& where);

    AttachmentLoader* m_loader;
    float m_scale;
    std::string& m_error;
};

// Value of one hexadecimal digit in either case, or -1 for another character: 'b' gives 11 and 'F'
// gives 15.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads six or eight hex digits as channels from 0 to 1. The caller must put its defaults into
// rgba first, since a missing member leaves them untouched. A bad digit can leave earlier channels
// overwritten, but the load fails then anyway.
bool Reader::color(const Value& object, const char* key, float* rgba, const std::string& where) {
    std::string text;
    if (!string(object, key, text, where)) return false;
    // text is empty both for a missing member and for "", so the second look-up tells them apart:
    // missing keeps the defaults, "" goes on to fail the length test.
    if (text.empty() && object.FindMember(key) == object.MemberEnd()) return true;
    if (text.size() != 6 && text.size() != 8)
        return fail(where, std::string("\"") + key + "\" is not RRGGBBAA");
    // Six digits carry no alpha, so it starts opaque and a fourth pair, if present, replaces it.
    rgba[3] = 1;
    for (size_t i = 0; i < text.size(); i += 2) {
        int high = hexDigit(text[i]), low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0) return fail(where, std::string("\"") + key + "\" is not RRGGBBAA");
        // Two digits make one channel: "80" is 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
        rgba[i / 2] = (high * 16 + low) / 255.0f;
    }
    return true;
}

// Leaves out as it is for a missing curve or "linear", so it relies on being handed a fresh Curve,
// whose kind is Linear. Four numbers are taken as x1, y1, x2, y2.
bool Reader::curve(const Value& key, Curve& out, const std::string& where) {
    auto found = key.FindMember("curve");
    if (found == key.MemberEnd()) return true;
    const Value& value = found->value;
    if (value.IsString()) {
        std::string name = value.GetString();
        if (name == "linear") return true;
        if (name == "stepped") {
            out.kind = CurveKind::Stepped;
            return true;
        }
        return fail(where, "unknown curve " + quoted(name));
    }
    if (!value.IsArray() || value.Size() != 4)
        return fail(where, "\"curve\" is not \"linear\", \"stepped\" or four numbers");
    float points[4];
    for (rapidjson::SizeType i = 0; i < 4; ++i) {
        if (!value[i].IsNumber() || !std::isfinite(value[i].GetDouble()))
            return fail(where, "\"curve\" is not four numbers");
        points[i] = value[i].GetFloat();
    }
    // Just the x values are limited, because Curve::apply() needs x to rise steadily to find its
    // t. y may leave 0..1, so [0.3, -0.5, 0.7, 1.5] is accepted and can overshoot the key values.
    if (points[0] < 0 || points[0] > 1 || points[2] < 0 || points[2] > 1)
        return fail(where, "curve x outside 0..1");
    out = Curve{CurveKind::Bezier, points[0], points[1], points[2], points[3]};
    return true;
}

bool Reader::read(const Value& root, SkeletonData& data) {
    if (!root.IsObject()) return fail("", "the file is not a JSON object");
    // The "skeleton" block is optional; without it name, width and height keep their defaults.
    auto info = root.FindMember("skeleton");
    if (info != root.MemberEnd()) {
        if (!info->value.IsObject()) return fail("skeleton", "not an object");
        if (!string(info->value, "name", data.name, "skeleton") ||
            !number(info->value, "width", data.width, "skeleton") ||
            !number(info->value, "height", data.height, "skeleton"))
            return false;
    }
    // Slots name bones, skins name slots and bones, and animations name bones, slots and events,
    // so a section must be filled before another looks names up in it. && stops at the first
    // failure, so its message is not replaced by a later one.
    return readBones(root, data) && readSlots(root, data) && readEvents(root, data) &&
           readSkins(root, data) && readAnimations(root, data);
}

// Reads the bones in file order, root first and parents before children. Skeleton's constructor
// relies on this when it takes a parent from the bones already built, and computeWorld() when it
// walks the list once.
bool Reader::readBones(const Value& root, SkeletonData& data) {
    auto bones = root.FindMember("bones");
    if (bones == root.MemberEnd() || !bones->value.IsArray() || bones->value.Empty())
        return fail("bones", "missing or not a list of bones");
    for (rapidjson::SizeType i = 0; i < bones->value.Size(); ++i) {
        const Value& item = bones->value[i];
        std::string where = "bones[" + std::to_string(i) + "]";
        if (!item.IsObject()) return fail(where, "not an object");
        BoneData bone;
        // Equals the position the bone gets in data.bones, because each earlier item was either
        // pushed or ended the read. Look-ups by index depend on it.
        bone.index = static_cast<int>(i);
        if (!requiredName(item, "name", bone.name, where)) return false;
        where += " " + quoted(bone.name);
        if (data.findBoneIndex(bone.name) >= 0) return fail(where, "duplicate bone name");
        std::string parent;
        if (!string(item, "parent", parent, where)) return false;
        if (i == 0 && bone.name != "root") return fail(where, "the first bone must be named \"root\"");
        if (i == 0 && !parent.empty()) return fail(where, "the root bone has no parent");
        if (i > 0 && parent.empty()) return fail(where, "\"parent\" missing");
        if (!parent.empty()) {
            // The search covers just the bones already pushed, so a parent written further down,
            // or a bone naming itself, counts as not found. This also rules out cycles.
            bone.parent = data.findBoneIndex(parent);
            if (bone.parent < 0) return fail(where, "parent " + quoted(parent) + " not found");
        }
        if (!number(item, "length", bone.length, where) || !number(item, "x", bone.x, where) ||
            !number(item, "y", bone.y, where) || !number(item, "rotation", bone.rotation, where) ||
            !number(item, "scaleX", bone.scaleX, where) || !number(item, "scaleY", bone.scaleY, where) ||
            !boolean(item, "inheritRotation", bone.inheritRotation, where) ||
            !boolean(item, "inheritScale", bone.inheritScale, where))
            return false;
        // Lengths and positions follow the scale; rotation and scale factors do not. At a scale of
        // 0.5 an x of 40 becomes 20, while a rotation of 40 stays 40.
        bone.length *= m_scale;
        bone.x *= m_scale;
        bone.y *= m_scale;
        data.bones.push_back(bone);
    }
    return true;
}

// A skeleton without slots is accepted. The setup attachment name is stored without a look-up,
// since the skins are read later.
bool Reader::readSlots(const Value& root, SkeletonData& data) {
    auto slots = root.FindMember("slots");
    if (slots == root.MemberEnd()) return true;
    if (!slots->value.IsArray()) return fail("slots", "not a list");
    for (rapidjson::SizeType i = 0; i < slots->value.Size(); ++i) {
        const Value& item = slots->value[i];
        std::string where = "slots[" + std::to_string(i) + "]";
        if (!item.IsObject()) return fail(where, "not an object");
        SlotData slot;
        slot.index = static_cast<int>(i);
        if (!requiredName(item, "name", slot.name, where)) return false;
        where += " " + quoted(slot.name);
        if (data.findSlotIndex(slot.name) >= 0) return fail(where, "duplicate slot name");
        std::string bone, blend;
        if (!requiredName(item, "bone", bone, where)) return false;
        // Skeleton's constructor uses this index directly to pick the slot's bone, so an unknown
        // name has to stop here.
        slot.bone = data.findBoneIndex(bone);
        if (slot.bone < 0) return fail(where, "bone " + quoted(bone) + " not found");
        float rgba[4] = {1, 1, 1, 1};
        if (!color(item, "color", rgba, where) || !string(item, "attachment", slot.attachmentName, where) ||
            !string(item, "blend", blend, where))
            return false;
        slot.color = SkeletonColor{rgba[0], rgba[1], rgba[2], rgba[3]};
        // A missing blend and an empty one both mean normal. The names are case-sensitive, so
        // "Screen" is refused.
        if (blend.empty() || blend == "normal")
            slot.blend = SlotBlend::Normal;
        else if (blend == "additive")
            slot.blend = SlotBlend::Additive;
        else if (blend == "multiply")
            slot.blend = SlotBlend::Multiply;
        else if (blend == "screen")
            slot.blend = SlotBlend::Screen;
        else
            return fail(where, "unknown blend " + quoted(blend));
        data.slots.push_back(slot);
    }
    return true;
}

// Events are an object keyed by name, and their values become the defaults that readKey() copies
// into a key. Each EventDef is allocated singly, so a pointer from findEvent() stays valid as the
// vector grows.
bool Reader::readEvents(const Value& root, SkeletonData& data) {
    auto events = root.FindMember("events");
    if (events == root.MemberEnd()) return true;
    if (!events->value.IsObject()) return fail("events", "not an object");
    for (auto it = events->value.MemberBegin(); it != events->value.MemberEnd(); ++it) {
        auto event = std::make_unique<EventDef>();
        event->name.assign(it->name.GetString(), it->name.GetStringLength());
        std::string where = "events " + quoted(event->name);
        if (event->name.empty()) return fail("events", "empty event name");
        // RapidJSON keeps repeated members of an object, so a name written twice reaches this test
        // on its second turn.
        if (data.findEvent(event->name)) return fail(where, "duplicate event name");
        if (!it->value.IsObject()) return fail(where, "not an object");
        if (!integer(it->value, "int", event->intValue, where) ||
            !number(it->value, "float", event->floatValue, where) ||
            !string(it->value, "string", event->stringValue, where))
            return false;
        data.events.push_back(std::move(event));
    }
    return true;
}

// Walks skin, then slot, then attachment, and passes the slot on as an index. A skin joins data
// once its attachments have all been read; until then the local pointer owns it and frees it on
// failure.
bool Reader::readSkins(const Value& root, SkeletonData& data) {
    auto skins = root.FindMember("skins");
    if (skins == root.MemberEnd()) return true;
    if (!skins->value.IsObject()) return fail("skins", "not an object");
    for (auto it = skins->value.MemberBegin(); it != skins->value.MemberEnd(); ++it) {
        std::string name(it->name.GetString(), it->name.GetStringLength());
        std::string where = "skins " + quoted(name);
        if (name.empty()) return fail("skins", "empty skin name");
        if (data.findSkin(name)) return fail(where, "duplicate skin name");
        if (!it->value.IsObject()) return fail(where, "not an object");
        auto skin = std::make_unique<Skin>(name);
        for (auto slotIt = it->value.MemberBegin(); slotIt != it->value.MemberEnd(); ++slotIt) {
            std::string slotName(slotIt->name.GetString(), slotIt->name.GetStringLength());
            std::string slotWhere = where + " slot " + quoted(slotName);
            int slot = data.findSlotIndex(slotName);
            if (slot < 0) return fail(slotWhere, "slot not found");
            if (!slotIt->value.IsObject()) return fail(slotWhere, "not an object");
            for (auto attIt = slotIt->value.MemberBegin(); attIt != slotIt->value.MemberEnd(); ++attIt) {
                std::string key(attIt->name.GetString(), attIt->name.GetStringLength());
                if (key.empty()) return fail(slotWhere, "empty attachment name");
                if (!readAttachment(attIt->value, key, slot, *skin, data,
                                    slotWhere + ": attachment " + quoted(key)))
                    return false;
            }
        }
        data.skins.push_back(std::move(skin));
        // A borrowed pointer to a skin that data.skins owns; the skin itself does not move when
        // the vector grows. Skeleton falls back on it when the current skin lacks a name, and it
        // stays null if the file has no "default" skin.
        if (name == "default") data.defaultSkin = data.skins.back().get();
    }
    return true;
}

// Has the loader make the attachment, fills in its placement or mesh and its colour, then hands it
// to the skin. The skin files it under key, while the loader receives name and path, which may
// differ from it.
bool Reader::readAttachment(const Value& object, const std::string& key, int slot, Skin& skin,
                            const SkeletonData& data, const std::string& where) {
    if (!object.IsObject()) return fail(where, "not an object");
    std::string type = "region", name = key, path;
    if (!string(object, "type", type, where) || !string(object, "name", name, where) ||
        !string(object, "path", path, where))
        return false;
    // The order matters, as path falls back on the final name: key "eye" with name "eyeBlue" and
    // no path gives the path "eyeBlue", and with neither given all three are "eye".
    if (name.empty()) name = key;
    if (path.empty()) path = name;
    float rgba[4] = {1, 1, 1, 1};
    if (!color(object, "color", rgba, where)) return false;
    std::string loadError;
    std::unique_ptr<Attachment> attachment;
    if (type == "region") {
        auto region = m_loader->makeRegionAttachment(name, path, loadError);
        if (!region) return fail(where, loadError);
        // number() accepts a missing member and would leave the size at its default of 0, so
        // presence is tested separately.
        bool hasWidth = object.HasMember("width"), hasHeight = object.HasMember("height");
        if (!hasWidth || !hasHeight) return fail(where, "\"width\" and \"height\" are required");
        if (!number(object, "x", region->x, where) || !number(object, "y", region->y, where) ||
            !number(object, "scaleX", region->scaleX, where) ||
            !number(object, "scaleY", region->scaleY, where) ||
            !number(object, "rotation", region->rotation, where) ||
            !number(object, "width", region->width, where) ||
            !number(object, "height", region->height, where))
            return false;
        region->x *= m_scale;
        region->y *= m_scale;
        region->width *= m_scale;
        region->height *= m_scale;
        attachment = std::move(region);
    } else if (type == "mesh" || type == "weightedmesh") {
        // The kind is fixed at construction, and readMesh() asks isWeighted() to decide how it
        // reads "vertices".
        AttachmentKind kind = type == "mesh" ? AttachmentKind::Mesh : AttachmentKind::WeightedMesh;
        auto mesh = m_loader->makeMeshAttachment(kind, name, path, loadError);
        if (!mesh) return fail(where, loadError);
        if (!readMesh(object, *mesh, data, where)) return false;
        attachment = std::move(mesh);
    } else {
        return fail(where, "unknown type " + quoted(type));
    }
    attachment->r = rgba[0];
    attachment->g = rgba[1];
    attachment->b = rgba[2];
    attachment->a = rgba[3];
    // Called once geometry and colour are in place, and before the move below, which leaves
    // attachment null.
    m_loader->prepareForDrawing(*attachment);
    skin.addAttachment(slot, key, std::move(attachment));
    return true;
}

// Unlike the Reader's helpers, this treats a missing member as a failure and records no message,
// leaving the wording to the caller. An empty list succeeds. On failure out may hold the first
// part of the list.
bool readFloats(const Value& object, const char* key, std::vector<float>& out) {
    auto found = object.FindMember(key);
    if (found == object.MemberEnd() || !found->value.IsArray()) return false;
    out.clear();
    out.reserve(found->value.Size());
    for (const Value& item : found->value.GetArray()) {
        if (!item.IsNumber() || !std::isfinite(item.GetDouble())) return false;
        out.push_back(item.GetFloat());
    }
    return true;
}

// The uv pairs set the vertex count, and triangles and vertices are checked against it.
// getVertexCount() looks at regionUVs alone, so worldVertices() depends on the plain vertex list
// having the matching length.
bool Reader::readMesh(const Value& object, MeshAttachment& mesh, const SkeletonData& data,
                      const std::string& where) {
    if (!readFloats(object, "uvs", mesh.regionUVs) || mesh.regionUVs.size() % 2 != 0)
        return fail(where, "\"uvs\" must be a list of u, v pairs");
    size_t count = mesh.regionUVs.size() / 2;
    // With at most 65535 vertices the highest index is 65534, which fits the unsigned short used
    // for triangles.
    if (count > kMaxMeshVertices) return fail(where, "too many vertices");
    // Reading indices as floats loses nothing here, since a float holds whole numbers exactly up
    // to 2^24, far above the vertex limit.
    std::vector<float> indices;
    if (!readFloats(object, "triangles", indices) || indices.size() % 3 != 0)
        return fail(where, "\"triangles\" must be a list of index triples");
    for (float index : indices) {
        // With 4 vertices, 0 to 3 pass while -1, 4 and 1.5 fail. The test must precede the cast,
        // because converting a float outside the target type's range is undefined.
        if (index < 0 || index >= count || index != std::floor(index))
            return fail(where, "triangle index out of range");
        mesh.triangles.push_back(static_cast<unsigned short>(index));
    }
    if (!integer(object, "hull", mesh.hull, where) || !number(object, "width", mesh.width, where) ||
        !number(object, "height", mesh.height, where))
        return false;
    mesh.width *= m_scale;
    mesh.height *= m_scale;
    if (!mesh.isWeighted()) {
        // Both lists hold two numbers per vertex, so comparing lengths is enough: 4 vertices mean
        // 8 numbers in each.
        if (!readFloats(object, "vertices", mesh.vertices) || mesh.vertices.size() != mesh.regionUVs.size())
            return fail(where, "\"vertices\" must hold an x, y pair per uv pair");
        for (float& value : mesh.vertices) value *= m_scale;
        return true;
    }
    auto vertices = object.FindMember("vertices");
    if (vertices == object.MemberEnd() || !vertices->value.IsArray() || vertices->value.Size() != count)
        return fail(where, "\"vertices\" must hold a list of influences per uv pair");
    // Flattens the nested lists: vertices with 2, 1 and 3 influences give influenceCounts {2, 1,
    // 3} and six influences in a row. worldVertices() walks both in this order, so they must be
    // filled together.
    for (rapidjson::SizeType i = 0; i < vertices->value.Size(); ++i) {
        const Value& vertex = vertices->value[i];
        std::string vertexWhere = where + " vertex " + std::to_string(i);
        if (!vertex.IsArray() || vertex.Empty()) return fail(vertexWhere, "not a list of influences");
        for (const Value& item : vertex.GetArray()) {
            if (!item.IsArray() || item.Size() != 4 || !item[0].IsString() || !item[1].IsNumber() ||
                !item[2].IsNumber() || !item[3].IsNumber())
                return fail(vertexWhere, "an influence is [bone name, x, y, weight]");
            BoneInfluence influence;
            // The index also fits Skeleton's bones, which are built in the order of data.bones, so
            // posing can use it without another look-up.
            influence.bone = data.findBoneIndex(item[0].GetString());
            if (influence.bone < 0)
                return fail(vertexWhere, "bone " + quoted(item[0].GetString()) + " not found");
            influence.x = item[1].GetFloat() * m_scale;
            influence.y = item[2].GetFloat() * m_scale;
            influence.weight = item[3].GetFloat();
            // Tested after the conversion to float and the scaling, since a number that is finite
            // in the file can overflow on the way.
            if (!std::isfinite(influence.x) || !std::isfinite(influence.y) ||
                !std::isfinite(influence.weight))
                return fail(vertexWhere, "influence values are not finite");
            mesh.influences.push_back(influence);
        }
        mesh.influenceCounts.push_back(static_cast<int>(vertex.Size()));
    }
    return true;
}

// readAnimation() stores an animation once it is complete, so the duplicate test looks through the
// finished ones.
bool Reader::readAnimations(const Value& root, SkeletonData& data) {
    auto animations = root.FindMember("animations");
    if (animations == root.MemberEnd()) return true;
    if (!animations->value.IsObject()) return fail("animations", "not an object");
    for (auto it = animations->value.MemberBegin(); it != animations->value.MemberEnd(); ++it) {
        std::string name(it->name.GetString(), it->name.GetStringLength());
        if (name.empty()) return fail("animations", "empty animation name");
        if (data.findAnimation(name)) return fail("animations " + quoted(name), "duplicate animation name");
        if (!readAnimation(it->value, name, data)) return false;
    }
    return true;
}

// Adds a timeline for each list of `lists` present in `object`, in the order written.
struct ListKind {
    const char* key;
    TimelineKind kind;
};

// Collects one timeline per key list: bone lists, then slot lists, each in file order, then draw
// order and events. They stay in a local vector until all are read and then move into the
// Animation, so a failure adds nothing to data.
bool Reader::readAnimation(const Value& object, const std::string& name, SkeletonData& data) {
    std::string where = "animations " + quoted(name);
    if (!object.IsObject()) return fail(where, "not an object");
    std::vector<AnimationTimeline> timelines;
    // Shared by bones and slots. The group maps a target name to its key lists, kinds says which
    // lists are known, and the flag picks the table in which the target is looked up. A missing
    // group counts as success.
    auto readGroup = [&](const char* group, const std::vector<ListKind>& kinds, bool bones) {
        auto found = object.FindMember(group);
        if (found == object.MemberEnd()) return true;
        if (!found->value.IsObject()) return fail(where + " " + group, "not an object");
        for (auto it = found->value.MemberBegin(); it != found->value.MemberEnd(); ++it) {
            std::string target(it->name.GetString(), it->name.GetStringLength());
            std::string targetWhere = where + " " + group + " " + quoted(target);
            int index = bones ? data.findBoneIndex(target) : data.findSlotIndex(target);
            if (index < 0) return fail(targetWhere, bones ? "bone not found" : "slot not found");
            if (!it->value.IsObject()) return fail(targetWhere, "not an object");
            for (auto list = it->value.MemberBegin(); list != it->value.MemberEnd(); ++list) {
                std::string listName(list->name.GetString(), list->name.GetStringLength());
                auto kind = std::find_if(kinds.begin(), kinds.end(),
                                         [&](const ListKind& k) { return listName == k.key; });
                // A list with an unknown name is skipped, whereas an unknown bone or slot fails
                // the read.
                if (kind == kinds.end()) continue;
                AnimationTimeline timeline;
                timeline.kind = kind->kind;
                timeline.target = index;
                if (!readKeys(list->value, timeline, data, targetWhere + " " + listName)) return false;
                timelines.push_back(std::move(timeline));
            }
        }
        return true;
    };
    if (!readGroup("bones",
                   {{"rotate", TimelineKind::Rotate},
                    {"translate", TimelineKind::Translate},
                    {"scale", TimelineKind::Scale}},
                   true))
        return false;
    if (!readGroup("slots", {{"attachment", TimelineKind::Attachment}, {"color", TimelineKind::Color}},
                   false))
        return false;
    // These two concern the whole skeleton, so their lists sit directly in the animation and no
    // target is set.
    for (ListKind single :
         {ListKind{"drawOrder", TimelineKind::DrawOrder}, ListKind{"events", TimelineKind::Event}}) {
        auto found = object.FindMember(single.key);
        if (found == object.MemberEnd()) continue;
        AnimationTimeline timeline;
        timeline.kind = single.kind;
        if (!readKeys(found->value, timeline, data, where + " " + single.key)) return false;
        timelines.push_back(std::move(timeline));
    }
    data.animations.push_back(std::make_unique<Animation>(name, std::move(timelines)));
    return true;
}

// Keys are appended in file order. An empty list is accepted and leaves a timeline without keys.
bool Reader::readKeys(const Value& list, AnimationTimeline& timeline, const SkeletonData& data,
                      const std::string& where) {
    if (!list.IsArray()) return fail(where, "not a list of keys");
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        std::string keyWhere = where + "[" + std::to_string(i) + "]";
        if (!list[i].IsObject()) return fail(keyWhere, "not an object");
        if (!readKey(list[i], timeline, data, keyWhere)) return false;
    }
    return true;
}

// Appends one key to the timeline's parallel arrays. times and curves gain one entry per key, and
// the kind decides what else grows: strideOf() floats in values, or one name, draw order or event.
// Position i must describe key i throughout, so a new kind has to keep the arrays in step.
bool Reader::readKey(const Value& key, AnimationTimeline& timeline, const SkeletonData& data,
                     const std::string& where) {
    float time = 0;
    if (!number(key, "time", time, where)) return false;
    if (time < 0) return fail(where, "negative time");
    // Equal times pass; a step back fails. A missing time means 0, so a key without one is refused
    // after a key at 0.5.
    if (!timeline.times.empty() && time < timeline.times.back()) return fail(where, "keys out of time order");
    Curve keyCurve;
    float values[4] = {0, 0, 0, 0};
    switch (timeline.kind) {
    case TimelineKind::Rotate:
        if (!number(key, "angle", values[0], where)) return false;
        break;
    case TimelineKind::Translate:
        if (!number(key, "x", values[0], where) || !number(key, "y", values[1], where)) return false;
        values[0] *= m_scale;
        values[1] *= m_scale;
        break;
    case TimelineKind::Scale:
        // 1 is the neutral factor, so a key with just an x of 2 leaves y at 1. m_scale is not
        // applied, because these are factors and not lengths.
        values[0] = values[1] = 1;
        if (!number(key, "x", values[0], where) || !number(key, "y", values[1], where)) return false;
        break;
    case TimelineKind::Color:
        // color() leaves values alone when the member is missing, which makes such a key opaque
        // white.
        values[0] = values[1] = values[2] = values[3] = 1;
        if (!color(key, "color", values, where)) return false;
        break;
    case TimelineKind::Attachment: {
        std::string name;
        auto found = key.FindMember("name");
        // Null has to be caught before string(), which would refuse it as a wrong type. Missing,
        // null and "" all store an empty name, the same form SlotData uses for no attachment.
        if (found != key.MemberEnd() && !found->value.IsNull() && !string(key, "name", name, where))
            return false;
        timeline.attachmentNames.push_back(name);
        break;
    }
    case TimelineKind::DrawOrder: {
        std::vector<int> order;
        auto found = key.FindMember("order");
        // Without "order" an empty list is stored, so drawOrders still gains an entry for this
        // key.
        if (found != key.MemberEnd()) {
            if (!found->value.IsArray() || found->value.Size() != data.slots.size())
                return fail(where, "\"order\" must name every slot once");
            std::vector<bool> seen(data.slots.size(), false);
            for (const Value& item : found->value.GetArray()) {
                int slot = item.IsString() ? data.findSlotIndex(item.GetString()) : -1;
                // The right length with no unknown and no repeated name means every slot appears
                // once. With slots a, b, c the list c, a, b stores {2, 0, 1}, while a, a, b fails
                // at its second item. An item that is not a string takes the same way out through
                // -1.
                if (slot < 0 || seen[slot]) return fail(where, "\"order\" must name every slot once");
                seen[slot] = true;
                order.push_back(slot);
            }
        }
        timeline.drawOrders.push_back(std::move(order));
        break;
    }
    case TimelineKind::Event: {
        std::string name;
        if (!requiredName(key, "name", name, where)) return false;
        const EventDef* def = data.findEvent(name);
        if (!def) return fail(where, "event " + quoted(name) + " not found");
        // Starts from the event's defaults, and the helpers below leave fields alone whose members
        // are missing. With a default int of 5, a key holding "int": 7 gets 7 and keeps the
        // default float and string.
        SkeletonEvent event{def, time, def->intValue, def->floatValue, def->stringValue};
        if (!integer(key, "int", event.intValue, where) || !number(key, "float", event.floatValue, where) ||
            !string(key, "string", event.stringValue, where))
            return false;
        timeline.events.push_back(std::move(event));
        break;
    }
    }
    // Kinds with a stride of 0 put nothing into values, so a "curve" in their keys is not looked
    // at. The stride must not exceed 4, the size of the local array.
    if (AnimationTimeline::strideOf(timeline.kind) > 0) {
        if (!curve(key, keyCurve, where)) return false;
        timeline.values.insert(timeline.values.end(), values, values + AnimationTimeline::strideOf(timeline.kind));
    }
    // Pushed for kinds that read no curve as well, which keeps curves as long as times.
    timeline.curves.push_back(keyCurve);
    timeline.times.push_back(time);
    return true;
}

} // namespace

// Returns a complete skeleton, or null with m_error set. Clearing the error first keeps a message
// from an earlier call from outliving a successful one.
std::unique_ptr<SkeletonData> SkeletonJsonReader::readText(const std::string& json) {
    m_error.clear();
    // readAttachment() calls the loader without a null test, so the check is made once here, even
    // if the file turns out to have no attachments.
    if (!m_loader) {
        m_error = "no attachment loader";
        return nullptr;
    }
    rapidjson::Document document;
    // The iterative flag makes RapidJSON parse without recursion, so deeply nested text does not
    // use up the call stack.
    document.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (document.HasParseError()) {
        m_error = "JSON parse error at offset " + std::to_string(document.GetErrorOffset()) + ": " +
                  rapidjson::GetParseError_En(document.GetParseError());
        return nullptr;
    }
    auto data = std::make_unique<SkeletonData>();
    // The Reader writes its messages straight into m_error, so nothing has to be copied back. On
    // failure the unique_ptr frees all that was read so far.
    Reader reader(m_loader, m_scale, m_error);
    if (!reader.read(document, *data)) return nullptr;
    return data;
}

// Once loaded, the text takes the same path as a direct readText() call. If loading fails, the
// assignment replaces any older message, since readText() is not reached to clear it.
std::unique_ptr<SkeletonData> SkeletonJsonReader::readFile(const std::string& path) {
    std::string text;
    if (!SkeletonPageLoader::readText(path, text)) {
        m_error = "skeleton file \"" + path + "\" not found";
        return nullptr;
    }
    return readText(text);
}

} // namespace ve
