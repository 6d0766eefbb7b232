// The bridge to the device host: every host service formats one argument string and sends a
// numbered action through the current host channel. Answers come back through
// onHostAnswer: memory pressure, host events, app stop, more-games and offer-wall events and
// full-screen host views are handled here; every other answer goes to the one callback slot,
// one scheduler tick later, on the engine's thread.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/events/EventDispatcher.h"
#include "engine/host/HostActions.h"
#include "engine/host/HostChannel.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/Director.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scheduler/Scheduler.h"
#include "wj/utils/WJUtils.h"
#include "wj/utils/WJUtilsTimer.h"

namespace {

using ve::HostAction;

const char* kTag = "WJUtils";

// Compared with the result, not the action, so an answer with this result goes no further,
// whatever its action.
const int kMemoryPressure = 15;

// An answer waiting for its delivery to the callback slot. Each keeps its own copy, so two
// answers arriving within one tick both reach the callback, in order.
struct PendingAnswer {
    int result;
    std::string data;
};

struct BridgeState {
    bool listening = false;
    int callbackAction = 0; // action of the last answer that reached the bridge
    std::vector<PendingAnswer> pending;
    // True from the moment a delivery is scheduled until it begins, so answers arriving in between
    // share that delivery.
    bool deliveryScheduled = false;
    int deliveryCount = 0;
    // Requests counted since the last one that passed; startup, resume and the play button share
    // it.
    int chartboostCounter = 0;
    bool playPressedInProcess = false;
    // Empty until the host has given a name.
    std::string platformStoreName;
};

BridgeState g_bridge;

// The buffer is owned here and comes from new[]. Nulling the pointer makes a repeated call
// harmless.
void freeCallbackData() {
    delete[] WJUtils::s_callbackData;
    WJUtils::s_callbackData = nullptr;
}

// Returns the static members and g_bridge to their starting values. `listening` becomes false
// again too, so the next listenToHost installs its handlers anew. Functions that can change this
// state before listenToHost has run arm the reset themselves, as setAdsDisabled does.
ve::ProcessResetOnce g_reset([] {
    WJUtils::s_started = false;
    WJUtils::s_actionCallback = nullptr;
    WJUtils::s_lastActionCallbackType = 0;
    WJUtils::s_callbackResult = 0;
    freeCallbackData();
    WJUtils::s_adsDisabled = false;
    WJUtils::s_adsLastPosY = 0;
    g_bridge = BridgeState();
});

// Building a std::string from a null pointer is undefined, so optional texts pass through here
// first.
std::string orEmpty(const char* text) {
    return text ? text : "";
}

const char* flagText(bool on) {
    return on ? "1" : "0";
}

// Empty parts keep their separator, so each field stays in its place: "a", "" and "b" joined with
// '|' give "a||b".
std::string join(std::initializer_list<std::string> parts, char separator) {
    std::string out;
    bool first = true;
    for (const std::string& part : parts) {
        if (!first) out += separator;
        out += part;
        first = false;
    }
    return out;
}

// The attribute lets the compiler check the arguments against the format, which it can't do for
// plain variadic functions.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats twice: the first pass only measures, the second writes into a string of that size, so no
// fixed buffer can cut the text short. An empty or failed result gives an empty string.
std::string formatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // Reading a va_list uses it up, so the measuring pass gets a copy and `args` is left for the
    // writing pass.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (length > 0) {
        // vsnprintf also writes a terminating zero: the text "1,2" needs 4 bytes, and the last
        // resize trims the string back to 3.
        out.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(&out[0], out.size(), format, args);
        out.resize(static_cast<size_t>(length));
    }
    va_end(args);
    return out;
}

// The services that need start() refuse to run without it: the app is not set up for the
// host, so it ends.
bool refuseBeforeStart(const char* routine) {
    // A true result means the app is already being ended, so the caller has to return without
    // contacting the host.
    if (WJUtils::s_started) return false;
    ve::log(ve::LogPriority::Debug, kTag, "%s: %s", routine, "please call ::start");
    ve::Director::getInstance()->end();
    return true;
}

void dispatchCustomEvent(const std::string& name, void* userData) {
    ve::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, userData);
}

