// KZPlayerSurvey: asks the player once per installation for a gender (girl or boy) or an
// age (up to two digits on an on-screen keypad), reports the answer to the host as an
// analytics event (bridge action 43, "gender,girl", "age,7") and remembers that it was
// given ("playerSurveyGender", "playerSurveyAge") so the question is never asked again.
// A modal dialog over an older-schema layout; the layer removes itself once the dialog
// has gone, answered or not.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Retained.h"
#include "engine/host/HostActions.h"
#include "engine/scene/Layer.h"

class KZModalDialog;
class WJLayerJson1x;
class WJTouchEvent;

namespace ve {
class Node;
}

enum KZSurveyType {
    kKZSurveyGender = 0,
    kKZSurveyAgePink = 1,
    kKZSurveyAgeGreen = 2,
};

class KZPlayerSurvey : public ve::Layer {
public:
    using Callback = std::function<void()>;

    static constexpr int kSurveyAction = ve::HostAction::kAnalyticsEvent;
    static const char* const kGenderKey;
    static const char* const kAgeKey;

    // Calls the callback at once when the question was answered before; otherwise shows
    // the survey in the parent (the running scene for null) at the z-order.
    static void showGenderDialog(const Callback& callback, ve::Node* parent = nullptr, int zOrder = 0);
    static void showAgeDialogPink(const Callback& callback, ve::Node* parent = nullptr, int zOrder = 0);
    static void showAgeDialogGreen(const Callback& callback, ve::Node* parent = nullptr, int zOrder = 0);
    // The survey shown, or null when its layout cannot be loaded.
    static KZPlayerSurvey* showDialog(int type, const Callback& callback, ve::Node* parent = nullptr,
                                      int zOrder = 0);

    static KZPlayerSurvey* create(int type, const Callback& callback);
    ~KZPlayerSurvey() override;
    virtual bool init(int type, const Callback& callback);

    void show();
    // Plays "close", closes the dialog and calls the completion callback.
    void closeMe();

    int getSurveyType() const { return m_type; }
    WJLayerJson1x* getLayout() const { return m_layout; }
    KZModalDialog* getDialog() const { return m_dialog; }
    // The age typed so far.
    std::string getAgeText() const;

    void update(float dt) override;

protected:
    KZPlayerSurvey() = default;
    using ve::Layer::init;
    void setUpGender();
    void setUpAge();
    void onGenderClick(ve::Node* node);
    void onAgeClick(ve::Node* node);

    int m_type = kKZSurveyGender;
    Callback m_callback;
    WJLayerJson1x* m_layout = nullptr;    // in the dialog
    ve::Retained<KZModalDialog> m_dialog; // until it has gone from the survey
};
