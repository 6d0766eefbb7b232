// Builds a skeleton file, its atlas text and its atlas page picture together: bones and slots are
// declared, every attachment comes with the picture painted for it, and write() packs the
// pictures onto one page and emits the three files side by side.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Json.h"

namespace content {

// An axis-aligned box in skeleton units, y up: where an attachment's picture lies.
struct Box {
    double cx = 0, cy = 0, w = 0, h = 0;
};

// Paints into a picture whose pixels cover `box` at `density` pixels per unit. The drawing
// function works in world units with y pointing down (pass -y for a world height).
using Painter = std::function<void(Canvas&)>;
std::unique_ptr<Canvas> paintBox(const Box& box, double density, const Painter& paint);
// Pixel size paintBox gives for a box.
int boxPixels(double units, double density);

class SkeletonBuilder {
public:
    explicit SkeletonBuilder(std::string name);

    // World position of a bone in the setup pose (bones are neither turned nor scaled there).
    void bone(const std::string& name, const std::string& parent, double x, double y);
    void slot(const std::string& name, const std::string& bone, const std::string& attachment,
              const std::string& blend = "");
    // A region attachment of `slot` in `skin`, covering the world box with the picture, which
    // lands on the page under `region` (shared when several attachments name the same region).
    void region(const std::string& skin, const std::string& slot, const std::string& attachment,
                const std::string& region, const Box& world, std::unique_ptr<Canvas> picture);
    void event(const std::string& name, const std::string& defaultString);
    // Animations are written as given (see docs/formats/skeleton.md).
    J& animations() { return m_animations; }

    int regionWidth(const std::string& region) const;
    int regionHeight(const std::string& region) const;

    // Writes folder/base.json, folder/base.atlas and folder/base.png.
    void write(const std::string& folder, const std::string& base, double width, double height);

private:
    struct BoneInfo {
        std::string parent;
        double x, y;
    };
    std::string m_name;
    std::vector<std::string> m_boneOrder;
    std::map<std::string, BoneInfo> m_bones;
    std::map<std::string, std::string> m_slotBone;
    J m_bonesJson = J::array();
    J m_slots = J::array();
    std::vector<std::string> m_skinOrder;
    std::map<std::string, J> m_skins;
    J m_events = J::object();
    J m_animations = J::object();
    std::vector<std::string> m_regionOrder;
    std::map<std::string, std::unique_ptr<Canvas>> m_pictures;
};

// Key helpers for animations.
J rotateKey(double time, double angle, bool smooth = true);
J translateKey(double time, double x, double y, bool smooth = true);
J scaleKey(double time, double x, double y, bool smooth = true);
J eventKey(double time, const std::string& name, const std::string& value);

} // namespace content
