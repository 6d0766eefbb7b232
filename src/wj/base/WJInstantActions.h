// Instant actions that switch a framework property when a sequence reaches them, so game
// code can write "wait, move, then re-enable" as one sequence. None can be copied or
// reversed (clone and reverse give null): make them fresh for every sequence.
#pragma once

#include "engine/actions/Action.h"

namespace ve {
class Node;
}

// Shows the node given at creation (not the node running the action). Not retained.
class WJActionShow : public ve::ActionInstant {
public:
    static WJActionShow* create(ve::Node* node);
    WJActionShow* clone() const override { return nullptr; }
    WJActionShow* reverse() const override { return nullptr; }

protected:
    void perform() override;
    ve::Node* m_node = nullptr;
};

// Hides the node given at creation. Not retained.
class WJActionHide : public ve::ActionInstant {
public:
    static WJActionHide* create(ve::Node* node);
    WJActionHide* clone() const override { return nullptr; }
    WJActionHide* reverse() const override { return nullptr; }

protected:
    void perform() override;
    ve::Node* m_node = nullptr;
};

// Sets the running node's local z-order.
class WJActionSetZOrder : public ve::ActionInstant {
public:
    static WJActionSetZOrder* create(int z);
    WJActionSetZOrder* clone() const override { return nullptr; }
    WJActionSetZOrder* reverse() const override { return nullptr; }

protected:
    void perform() override;
    int m_z = 0;
};

// setEnabled on the running node's framework part (nothing on plain nodes).
class WJActionSetEnabled : public ve::ActionInstant {
public:
    static WJActionSetEnabled* create(bool enabled, bool recursive);
    WJActionSetEnabled* clone() const override { return nullptr; }
    WJActionSetEnabled* reverse() const override { return nullptr; }

protected:
    void perform() override;
    bool m_enabled = true;
    bool m_recursive = false;
};

// setUserTag on the running node's framework part (nothing on plain nodes).
class WJActionSetUserTag : public ve::ActionInstant {
public:
    static WJActionSetUserTag* create(float tag);
    WJActionSetUserTag* clone() const override { return nullptr; }
    WJActionSetUserTag* reverse() const override { return nullptr; }

protected:
    void perform() override;
    float m_tag = 0;
};

// Stops the sound effect with that id.
class WJActionStopEffect : public ve::ActionInstant {
public:
    static WJActionStopEffect* create(unsigned int id);
    WJActionStopEffect* clone() const override { return nullptr; }
    WJActionStopEffect* reverse() const override { return nullptr; }

protected:
    void perform() override;
    unsigned int m_id = 0;
};