// Only the pointer is captured, so `payload` has to outlive the 0.1 second delay; the callers pass
// string literals. The const_cast merely satisfies the void* parameter, and listeners must not
// write through it.
void dispatchLater(const char* name, const char* payload) {
    WJUtilsTimer::delayExecute(
        0.1f, [name, payload](float) { dispatchCustomEvent(name, const_cast<char*>(payload)); });
}

// The flag is cleared and the queue swapped out before any callback runs. An answer caused by a
// callback therefore goes into a fresh queue with its own delivery, and the vector being looped
// over does not change.
void deliverPendingAnswers(float) {
    g_bridge.deliveryScheduled = false;
    std::vector<PendingAnswer> answers;
    answers.swap(g_bridge.pending);
    for (const PendingAnswer& answer : answers) {
        // A copy: the callback may register the next one while it runs.
        WJUtils::ActionCallback callback = WJUtils::s_actionCallback;
        // The slot is read at delivery, not at arrival: an answer goes to whichever callback is
        // registered by now, and is dropped if an earlier callback in this loop cleared the slot.
        if (callback) callback(answer.result, answer.data.c_str());
    }
    // A newer answer that came in meanwhile still owns the buffer.
    if (g_bridge.pending.empty()) freeCallbackData();
}

// The running number gives each delivery its own key, so one scheduled from inside a callback does
// not share the key of the one still running.
void scheduleDelivery() {
    if (g_bridge.deliveryScheduled) return;
    g_bridge.deliveryScheduled = true;
    ++g_bridge.deliveryCount;
    std::string key = "_actionCallback" + std::to_string(g_bridge.deliveryCount);
    ve::Director::getInstance()->getScheduler()->schedule(deliverPendingAnswers, WJUtils::getTimer(), 0.0f, 0,
                                                          0.0f, false, key);
}

// Gives "x,y,width,height" in device pixels. With both scales at 2, a rect at 10,20 sized 100 by
// 50 becomes "20,40,200,100".
std::string deviceRect(const ve::Rect& rect) {
    return formatText("%d,%d,%d,%d", WJUtils::design2RuntimeX(rect.origin.x, WJAlignmentLeftBottom),
                      WJUtils::design2RuntimeY(rect.origin.y, WJAlignmentLeftBottom),
                      WJUtils::design2RuntimeW(rect.size.width), WJUtils::design2RuntimeH(rect.size.height));
}

// Positions below 0 are markers the host understands (centred, top, bottom...), not
// coordinates, so they pass unconverted.
int devicePosition(float value, int alignment, bool horizontal) {
    // Markers are cut to whole numbers towards zero, so -1 stays -1, but a value such as -0.5
    // would become 0.
    if (value < 0) return static_cast<int>(value);
    return horizontal ? WJUtils::design2RuntimeX(value, alignment)
                      : WJUtils::design2RuntimeY(value, alignment);
}

// `origin` is the viewport's offset in pixels. With origin 40, scale 2 and value 100, left-bottom
// gives 200, right-top 280 and every other alignment 240. The casts cut towards zero.
int convertByAlignment(float value, float origin, float scale, int alignment) {
    switch (alignment) {
    case WJAlignmentLeftBottom:
        return static_cast<int>(scale * value);
    case WJAlignmentRightTop:
        return static_cast<int>(2.0f * origin + scale * value);
    default:
        return static_cast<int>(origin + scale * value);
    }
}

} // namespace

bool WJUtils::s_started = false;
WJUtils::ActionCallback WJUtils::s_actionCallback;
int WJUtils::s_lastActionCallbackType = 0;
int WJUtils::s_callbackResult = 0;
char* WJUtils::s_callbackData = nullptr;
bool WJUtils::s_adsDisabled = false;
int WJUtils::s_adsLastPosY = 0;

// ------------------------------------------------------------------------------------------
// The protocol
// ------------------------------------------------------------------------------------------

void WJUtils::listenToHost() {
    g_reset.arm();
    // The functions that talk to the host all call this first, so the handlers are in place before
    // a request goes out, and repeated calls install nothing.
    if (g_bridge.listening) return;
    g_bridge.listening = true;
    // The text belongs to the channel's string and is only borrowed for this call; onHostAnswer
    // copies what it needs later.
    ve::HostChannel::setAnswerHandler(
        [](int result, const std::string& data, int action) { onHostAnswer(result, data.c_str(), action); });
    ve::HostChannel::setQuestionHandler([](int action) { return onHostQuestion(action); });
}

