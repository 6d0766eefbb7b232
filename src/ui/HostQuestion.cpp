/*
 * Each question lives in m_open, which the host's handler watches only through a weak pointer, so
 * dropping m_open is what silences a late answer.
 */
#include "ui/HostQuestion.h"

#include "wj/utils/WJUtils.h"

namespace {

// The bridge's action of a dialog with up to three buttons.
constexpr int kMessage3ButtonAction = 27;

} // namespace

void HostQuestion::ask(const char* title, const char* text, const char* first, const char* second, int tag,
                       Answer answer) {
    m_open = std::make_shared<Answer>(std::move(answer));
    std::weak_ptr<Answer> waiting = m_open;
    WJUtils::showMessage3Button(title, text, first, second, nullptr, tag,
                                [this, waiting](int, const char* data) {
                                    std::shared_ptr<Answer> answer = waiting.lock();
                                    if (!answer) return;
                                    // Slot and m_open are emptied before the answer runs, so the
                                    // answer may ask the next question; the local pointer keeps
                                    // the function alive meanwhile.
                                    WJUtils::clearActionCallback();
                                    m_open.reset();
                                    if (*answer) (*answer)(data);
                                });
}

void HostQuestion::forget() {
    if (!m_open) return;
    m_open.reset();
    // A different type means another request has taken the slot since, and its handler must stay.
    if (WJUtils::getLastActionCallbackType() == kMessage3ButtonAction) WJUtils::clearActionCallback();
}
