// WJJsonAnimation: one named animation of a version-1 layout. Each animated node has one
// action (a sequence of key-frame moves, rotations, scalings and fades, repeated forever for
// a looping animation) tagged with the node entry's action tag; playing runs every action on
// its node, stopping stops the actions with those tags.
#pragma once

#include <cstddef>
#include <vector>

namespace ve {
class Action;
class Node;
} // namespace ve

class WJJsonAnimation {
public:
    WJJsonAnimation() = default;
    ~WJJsonAnimation();
    WJJsonAnimation(const WJJsonAnimation&) = delete;
    WJJsonAnimation& operator=(const WJJsonAnimation&) = delete;

    // Retains both until the animation is destroyed.
    void addNodeAction(ve::Node* node, ve::Action* action);

    // stopAll: each node first stops all its actions; otherwise only the one with this tag.
    void playAnimation(bool stopAll);
    void stopAnimation();
    bool isAnimationPlaying() const;

    int getNodeCount() const { return static_cast<int>(m_nodes.size()); }
    ve::Node* getNodeAt(int index) const { return m_nodes[static_cast<size_t>(index)]; }
    ve::Action* getActionAt(int index) const { return m_actions[static_cast<size_t>(index)]; }

    float getDuration() const { return m_duration; }
    void setDuration(float seconds) { m_duration = seconds; }
    bool isLoop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }

private:
    std::vector<ve::Node*> m_nodes;     // retained
    std::vector<ve::Action*> m_actions; // retained, parallel to m_nodes
    float m_duration = 0;
    bool m_loop = false;
};