// A host without this entry makes the request a silent no-op, and a null argument is sent as an
// empty string.
void WJUtils::callaction_void(int action, const char* argument) {
    listenToHost();
    ve::HostChannel* host = ve::HostChannel::current();
    if (!host->hasEntry(ve::HostEntry::ActionVoid)) return;
    host->actionVoid(action, orEmpty(argument));
}

void WJUtils::callaction_void(int action, const std::string& argument) {
    callaction_void(action, argument.c_str());
}

// The callback is stored before the host is called, so even an immediate answer finds it. There is
// one slot: a new request replaces the earlier callback, and a null one empties the slot. If the
// host lacks the entry, the new callback stays registered although no request was sent.
void WJUtils::callaction_void_callback(int action, int value, const char* argument, ActionCallback callback) {
    listenToHost();
    s_lastActionCallbackType = action;
    s_actionCallback = std::move(callback);
    ve::HostChannel* host = ve::HostChannel::current();
    if (!host->hasEntry(ve::HostEntry::ActionVoidCallback)) return;
    host->actionVoidCallback(action, value, orEmpty(argument));
}

void WJUtils::callaction_void_callback(int action, int value, const std::string& argument,
                                       ActionCallback callback) {
    callaction_void_callback(action, value, argument.c_str(), std::move(callback));
}

// A host without this entry gives an empty string, so callers testing for "Y" or "1" get false,
// while isMoreGameEnabled, which tests for anything but "0", gets true.
std::string WJUtils::callaction_retstr(int action, const char* argument) {
    listenToHost();
    ve::HostChannel* host = ve::HostChannel::current();
    if (!host->hasEntry(ve::HostEntry::ActionString)) return "";
    return host->actionString(action, orEmpty(argument));
}

std::string WJUtils::callaction_retstr(int action, const std::string& argument) {
    return callaction_retstr(action, argument.c_str());
}

// Also stops answers already queued, since delivery looks at the slot again before each call.
void WJUtils::clearActionCallback() {
    s_actionCallback = nullptr;
}

// The action of the last request made with a callback, not of the last answer; that one is kept in
// g_bridge.callbackAction.
int WJUtils::getLastActionCallbackType() {
    return s_lastActionCallbackType;
}

// Sorts an answer in a fixed order: memory pressure, then named host events, then the actions
// handleActionCallback takes, and last the callback slot. The first two leave s_callbackResult and
// s_callbackData untouched.
void WJUtils::onHostAnswer(int result, const char* data, int action) {
    listenToHost();
    if (result == kMemoryPressure) {
        ve::TextureCache::getInstance()->removeUnusedTextures();
        return;
    }
    std::string text = orEmpty(data);
    if (action == HostAction::kHostEvent) {
        // The first comma splits name from value, so "score,3,4" is event "score" with value
        // "3,4". Text without a comma, or with nothing before it, is ignored.
        size_t comma = text.find(',');
        if (comma == std::string::npos || comma == 0) return;
        std::string name = text.substr(0, comma);
        std::string value = text.substr(comma + 1);
        // Listeners get a pointer into a local string that dies when this function returns, so
        // they must copy what they want to keep.
        dispatchCustomEvent(name, &value[0]);
        return;
    }

    s_callbackResult = result;
    freeCallbackData();
    // The trailing () zeroes the array and the three extra bytes stay zero after the copy, so the
    // text is terminated: "ok" takes 5 bytes.
    s_callbackData = new char[text.size() + 3]();
    std::memcpy(s_callbackData, text.data(), text.size());
    g_bridge.callbackAction = action;

    // Relies on the result and action stored just above. An answer taken here does not reach the
    // callback slot, so its buffer can go at once.
    if (handleActionCallback()) {
        freeCallbackData();
        return;
    }
    if (!s_actionCallback) return;
    // The queue takes its own text because s_callbackData holds just the newest answer and is
    // freed when another comes in.
    g_bridge.pending.push_back({result, text});
    scheduleDelivery();
}

std::string WJUtils::onHostQuestion(int) {
    return "";
}

