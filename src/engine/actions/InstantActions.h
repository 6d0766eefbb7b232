// Actions that happen at once (in their first step). Show and Hide reverse into each
// other and FlipX/FlipY into the opposite flip; Place, Call and RemoveSelf have no
// reverse (null).
#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Vec2.h"

namespace ve {

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;

protected:
    void perform() override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    ActionInstant* reverse() const override;

protected:
    void perform() override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    Place* clone() const override;
    ActionInstant* reverse() const override { return nullptr; }

protected:
    void perform() override;

private:
    Vec2 m_position;
};

// Calls a function, with or without the node the action runs on.
class Call : public ActionInstant {
public:
    static Call* create(std::function<void()> fn);
    static Call* create(std::function<void(Node*)> fn);
    Call* clone() const override;
    ActionInstant* reverse() const override { return nullptr; }

protected:
    void perform() override;

private:
    std::function<void()> m_fn;
    std::function<void(Node*)> m_fnWithNode;
};

// Removes the node from its parent, with clean-up (its actions stop).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    ActionInstant* reverse() const override { return nullptr; }

protected:
    void perform() override;

private:
    bool m_cleanup = true;
};

class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);
    FlipX* clone() const override;
    ActionInstant* reverse() const override;

protected:
    void perform() override;

private:
    bool m_flipped = false;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flipped);
    FlipY* clone() const override;
    ActionInstant* reverse() const override;

protected:
    void perform() override;

private:
    bool m_flipped = false;
};

} // namespace ve
