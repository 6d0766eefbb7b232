// HostQuestion: a dialog the host shows for a scene (up to three buttons), whose answer
// reaches the scene once and never after the scene has let it go. The host's answer slot is
// shared by every request: an answer handler left in it would take the next answer to
// anything else, even after its scene has gone. So the handler empties the slot when its
// answer comes, and forget() (the scene leaving) empties it while the question still owns it.
#pragma once

#include <functional>
#include <memory>

class HostQuestion {
public:
    // The host's answer text: the number of the chosen button ("1" for the first).
    using Answer = std::function<void(const char* data)>;

    HostQuestion() = default;
    ~HostQuestion() { forget(); }
    HostQuestion(const HostQuestion&) = delete;
    HostQuestion& operator=(const HostQuestion&) = delete;

    // Null button texts leave their slots out. A question asked while one is open replaces it.
    void ask(const char* title, const char* text, const char* first, const char* second, int tag,
             Answer answer);
    bool isOpen() const { return static_cast<bool>(m_open); }
    void forget();

private:
    // Alive while the question waits; its handler holds it weakly.
    std::shared_ptr<Answer> m_open;
};