// Returns true when the bridge has dealt with the answer itself. The action and result come from
// the stored state, not from parameters, so onHostAnswer has to set them first.
bool WJUtils::handleActionCallback() {
    switch (g_bridge.callbackAction) {
    case HostAction::kLeaveGame:
        ve::Director::getInstance()->end();
        return true;
    case HostAction::kMoreGameShown:
        dispatchLater("kzMoreGameEvent", "show");
        return true;
    case HostAction::kMoreGameClosed:
        dispatchLater("kzMoreGameEvent", "close");
        return true;
    case HostAction::kMoreGameSelected:
        dispatchLater("kzMoreGameEvent", "selected");
        return true;
    case HostAction::kOfferwallEvent: {
        // Copied now because another answer may overwrite s_callbackResult within the 0.1 seconds.
        // The second copy, inside the lambda, gives listeners a writable int that lasts for the
        // dispatch only.
        int result = s_callbackResult;
        WJUtilsTimer::delayExecute(0.1f, [result](float) {
            int value = result;
            dispatchCustomEvent("kzOfferwallNotifi", &value);
        });
        return true;
    }
    case HostAction::kHostViewStarted:
        // Changes the volume without touching the mute flags, which the closing case reads to
        // decide what to bring back.
        ve::AudioEngine::applyMasterVolume(0.0f, ve::AudioEngine::kInvalidId);
        return true;
    case HostAction::kHostViewClosed:
    case HostAction::kHostViewClosed2:
        // Music and effects return separately, each only if its own mute flag is off, so closing a
        // host view does not undo a mute chosen earlier.
        if (!getIsBGMusicMute()) setBackgroundMusicVolume(getBackgroundMusicVolume());
        if (!getIsEffectMute()) ve::AudioEngine::applyMasterVolume(1.0f, getBackgroundMusicId());
        return true;
    default:
        return false;
    }
}

void WJUtils::start(const std::string& packageName) {
    listenToHost();
    if (s_started) return;
    s_started = true;
    getTimer();
    ve::log(ve::LogPriority::Debug, kTag, "%s: %s", "start", packageName.c_str());

    ve::KeyValueStore* store = ve::KeyValueStore::getInstance();
    // Two flags make "first run" last for the whole first run. Run one finds the "2" flag unset
    // and clears only that, so isFirstRunAfterInstall stays true. Run two finds it cleared and
    // clears the other one, and from then on the answer is false.
    bool first = store->getBoolForKey("isFirstRunAfterInstall2", true);
    if (first)
        store->setBoolForKey("isFirstRunAfterInstall2", false);
    else
        store->setBoolForKey("isFirstRunAfterInstall", false);
    store->flush();
}

bool WJUtils::isStarted() {
    return s_started;
}

// The stored flag changes only in start(), so on the second run this still says true until start()
// has been called.
bool WJUtils::isFirstRunAfterInstall() {
    return ve::KeyValueStore::getInstance()->getBoolForKey("isFirstRunAfterInstall", true);
}

void WJUtils::onAppResume(bool) {}

// Stops later ad requests only: an ad already on screen stays until hideAds, which works with ads
// disabled too.
void WJUtils::setAdsDisabled(bool on) {
    g_reset.arm();
    s_adsDisabled = on;
}

bool WJUtils::isAdsDisabled() {
    return s_adsDisabled;
}

// The y of the last showAds call in design units, cut to a whole number; it may also be one of the
// negative markers.
int WJUtils::getAdsLastPosY() {
    return s_adsLastPosY;
}

// ------------------------------------------------------------------------------------------
// Design units and device pixels
// ------------------------------------------------------------------------------------------

int WJUtils::design2RuntimeX(float x, int alignment) {
    ve::Director* director = ve::Director::getInstance();
    return convertByAlignment(x, director->getViewportRect().origin.x, director->getScaleX(), alignment);
}

int WJUtils::design2RuntimeY(float y, int alignment) {
    ve::Director* director = ve::Director::getInstance();
    return convertByAlignment(y, director->getViewportRect().origin.y, director->getScaleY(), alignment);
}

int WJUtils::design2RuntimeW(float width) {
    // Sizes are scaled but not shifted: the viewport's origin matters to positions only.
    return static_cast<int>(ve::Director::getInstance()->getScaleX() * width);
}

