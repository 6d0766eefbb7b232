/*
 * Turns an action number of the host channel into the name the game uses for it, for text such as
 * log lines. A fixed table pairs each request number with its name, and one lookup scans that
 * table and hands back the stored text. Nothing here changes at run time, so the lookup keeps no
 * state and needs no lock or order of calls.
 */
#include "engine/host/HostActions.h"

namespace ve {

namespace {

struct ActionName {
    int action;
    // Points to a string literal, so it stays valid for the whole run and nobody frees it.
    const char* name;
};

// Holds requests only: numbers the host sends by itself, such as 56 or 91, have no row. A new
// request needs a row here as well as its constant, since nothing ties the two together at compile
// time. The text can differ from the constant's name: kShowCamera gives "camera".
const ActionName kNames[] = {
    {HostAction::kOpenURL, "openURL"},
    {HostAction::kSendEMail, "sendEMail"},
    {HostAction::kShowMessageYesNo, "showMessageYesNo"},
    {HostAction::kAlbumFolder, "albumFolder"},
    {HostAction::kShowMessage, "showMessage"},
    {HostAction::kSharePhoto, "sharePhoto"},
    {HostAction::kShowAds, "showAds"},
    {HostAction::kHideAds, "hideAds"},
    {HostAction::kSplashFinished, "splashFinished"},
    {HostAction::kLeaveGame, "leaveGame"},
    {HostAction::kAddToAlbum, "addToAlbum"},
    {HostAction::kAppDescription, "appDescription"},
    {HostAction::kShowMoreGameButton, "showMoreGameButton"},
    {HostAction::kHideMoreGameButton, "hideMoreGameButton"},
    {HostAction::kUpdateMoreGameData, "updateMoreGameData"},
    {HostAction::kCheckRatingOnStartup, "checkRatingOnStartup"},
    {HostAction::kPromptForRating, "promptForRating"},
    {HostAction::kSetMoreGameFolder, "setMoreGameFolder"},
    {HostAction::kShowMoreGameDialog, "showMoreGameDialog"},
    {HostAction::kShowMessage3Button, "showMessage3Button"},
    {HostAction::kListFolder, "listFolder"},
    {HostAction::kShowAwardDialog, "showAwardDialog"},
    {HostAction::kShowCamera, "camera"},
    {HostAction::kShowChartboost, "showChartboost"},
    {HostAction::kBackPressed, "backPressed"},
    {HostAction::kDeviceType, "getDeviceType"},
    {HostAction::kAlbumSaved, "albumSaved"},
    {HostAction::kIsAdsVisible, "isAdsVisible"},
    {HostAction::kTemporaryFolder, "getTemporaryFolderPath"},
    {HostAction::kPrepareAdsFullScreen, "prepareAdsFullScreen"},
    {HostAction::kShowAdsFullScreen, "showAdsFullScreen"},
    {HostAction::kAnalyticsEvent, "umengEvent"},
    {HostAction::kTalkingStartRecord, "talkingStartRecord"},
    {HostAction::kTalkingStopRecord, "talkingStopRecord"},
    {HostAction::kTalkingStartPlayLast, "talkingStartPlayLast"},
    {HostAction::kTalkingStopPlaying, "talkingStopPlaying"},
    {HostAction::kClearLocalNotifications, "clearAllLocalNotifications"},
    {HostAction::kAddLocalNotification, "addLocalNotification"},
    {HostAction::kIsAdsReallyVisible, "isAdsReallyVisible"},
    {HostAction::kShowForParentDialog, "showForParentDialog"},
    {HostAction::kIsNetworkAvailable, "isNetworkAvailable"},
    {HostAction::kPlatformStoreName, "getPlatformStoreName"},
    {HostAction::kIsMoreGameEnabled, "isMoreGameEnabled"},
    {HostAction::kSystemUptime, "getSystemUptime"},
    {HostAction::kMoreGameClickCallback, "setMoreGameDialogClickCallbackEnabled"},
    {HostAction::kRateClickCallback, "setRateClickCallbackEnabled"},
    {HostAction::kMoreGameEventCallback, "setMoreGameEventCallbackEnabled"},
    {HostAction::kPlayVideo, "playVideo"},
    {HostAction::kShowOfferwall, "showOfferwall"},
    {HostAction::kIsOfferwallReady, "isOfferwallReady"},
    {HostAction::kOfferwallRewardOnStartup, "checkOfferwallRewardOnStartup"},
    {HostAction::kChartboostParentControl, "setChartboostParentControlEnabled"},
    {HostAction::kAdsSize, "getAdsSize"},
    {HostAction::kIsWifiNetworkAvailable, "isWifiNetworkAvailable"},
};

} // namespace

// Scans from the top and returns the first match: 12 passes the six rows before it and gives
// "showAds". Row order would matter only if a number appeared twice.
const char* hostActionName(int action) {
    for (const ActionName& entry : kNames) {
        if (entry.action == action) return entry.name;
    }
    // The result is never null, so it can go straight into a %s format.
    return "unknown";
}

} // namespace ve
