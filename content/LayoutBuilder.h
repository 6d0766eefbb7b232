// Builds version-2 layout files: node objects with the keys the layout reader takes, unique
// action tags, and a timeline of key frames with named animations.
#pragma once

#include <string>
#include <vector>

#include "Json.h"

namespace content {

constexpr double kDesignWidth = 1363;
constexpr double kDesignHeight = 768;

J fileData(const std::string& path);
J colourValue(int r, int g, int b);

class LayoutBuilder {
public:
    // Each node gets the next action tag, so timelines can reach any node.
    J node(const char* ctype, const std::string& name, double x, double y);
    J sprite(const std::string& name, const std::string& picture, double x, double y, double scale = 1);
    J panel(const std::string& name, double x, double y, double w, double h);
    J label(const std::string& name, const std::string& text, double x, double y, int size, J colour,
            double w = 0, double h = 0);
    J skeleton(const std::string& name, const std::string& jsonFile, double x, double y, double scale,
               const std::string& animation, bool autoPlay = true);
    J particle(const std::string& name, const std::string& file, double x, double y);
    // Makes a node a click target (the scenes attach the action by name).
    static void clickable(J& node) { node.set("CallBackName", ""); }
    static void hidden(J& node) { node.set("VisibleForFrame", false); }
    static void add(J& parent, J child) { parent["Children"].push(std::move(child)); }

    int tagOf(const J& node) const;

    // Timelines; frames are {"FrameIndex": i, ...} objects.
    void timeline(int actionTag, const std::string& property, J frames);
    void animation(const std::string& name, int start, int end);

    // The whole file around the root's children.
    std::string file(const std::string& name, J children, int duration = 0, double speed = 1.0) const;

private:
    int m_nextTag = 1001;
    J m_timelines = J::array();
    J m_animations = J::array();
};

// Frame helpers for timelines.
J scaleFrame(int index, double x, double y, int easing = -2);
J positionFrame(int index, double x, double y, int easing = -2);
J alphaFrame(int index, int value, int easing = -2);
J visibleFrame(int index, bool value);

} // namespace content