int WJUtils::design2RuntimeH(float height) {
    return static_cast<int>(ve::Director::getInstance()->getScaleY() * height);
}

int WJUtils::runtime2DesignW(float width) {
    float scale = ve::Director::getInstance()->getScaleX();
    // A scale that is not positive gives 0 instead of a division by zero. Cutting makes the round
    // trip lossy: at scale 1.5, 101 pixels become 67 units, and 67 units become 100 pixels.
    return scale > 0 ? static_cast<int>(width / scale) : 0;
}

int WJUtils::runtime2DesignH(float height) {
    float scale = ve::Director::getInstance()->getScaleY();
    return scale > 0 ? static_cast<int>(height / scale) : 0;
}

// ------------------------------------------------------------------------------------------
// Dialogs, links, e-mail, sharing
// ------------------------------------------------------------------------------------------

void WJUtils::openURL(const char* url) {
    callaction_void(HostAction::kOpenURL, url);
}

void WJUtils::sendEMail(const char* first, const char* second, const char* third, const char* fourth) {
    callaction_void(HostAction::kSendEMail,
                    join({orEmpty(first), orEmpty(second), orEmpty(third), orEmpty(fourth)}, '|'));
}

void WJUtils::showMessageYesNo(const char* title, const char* text, int tag, ActionCallback callback) {
    // A null title leaves its field out altogether ("text"), while an empty one keeps the
    // separator ("|text").
    std::string argument = title ? std::string(title) + "|" + orEmpty(text) : orEmpty(text);
    callaction_void_callback(HostAction::kShowMessageYesNo, tag, argument, std::move(callback));
}

void WJUtils::showMessageYesNo(const char* text, int tag, ActionCallback callback) {
    showMessageYesNo(nullptr, text, tag, std::move(callback));
}

void WJUtils::showMessage(const char* text) {
    showMessage(nullptr, text);
}

void WJUtils::showMessage(const char* title, const char* text) {
    std::string argument = title ? std::string(title) + "|" + orEmpty(text) : orEmpty(text);
    // Goes through the callback route with a null callback, which empties the slot: a callback
    // still waiting for an earlier answer is lost.
    callaction_void_callback(HostAction::kShowMessage, -1, argument, nullptr);
}

void WJUtils::showMessage3Button(const char* title, const char* text, const char* first, const char* second,
                                 const char* third, int tag, ActionCallback callback) {
    // Title, text and first button are always sent, even if empty; the other two are appended only
    // when given. The short overload therefore sends "|text|".
    std::string argument = join({orEmpty(title), orEmpty(text), orEmpty(first)}, '|');
    if (second) argument += std::string("|") + second;
    if (third) argument += std::string("|") + third;
    callaction_void_callback(HostAction::kShowMessage3Button, tag, argument, std::move(callback));
}

void WJUtils::showMessage3Button(const char* text, int tag, ActionCallback callback) {
    showMessage3Button(nullptr, text, nullptr, nullptr, nullptr, tag, std::move(callback));
}

void WJUtils::facebookUploadPhoto(const char* photoPath, const char* text, const char* targetId) {
    // The field order differs from the parameter order: the target comes first.
    callaction_void(HostAction::kSharePhoto, join({orEmpty(targetId), orEmpty(photoPath), orEmpty(text)}, '|'));
}

void WJUtils::sharePhoto(const char* photoPath, const char* text, const char* targetId) {
    facebookUploadPhoto(photoPath, text, targetId);
}

void WJUtils::showAwardDialog(const char* first, const char* second) {
    callaction_void(HostAction::kShowAwardDialog, join({orEmpty(first), orEmpty(second)}, '|'));
}

void WJUtils::showForParentDialog(const char* first, const char* second) {
    callaction_void(HostAction::kShowForParentDialog, join({orEmpty(first), orEmpty(second)}, '|'));
}

// ------------------------------------------------------------------------------------------
// Camera, album, voice, video, notifications
// ------------------------------------------------------------------------------------------

