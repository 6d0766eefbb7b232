// The player survey on the content pack's layouts, played with taps: the digit entry and
// its two-digit limit, OK with nothing, "0" and "07", the gender answer, the stored flags
// that stop a second question, and closing without an answer.
#include <gtest/gtest.h>

#include "engine/io/KeyValueStore.h"
#include "engine/scene/Label.h"
#include "ui/KZModalDialog.h"
#include "ui/KZPlayerSurvey.h"
#include "ui/UITestStage.h"
#include "wj/layout/WJLayerJson1x.h"

namespace {

class KZPlayerSurveyTest : public uit::UIStageTest {
protected:
    // The survey's layouts lie in the content folder, so that folder has to be searched before a
    // survey is opened.
    KZPlayerSurveyTest() { ve::FileUtils::getInstance()->addSearchPath(VELMORA_CONTENT_DIR, false); }

    KZPlayerSurvey* open(int type) {
        KZPlayerSurvey* survey = KZPlayerSurvey::showDialog(type, [this] { ++answered; });
        EXPECT_NE(survey, nullptr);
        // The dialog must have finished its opening animation before a test taps its buttons.
        advance(1.0);
        return survey;
    }
    void press(KZPlayerSurvey* survey, const std::string& name) {
        ve::Node* node = survey->getLayout()->getSubNode(name);
        // A failed assertion leaves only this helper; the test itself goes on with its next line.
        ASSERT_NE(node, nullptr) << name;
        ve::Size size = node->getContentSize();
        // The middle is computed in the node's own coordinates and then converted, so the tap
        // lands right wherever the layout is placed or scaled.
        ve::Vec2 centre = node->convertToWorldSpace(ve::Vec2(size.width / 2, size.height / 2));
        tap(centre.x, centre.y);
        advance(0.1);
    }
    std::vector<std::string> surveyRequests() {
        std::vector<std::string> out;
        // This takes the host's requests, whereas messageShown only looks at them. A test that
        // needs both has to ask messageShown first.
        for (const ve::HostRequest& r : host->takeRequests())
            if (r.action == KZPlayerSurvey::kSurveyAction) out.push_back(r.argument);
        return out;
    }
    bool messageShown() {
        for (const ve::HostRequest& r : host->getRequests())
            if (r.argument == "Please enter your Age.") return true;
        return false;
    }
    // A key that was never written reads as 0, the same as "not answered".
    int stored(const char* key) { return ve::KeyValueStore::getInstance()->getIntegerForKey(key, 0); }
    bool surveyInScene() {
        // Only direct children of the scene are looked at, which is where a survey ends up when
        // shown.
        for (ve::Node* child : scene->getChildren())
            if (dynamic_cast<KZPlayerSurvey*>(child)) return true;
        return false;
    }

    int answered = 0;
};

TEST_F(KZPlayerSurveyTest, DigitsStopAtTwoAndCancelClearsThem) {
    KZPlayerSurvey* survey = open(kKZSurveyAgePink);
    ve::Node* cancel = survey->getLayout()->getSubNode("btnCancel");
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_FLOAT_EQ(survey->getLayout()->getSubLabel("textAge")->getSystemFontSize(), 40.0f);
    press(survey, "num1");
    EXPECT_TRUE(cancel->isVisible());
    press(survey, "num2");
    press(survey, "num3");
    EXPECT_EQ(survey->getAgeText(), "12") << "the 3 is ignored";
    press(survey, "btnCancel");
    EXPECT_EQ(survey->getAgeText(), "");
    EXPECT_FALSE(cancel->isVisible());
}

TEST_F(KZPlayerSurveyTest, OkNeedsAnAgeAboveZero) {
    KZPlayerSurvey* survey = open(kKZSurveyAgeGreen);
    press(survey, "btnOK");
    EXPECT_TRUE(messageShown()) << "nothing typed";
    EXPECT_TRUE(surveyRequests().empty());
    press(survey, "num0");
    press(survey, "btnOK");
    // The message from the empty entry was taken by surveyRequests above, so this one must come
    // from the second press of OK.
    EXPECT_TRUE(messageShown()) << "\"0\"";
    EXPECT_TRUE(surveyRequests().empty());
    EXPECT_EQ(stored(KZPlayerSurvey::kAgeKey), 0);
    EXPECT_EQ(answered, 0);
    EXPECT_TRUE(survey->getDialog()->isShown()) << "the dialog stays";
}

TEST_F(KZPlayerSurveyTest, SevenWithALeadingZeroIsSentAsTyped) {
    KZPlayerSurvey* survey = open(kKZSurveyAgePink);
    press(survey, "num0");
    press(survey, "num7");
    press(survey, "btnOK");
    // The age travels as the typed text, so the leading zero survives; a number would have become
    // "age,7".
    EXPECT_EQ(surveyRequests(), (std::vector<std::string>{"age,07"}));
    // The store keeps a flag that the question was answered, not the age: 1 here, although 07 was
    // typed.
    EXPECT_EQ(stored(KZPlayerSurvey::kAgeKey), 1);
    EXPECT_EQ(answered, 1);
    advance(1.5);
    EXPECT_FALSE(surveyInScene()) << "the survey goes with its dialog";

    KZPlayerSurvey::showAgeDialogGreen([this] { ++answered; });
    // There is no advance in between, so the count going from 1 to 2 shows that the callback runs
    // inside the call, without a dialog.
    EXPECT_EQ(answered, 2) << "asked before: the callback at once";
    EXPECT_FALSE(surveyInScene());
}

TEST_F(KZPlayerSurveyTest, AGenderAnswerIsRememberedAndNotAskedAgain) {
    KZPlayerSurvey* survey = open(kKZSurveyGender);
    press(survey, "btnBoy");
    EXPECT_EQ(surveyRequests(), (std::vector<std::string>{"gender,boy"}));
    EXPECT_EQ(stored(KZPlayerSurvey::kGenderKey), 1);
    EXPECT_EQ(answered, 1);
    advance(1.5);
    // Gender has a key of its own; its stored 1 is what skips the dialog here.
    KZPlayerSurvey::showGenderDialog([this] { ++answered; });
    EXPECT_EQ(answered, 2);
    EXPECT_FALSE(surveyInScene());
}

TEST_F(KZPlayerSurveyTest, ClosingWithoutAnAnswerCallsNothingAndStoresNothing) {
    open(kKZSurveyGender);
    // Two ways out are tried, the back key for one question and a tap beside the pad for the
    // other; neither may count as an answer or set a flag.
    back();
    advance(1.5);
    EXPECT_FALSE(surveyInScene());
    open(kKZSurveyAgePink);
    tap(20, 20); // outside the pad
    advance(1.5);
    EXPECT_FALSE(surveyInScene());
    EXPECT_EQ(answered, 0);
    EXPECT_TRUE(surveyRequests().empty());
    EXPECT_EQ(stored(KZPlayerSurvey::kGenderKey), 0);
    EXPECT_EQ(stored(KZPlayerSurvey::kAgeKey), 0);
    EXPECT_EQ(KZPlayerSurvey::showDialog(7, nullptr), nullptr) << "an unknown type";
}

} // namespace
