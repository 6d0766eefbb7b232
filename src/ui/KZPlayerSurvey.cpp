/*
 * Asks a question in a modal dialog, passes the answer to the host and stores a mark that it was
 * given. The show...Dialog calls check that mark first and go on to showDialog(), which builds the
 * survey, adds it to a parent and opens it. Clicks in the layout lead to onGenderClick() or
 * onAgeClick(); an accepted answer is reported, marked and finished by closeMe(). From then on
 * update() waits each frame for the dialog to leave, and removes the survey after it. A dialog
 * closed without an answer leaves no mark, so the question can come again.
 */
#include "ui/KZPlayerSurvey.h"

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "ui/KZModalDialog.h"
#include "wj/base/WJBase.h"
#include "wj/layout/WJLayerJson1x.h"
#include "wj/utils/WJUtils.h"

const char* const KZPlayerSurvey::kGenderKey = "playerSurveyGender";
const char* const KZPlayerSurvey::kAgeKey = "playerSurveyAge";

namespace {

// Null for an unknown type, which makes init() fail.
const char* layoutOf(int type) {
    switch (type) {
    case kKZSurveyGender:
        return "playerSurvey/gender/gender.json";
    case kKZSurveyAgePink:
        return "playerSurvey/age_pink/age_pink.json";
    case kKZSurveyAgeGreen:
        return "playerSurvey/age_green/age_green.json";
    default:
        return nullptr;
    }
}

const int kMaxAgeDigits = 2;

void askOnce(const char* key, int type, const KZPlayerSurvey::Callback& callback, ve::Node* parent,
             int zOrder) {
    // A key that was never written reads as 0, meaning not asked yet. The callback then runs
    // before this call returns, so callers must be ready for it at once.
    if (ve::KeyValueStore::getInstance()->getIntegerForKey(key, 0) != 0) {
        if (callback) callback();
        return;
    }
    KZPlayerSurvey::showDialog(type, callback, parent, zOrder);
}

// Stores only that an answer was given; the answer itself goes to the host alone.
void remember(const char* key) {
    ve::KeyValueStore* store = ve::KeyValueStore::getInstance();
    store->setIntegerForKey(key, 1);
    store->flush();
}

} // namespace

void KZPlayerSurvey::showGenderDialog(const Callback& callback, ve::Node* parent, int zOrder) {
    askOnce(kGenderKey, kKZSurveyGender, callback, parent, zOrder);
}

// Shares its key with the green version, so an answer to either one settles both.
void KZPlayerSurvey::showAgeDialogPink(const Callback& callback, ve::Node* parent, int zOrder) {
    askOnce(kAgeKey, kKZSurveyAgePink, callback, parent, zOrder);
}

void KZPlayerSurvey::showAgeDialogGreen(const Callback& callback, ve::Node* parent, int zOrder) {
    askOnce(kAgeKey, kKZSurveyAgeGreen, callback, parent, zOrder);
}

// Does not look at the stored marks, so a direct call asks again even after an answer.
KZPlayerSurvey* KZPlayerSurvey::showDialog(int type, const Callback& callback, ve::Node* parent, int zOrder) {
    KZPlayerSurvey* survey = create(type, callback);
    if (!survey) return nullptr;
    if (!parent) parent = ve::Director::getInstance()->getRunningScene();
    if (!parent) return nullptr;
    parent->addChild(survey, zOrder);
    // Shown only once it has a parent, because the dialog works out its mask from its place in the
    // world.
    survey->show();
    return survey;
}

KZPlayerSurvey* KZPlayerSurvey::create(int type, const Callback& callback) {
    auto* survey = new KZPlayerSurvey();
    return ve::created(survey, survey->init(type, callback));
}

KZPlayerSurvey::~KZPlayerSurvey() = default;