void WJUtils::showARCamera(int tag, const char* text, bool flag1, bool flag2, bool flag3, bool flag4,
                           ActionCallback callback, bool flag5, const char* extra) {
    // Always seven fields, with flag5 and `extra` last although they follow the callback in the
    // parameters. selectPhotoFromDeviceAlbum with its flag set sends "|0|0|0|0|0|OPEN_ALBUM,1".
    std::string argument = join({orEmpty(text), flagText(flag1), flagText(flag2), flagText(flag3),
                                 flagText(flag4), flagText(flag5), orEmpty(extra)},
                                '|');
    callaction_void_callback(HostAction::kShowCamera, tag, argument, std::move(callback));
}

void WJUtils::selectPhotoFromDeviceAlbum(int tag, ActionCallback callback, bool flag) {
    std::string extra = std::string("OPEN_ALBUM,") + flagText(flag);
    showARCamera(tag, "", false, false, false, false, std::move(callback), false, extra.c_str());
}

void WJUtils::selectPhotoFromDeviceCamera(int tag, ActionCallback callback, bool flag) {
    std::string extra = std::string("OPEN_CAMERA,") + flagText(flag);
    showARCamera(tag, "", false, false, false, false, std::move(callback), false, extra.c_str());
}

void WJUtils::talkingStartRecord(float a, float b, float c, bool flag, float d, int tag,
                                 ActionCallback callback) {
    // %f writes six decimals, so 0.5 is sent as "0.500000", while the flag is a single '0' or '1'
    // character.
    std::string argument = formatText("%f,%f,%f,%c,%f", a, b, c, flag ? '1' : '0', d);
    callaction_void_callback(HostAction::kTalkingStartRecord, tag, argument, std::move(callback));
}

void WJUtils::talkingStopRecord() {
    callaction_void(HostAction::kTalkingStopRecord, "");
}

void WJUtils::talkingStartPlayLast(float speed, int tag, ActionCallback callback) {
    callaction_void_callback(HostAction::kTalkingStartPlayLast, tag, formatText("%f", speed), std::move(callback));
}

void WJUtils::talkingStopPlaying(bool flag) {
    callaction_void(HostAction::kTalkingStopPlaying, flagText(flag));
}

void WJUtils::clearAllLocalNotifications() {
    callaction_void(HostAction::kClearLocalNotifications, "");
}

void WJUtils::addLocalNotification(const char* text, float delay, bool repeat, const char* extra) {
    callaction_void(HostAction::kAddLocalNotification,
                    join({orEmpty(text), formatText("%f", delay), flagText(repeat), orEmpty(extra)}, '|'));
}

void WJUtils::playVideo(const char* path, ActionCallback callback, const char* text, const ve::Rect& rect1,
                        const ve::Rect& rect2) {
    // The rects contain commas themselves, so '|' separates the outer fields:
    // "path|text|x,y,w,h|x,y,w,h".
    std::string argument = join({orEmpty(path), orEmpty(text), deviceRect(rect1), deviceRect(rect2)}, '|');
    callaction_void_callback(HostAction::kPlayVideo, 0, argument, std::move(callback));
}

// ------------------------------------------------------------------------------------------
// Advertising
// ------------------------------------------------------------------------------------------

void WJUtils::showAds(const char* adUnit, int kind, float x, float y, float width, float height,
                      int alignment, const ve::Vec2& offset) {
    if (refuseBeforeStart("showAds")) return;
    // Stored before the test for disabled ads, so getAdsLastPosY follows the requested position
    // even when no ad is shown.
    s_adsLastPosY = static_cast<int>(y);
    if (s_adsDisabled) return;
    // A size of 0 or less is not scaled, only cut to a whole number, much as devicePosition treats
    // negative positions.
    int deviceWidth = width > 0 ? design2RuntimeW(width) : static_cast<int>(width);
    int deviceHeight = height > 0 ? design2RuntimeH(height) : static_cast<int>(height);
    // `kind` is a character code sent as that character, so 65 goes out as "A". The offset is a
    // distance, so it is scaled without alignment and may be negative.
    std::string argument =
        formatText("%c,%d,%d,%d,%d,%s,%d,%d", static_cast<char>(kind), devicePosition(x, alignment, true),
                   devicePosition(y, alignment, false), deviceWidth, deviceHeight, orEmpty(adUnit).c_str(),
                   design2RuntimeW(offset.x), design2RuntimeH(offset.y));
    callaction_void(HostAction::kShowAds, argument);
}

void WJUtils::hideAds() {
    callaction_void(HostAction::kHideAds, "");
}

