// Version-2 layout writing.
#include "LayoutBuilder.h"

namespace content {

// Wraps a path in the object form that every file reference in a layout uses; the preview's path()
// reads the "Path" member back.
J fileData(const std::string& path) {
    J f = J::object();
    f.set("Type", "Normal");
    f.set("Path", path);
    f.set("Plist", "");
    return f;
}

J colourValue(int r, int g, int b) {
    J c = J::object();
    c.set("R", r);
    c.set("G", g);
    c.set("B", b);
    return c;
}

// Sets the keys shared by all node types, with defaults that the more specific builders then
// replace through set. The tag is taken before the counter moves on, so the first node gets 1001
// and the next 1002. Copying the returned value copies its tag too, so a second node needs its own
// call.
J LayoutBuilder::node(const char* ctype, const std::string& name, double x, double y) {
    J n = J::object();
    n.set("ctype", ctype);
    n.set("Name", name);
    n.set("ActionTag", m_nextTag++);
    n.set("Position", xy(x, y));
    n.set("Scale", xy(1, 1, "ScaleX", "ScaleY"));
    n.set("AnchorPoint", xy(0.5, 0.5, "ScaleX", "ScaleY"));
    n.set("CColor", colourValue(255, 255, 255));
    n.set("Alpha", 255);
    return n;
}

J LayoutBuilder::sprite(const std::string& name, const std::string& picture, double x, double y,
                        double scale) {
    J n = node("SpriteObjectData", name, x, y);
    // Replaces the 1, 1 scale from node() without moving the key.
    n.set("Scale", xy(scale, scale, "ScaleX", "ScaleY"));
    n.set("FileData", fileData(picture));
    J blend = J::object();
    blend.set("Src", 1);
    blend.set("Dst", 771);
    n.set("BlendFunc", std::move(blend));
    return n;
}

J LayoutBuilder::panel(const std::string& name, double x, double y, double w, double h) {
    J n = node("PanelObjectData", name, x, y);
    // With the anchor at 0, 0 instead of the centre, x and y give the panel's bottom left corner,
    // which is also the point its children are measured from.
    n.set("AnchorPoint", xy(0, 0, "ScaleX", "ScaleY"));
    n.set("Size", xy(w, h));
    n.set("ClipAble", false);
    n.set("ComboBoxIndex", 0);
    return n;
}

J LayoutBuilder::label(const std::string& name, const std::string& text, double x, double y, int size,
                       J colour, double w, double h) {
    J n = node("TextObjectData", name, x, y);
    n.set("LabelText", text);
    n.set("FontSize", size);
    n.set("FontResource", fileData("fonts/DejaVuSans.ttf"));
    n.set("HorizontalAlignmentType", "HT_Center");
    n.set("VerticalAlignmentType", "VT_Center");
    // Both sides must be positive for a fixed text box; with the default zeros, or only one side
    // given, neither IsCustomSize nor Size is written.
    if (w > 0 && h > 0) {
        n.set("IsCustomSize", true);
        n.set("Size", xy(w, h));
    }
    // Takes the place of the white that node() put in.
    n.set("CColor", std::move(colour));
    n.set("OutlineEnabled", true);
    n.set("OutlineColor", colourValue(255, 255, 255));
    n.set("OutlineSize", 2);
    return n;
}

// The file reference goes under "JsonFile" here, not under "FileData" as for sprites and
// particles.
J LayoutBuilder::skeleton(const std::string& name, const std::string& jsonFile, double x, double y,
                          double scale, const std::string& animation, bool autoPlay) {
    J n = node("KZSpineObjectData", name, x, y);
    n.set("Scale", xy(scale, scale, "ScaleX", "ScaleY"));
    n.set("JsonFile", fileData(jsonFile));
    n.set("Skin", "");
    n.set("Animation", animation);
    n.set("Loop", true);
    n.set("AutoPlay", autoPlay);
    return n;
}

J LayoutBuilder::particle(const std::string& name, const std::string& file, double x, double y) {
    J n = node("ParticleObjectData", name, x, y);
    n.set("FileData", fileData(file));
    J blend = J::object();
    blend.set("Src", 1);
    blend.set("Dst", 771);
    n.set("BlendFunc", std::move(blend));
    return n;
}

// Gives the tag to pass to timeline(). The result is 0 for an object without one, which cannot be
// mistaken for a real node because tags count up from 1001.
int LayoutBuilder::tagOf(const J& node) const {
    const J* tag = node.get("ActionTag");
    return tag ? static_cast<int>(tag->intValue()) : 0;
}

// Appends without looking for an earlier entry, so two calls with the same tag and property leave
// two timelines; put all frames of one property in a single call.
void LayoutBuilder::timeline(int actionTag, const std::string& property, J frames) {
    J t = J::object();
    t.set("ActionTag", actionTag);
    t.set("Property", property);
    t.set("Frames", std::move(frames));
    m_timelines.push(std::move(t));
}

void LayoutBuilder::animation(const std::string& name, int start, int end) {
    J a = J::object();
    a.set("Name", name);
    a.set("StartIndex", start);
    a.set("EndIndex", end);
    m_animations.push(std::move(a));
}

// Call this after the timeline() and animation() calls, since it writes what they have gathered so
// far. The gathered lists are not cleared, so a second call on the same builder writes them again.
std::string LayoutBuilder::file(const std::string& name, J children, int duration, double speed) const {
    J root = J::object();
    root.set("ctype", "GameNodeObjectData");
    root.set("Name", name);
    root.set("Size", xy(kDesignWidth, kDesignHeight));
    root.set("Children", std::move(children));
    J content = J::object();
    // With the default duration of 0 both animation keys are left out, even if timelines were
    // added.
    if (duration > 0) {
        J animation = J::object();
        animation.set("Duration", duration);
        animation.set("Speed", speed);
        // Copied, not moved, because the method is const and the builder keeps its lists.
        animation.set("Timelines", m_timelines);
        content.set("Animation", std::move(animation));
        content.set("AnimationList", m_animations);
    }
    content.set("ObjectData", std::move(root));
    J outer = J::object();
    // The root ends up under Content, Content, ObjectData, the same path that writeLayoutPreview
    // follows.
    outer.set("Content", std::move(content));
    J top = J::object();
    top.set("ID", name);
    top.set("Version", "2.0");
    top.set("Name", name);
    top.set("Type", "Layer");
    top.set("Content", std::move(outer));
    return top.dump(true);
}

namespace {
J frame(int index, int easing) {
    J f = J::object();
    f.set("FrameIndex", index);
    f.set("Tween", true);
    // Easing values from -1 up are written out, and anything lower leaves EasingData off. The
    // helpers default to -2, so a plain call gives a tweened frame without it.
    if (easing >= -1) {
        J e = J::object();
        e.set("Type", easing);
        f.set("EasingData", std::move(e));
    }
    return f;
}
} // namespace

// Has the same keys as a position frame; only the property name given to timeline() tells the two
// apart.
J scaleFrame(int index, double x, double y, int easing) {
    J f = frame(index, easing);
    f.set("X", x);
    f.set("Y", y);
    return f;
}

J positionFrame(int index, double x, double y, int easing) {
    J f = frame(index, easing);
    f.set("X", x);
    f.set("Y", y);
    return f;
}

J alphaFrame(int index, int value, int easing) {
    J f = frame(index, easing);
    f.set("Value", value);
    return f;
}

J visibleFrame(int index, bool value) {
    J f = frame(index, -2);
    // Replaces the true set by frame(), since a yes or no value has nothing in between to tween
    // through.
    f.set("Tween", false);
    f.set("Value", value);
    return f;
}

} // namespace content
