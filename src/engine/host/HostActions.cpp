#include "engine/host/HostActions.h"

namespace ve {

namespace {

struct ActionName {
    int action;
    const char* name;
};

const ActionName kNames[] = {
    {1, "openURL"},
    {2, "sendEMail"},
    {3, "showMessageYesNo"},
    {5, "albumFolder"},
    {7, "showMessage"},
    {8, "sharePhoto"},
    {12, "showAds"},
    {13, "hideAds"},
    {14, "splashFinished"},
    {16, "leaveGame"},
    {17, "addToAlbum"},
    {18, "appDescription"},
    {19, "showMoreGameButton"},
    {20, "hideMoreGameButton"},
    {21, "updateMoreGameData"},
    {22, "checkRatingOnStartup"},
    {23, "promptForRating"},
    {24, "setMoreGameFolder"},
    {25, "showMoreGameDialog"},
    {27, "showMessage3Button"},
    {28, "listFolder"},
    {29, "showAwardDialog"},
    {30, "camera"},
    {31, "showChartboost"},
    {32, "backPressed"},
    {33, "getDeviceType"},
    {34, "albumSaved"},
    {36, "isAdsVisible"},
    {40, "getTemporaryFolderPath"},
    {41, "prepareAdsFullScreen"},
    {42, "showAdsFullScreen"},
    {43, "umengEvent"},
    {45, "talkingStartRecord"},
    {46, "talkingStopRecord"},
    {47, "talkingStartPlayLast"},
    {48, "talkingStopPlaying"},
    {49, "clearAllLocalNotifications"},
    {50, "addLocalNotification"},
    {57, "isAdsReallyVisible"},
    {63, "showForParentDialog"},
    {64, "isNetworkAvailable"},
    {78, "getPlatformStoreName"},
    {79, "isMoreGameEnabled"},
    {80, "getSystemUptime"},
    {83, "setMoreGameDialogClickCallbackEnabled"},
    {86, "setRateClickCallbackEnabled"},
    {89, "setMoreGameEventCallbackEnabled"},
    {90, "playVideo"},
    {92, "showOfferwall"},
    {93, "isOfferwallReady"},
    {96, "checkOfferwallRewardOnStartup"},
    {97, "setChartboostParentControlEnabled"},
    {102, "getAdsSize"},
    {104, "isWifiNetworkAvailable"},
};

} // namespace

const char* hostActionName(int action) {
    for (const ActionName& entry : kNames) {
        if (entry.action == action) return entry.name;
    }
    return "unknown";
}

} // namespace ve