bool WJUtils::isAdsVisible() {
    return callaction_retstr(HostAction::kIsAdsVisible, "") == "Y";
}

bool WJUtils::isAdsReallyVisible() {
    return callaction_retstr(HostAction::kIsAdsReallyVisible, "") == "Y";
}

ve::Size WJUtils::getAdsSize(int kind) {
    std::string answer = callaction_retstr(HostAction::kAdsSize, std::string(1, static_cast<char>(kind)));
    size_t comma = answer.find(',');
    // For "320,50" at scale 2 the result is 160 by 25. Without a comma, substr takes the whole
    // answer as the width and the height is 0; an empty answer gives 0 by 0.
    int width = std::atoi(answer.substr(0, comma).c_str());
    int height = comma == std::string::npos ? 0 : std::atoi(answer.c_str() + comma + 1);
    return ve::Size(static_cast<float>(runtime2DesignW(static_cast<float>(width))),
                    static_cast<float>(runtime2DesignH(static_cast<float>(height))));
}

void WJUtils::prepareAdsFullScreen(const char* adUnit) {
    if (s_adsDisabled) return;
    callaction_void(HostAction::kPrepareAdsFullScreen, adUnit);
}

void WJUtils::showAdsFullScreen() {
    if (s_adsDisabled) return;
    callaction_void(HostAction::kShowAdsFullScreen, "");
}

void WJUtils::showChartboost(int location) {
    if (s_adsDisabled) return;
    callaction_void(HostAction::kShowChartboost, std::to_string(location));
}

// Counts calls and lets every `every`-th one through: with 3, two calls only count and the third
// shows and restarts the count. `force` or `always` shows at once and restarts it too. The count
// also restarts when ads are disabled, since that is tested afterwards, in showChartboost.
void WJUtils::showChartboost(int every, bool force, bool always, int location) {
    g_reset.arm();
    // "Reached" rather than "equal", so a smaller `every` than before still shows.
    bool show = force || always || g_bridge.chartboostCounter + 1 >= every;
    ++g_bridge.chartboostCounter;
    if (!show) return;
    g_bridge.chartboostCounter = 0;
    showChartboost(location);
}

void WJUtils::showChartboostOnAppStartup(bool skip, bool force, bool always, int every) {
    // A skipped startup, including the whole first run, returns before the counter and so does not
    // bring the next ad closer.
    if (isFirstRunAfterInstall() || skip) return;
    showChartboost(every, force, always, WJChartboostLocationStartup);
}

void WJUtils::showChartboostOnAppResume(bool force, bool always, int every) {
    showChartboost(every, force, always, WJChartboostLocationResume);
}

void WJUtils::showChartboostOnPlayButton(bool, bool force, bool always, int every) {
    g_reset.arm();
    // A press that canClick refuses changes nothing, neither the counter nor the first-play flags.
    if (!canClick("playClick", 3000)) return;
    ve::KeyValueStore* store = ve::KeyValueStore::getInstance();
    bool firstPlay = store->getBoolForKey("isFirstPlay", true);
    // Only the first accepted press of a process can count towards an ad, and not if it is the
    // first press ever. That very first press just clears "isFirstPlay", and later presses in the
    // same process find playPressedInProcess set.
    if (!firstPlay && !g_bridge.playPressedInProcess)
        showChartboost(every, force, always, WJChartboostLocationStartup);
    g_bridge.playPressedInProcess = true;
    if (!firstPlay) return;
    store->setBoolForKey("isFirstPlay", false);
    store->flush();
}

void WJUtils::showOfferwall() {
    callaction_void(HostAction::kShowOfferwall, "");
}

bool WJUtils::isOfferwallReady() {
    return callaction_retstr(HostAction::kIsOfferwallReady, "") == "1";
}

void WJUtils::checkOfferwallRewardOnStartup() {
    callaction_void(HostAction::kOfferwallRewardOnStartup, "");
}

void WJUtils::setChartboostParentControlEnabled() {
    callaction_void(HostAction::kChartboostParentControl, "");
}

// ------------------------------------------------------------------------------------------
// More games, rating, analytics
// ------------------------------------------------------------------------------------------