bool KZPlayerSurvey::init(int type, const Callback& callback) {
    m_callback = callback;
    m_type = type;
    if (!ve::Layer::init()) return false;
    const char* file = layoutOf(type);
    if (!file) {
        ve::log(ve::LogPriority::Warn, "WJUtils", "%s: %s %d", "KZPlayerSurvey", "unknown survey type", type);
        return false;
    }
    m_layout = WJLayerJson1x::create(file);
    if (!m_layout) return false;
    if (type == kKZSurveyGender)
        setUpGender();
    else
        setUpAge();
    // Placed before the dialog is created, because the dialog saves the content's position and
    // scale in its init(). The central anchor makes the content grow and shrink around its middle.
    m_layout->setIgnoreAnchorPointForPosition(false);
    m_layout->setAnchorPoint(ve::Vec2(0.5f, 0.5f));
    ve::Size window = ve::Director::getInstance()->getWinSize();
    m_layout->setPosition(window.width * 0.5f, window.height * 0.5f);
    // The true makes the dialog remove itself after closing, which is what update() waits for.
    KZModalDialog* dialog = KZModalDialog::create(m_layout, true);
    if (!dialog) return false;
    dialog->setClickOutsideClose(true);
    m_dialog = dialog;
    addChild(dialog);
    scheduleUpdate();
    return true;
}

void KZPlayerSurvey::setUpGender() {
    auto click = [this](ve::Node* node, WJTouchEvent*) { onGenderClick(node); };
    m_layout->setSubNodeOnClick("btnGirl", click);
    m_layout->setSubNodeOnClick("btnBoy", click);
}

void KZPlayerSurvey::setUpAge() {
    // There is nothing to clear yet; the first digit brings the button back.
    if (ve::Node* cancel = m_layout->getSubNode("btnCancel")) cancel->setVisible(false);
    auto click = [this](ve::Node* node, WJTouchEvent*) { onAgeClick(node); };
    m_layout->setSubNodeOnClick("btnCancel", click);
    m_layout->setSubNodeOnClick("btnOK", click);
    // The names num0 to num9 matter: onAgeClick() reads the digit from the last character.
    for (int digit = 0; digit <= 9; ++digit)
        m_layout->setSubNodeOnClick("num" + std::to_string(digit), click);
    if (ve::Label* label = m_layout->getSubLabel("textAge")) label->setSystemFontSize(40);
}

void KZPlayerSurvey::show() {
    if (m_dialog) m_dialog->show(kKZModalDialogAnimationEase);
}

// The callback runs at once, while the closing animation is still playing and the survey is still
// in its parent.
void KZPlayerSurvey::closeMe() {
    WJUtils::playEffect("close", false, 1.0f);
    if (m_dialog) m_dialog->close(-1);
    if (m_callback) m_callback();
}

std::string KZPlayerSurvey::getAgeText() const {
    ve::Label* label = m_layout ? m_layout->getSubLabel("textAge") : nullptr;
    return label ? label->getString() : "";
}

void KZPlayerSurvey::onGenderClick(ve::Node* node) {
    const std::string& name = node->getName();
    if (name != "btnGirl" && name != "btnBoy") return;
    WJUtils::callaction_void(kSurveyAction, name == "btnGirl" ? "gender,girl" : "gender,boy");
    remember(kGenderKey);
    closeMe();
}

// Keys 1 and 2 make "12", and a third digit is ignored. Cancel empties the text and hides itself
// but leaves the dialog open.
void KZPlayerSurvey::onAgeClick(ve::Node* node) {
    const std::string& name = node->getName();
    ve::Label* label = m_layout->getSubLabel("textAge");
    ve::Node* cancel = m_layout->getSubNode("btnCancel");
    std::string text = label ? label->getString() : "";
    if (name == "btnOK") {
        // Catches "0" and "00" as well as an empty text; the dialog stays open for another try.
        if (text.empty() || std::atoi(text.c_str()) <= 0) {
            WJUtils::showMessage("Please enter your Age.");
            return;
        }
        WJUtils::callaction_void(kSurveyAction, "age," + text);
        remember(kAgeKey);
        closeMe();
        return;
    }
    if (name == "btnCancel") {
        if (label) label->setString("");
        if (cancel) cancel->setVisible(false);
        return;
    }
    // A digit key, only while there is room for one more: the text holds digits only.
    if (name.size() != 4 || name.compare(0, 3, "num") != 0 || name[3] < '0' || name[3] > '9') return;
    if (!label || text.size() >= size_t(kMaxAgeDigits)) return;
    if (cancel) cancel->setVisible(true);
    label->setString(text + name[3]);
}

void KZPlayerSurvey::update(float) {
    // The dialog removes itself after closing; the survey goes with it.
    if (!m_dialog || m_dialog->getParent() == this) return;
    // Letting go of the dialog can free the layout inside it, so that plain pointer is cleared
    // too. Leaving the parent comes last, since it may destroy the survey itself.
    m_dialog.reset();
    m_layout = nullptr;
    unscheduleUpdate();
    removeFromParent();
}