void WJUtils::showMoreGameButton(float x, float y, float width, float height, const char* first,
                                 const char* second, int alignment, int kind) {
    // Width and height are scaled whatever their sign, unlike in showAds; only the position keeps
    // negative markers.
    std::string argument =
        formatText("%d,%d,%d,%d,%c", devicePosition(x, alignment, true), devicePosition(y, alignment, false),
                   design2RuntimeW(width), design2RuntimeH(height), static_cast<char>(kind));
    argument += "," + orEmpty(first) + "," + orEmpty(second);
    callaction_void(HostAction::kShowMoreGameButton, argument);
}

void WJUtils::hideMoreGameButton() {
    callaction_void(HostAction::kHideMoreGameButton, "");
}

void WJUtils::updateMoreGameData(const char* folder, bool flag, const char* appId) {
    if (refuseBeforeStart("updateMoreGameData")) return;
    std::string id = orEmpty(appId);
    // The error message does not stop the update, which is still sent with the id as given.
    // Showing it also empties the callback slot, as showMessage does.
    if (id.empty() || id == "debug_appid") showMessage("ERROR", "please set APPID");
    callaction_void(HostAction::kUpdateMoreGameData, join({orEmpty(folder), flagText(flag), id}, ','));
}

void WJUtils::setMoreGameFolder(const char* folder) {
    callaction_void(HostAction::kSetMoreGameFolder, folder);
}

void WJUtils::showMoreGameDialog(const char* first, const char* second) {
    // The more-games and rating requests separate their fields with commas, where the dialogs
    // above use '|'.
    callaction_void(HostAction::kShowMoreGameDialog, join({orEmpty(first), orEmpty(second)}, ','));
}

bool WJUtils::isMoreGameEnabled() {
    // Anything but "0" counts as enabled, including the empty answer of a host that lacks the
    // entry.
    return callaction_retstr(HostAction::kIsMoreGameEnabled, "") != "0";
}

void WJUtils::setMoreGameDialogClickCallbackEnabled(bool on) {
    callaction_void(HostAction::kMoreGameClickCallback, flagText(on));
}

void WJUtils::setMoreGameEventCallbackEnabled() {
    callaction_void(HostAction::kMoreGameEventCallback, "");
}

void WJUtils::checkRatingOnStartup(const char* first, const char* second, const char* storeUrl, bool flag) {
    callaction_void(HostAction::kCheckRatingOnStartup,
                    join({orEmpty(first), orEmpty(second), orEmpty(storeUrl), flagText(flag)}, ','));
}

void WJUtils::promptForRating(const char* first, const char* second, const char* storeUrl, bool flag) {
    callaction_void(HostAction::kPromptForRating,
                    join({orEmpty(first), orEmpty(second), orEmpty(storeUrl), flagText(flag)}, ','));
}

void WJUtils::setRateClickCallbackEnabled(bool on) {
    callaction_void(HostAction::kRateClickCallback, flagText(on));
}

void WJUtils::umengEvent(const std::string& name, const std::vector<std::string>& values) {
    std::string argument = name;
    // The values follow the name in order, so "level" with "3" and "win" is sent as "level,3,win";
    // with no values the name goes alone.
    for (const std::string& value : values) argument += "," + value;
    callaction_void(HostAction::kAnalyticsEvent, argument);
}

// ------------------------------------------------------------------------------------------
// Device questions
// ------------------------------------------------------------------------------------------

bool WJUtils::backPressed() {
    // The expected yes differs by question: "1" here and for the offer wall, "Y" for the network
    // and ad questions.
    return callaction_retstr(HostAction::kBackPressed, "") == "1";
}

bool WJUtils::isNetworkAvailable() {
    return callaction_retstr(HostAction::kIsNetworkAvailable, "") == "Y";
}

bool WJUtils::isWifiNetworkAvailable() {
    return callaction_retstr(HostAction::kIsWifiNetworkAvailable, "") == "Y";
}

std::string WJUtils::getPlatformStoreName() {
    g_reset.arm();
    // The host is asked until it gives a name, which is then kept until the reset. An empty answer
    // is not remembered, so the next call asks again.
    if (!g_bridge.platformStoreName.empty()) return g_bridge.platformStoreName;
    g_bridge.platformStoreName = callaction_retstr(HostAction::kPlatformStoreName, "");
    return g_bridge.platformStoreName;
}
