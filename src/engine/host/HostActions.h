// The numbered actions of the host channel, in one table: what the game asks the device for
// (requests) and what the device reports back on its own (answers and events). The bridge,
// the desktop host and the log lines all read these numbers from here; docs/host.md says what
// the desktop host does with each.
#pragma once

namespace ve {

struct HostAction {
    // requests
    static constexpr int kOpenURL = 1;
    static constexpr int kSendEMail = 2;
    static constexpr int kShowMessageYesNo = 3;
    static constexpr int kAlbumFolder = 5;
    static constexpr int kShowMessage = 7;
    static constexpr int kSharePhoto = 8;
    static constexpr int kShowAds = 12;
    static constexpr int kHideAds = 13;
    static constexpr int kSplashFinished = 14;
    static constexpr int kLeaveGame = 16;
    static constexpr int kAddToAlbum = 17;
    static constexpr int kAppDescription = 18;
    static constexpr int kShowMoreGameButton = 19;
    static constexpr int kHideMoreGameButton = 20;
    static constexpr int kUpdateMoreGameData = 21;
    static constexpr int kCheckRatingOnStartup = 22;
    static constexpr int kPromptForRating = 23;
    static constexpr int kSetMoreGameFolder = 24;
    static constexpr int kShowMoreGameDialog = 25;
    static constexpr int kShowMessage3Button = 27;
    static constexpr int kListFolder = 28;
    static constexpr int kShowAwardDialog = 29;
    static constexpr int kShowCamera = 30;
    static constexpr int kShowChartboost = 31;
    static constexpr int kBackPressed = 32;
    static constexpr int kDeviceType = 33;
    static constexpr int kAlbumSaved = 34;
    static constexpr int kIsAdsVisible = 36;
    static constexpr int kTemporaryFolder = 40;
    static constexpr int kPrepareAdsFullScreen = 41;
    static constexpr int kShowAdsFullScreen = 42;
    static constexpr int kAnalyticsEvent = 43;
    static constexpr int kTalkingStartRecord = 45;
    static constexpr int kTalkingStopRecord = 46;
    static constexpr int kTalkingStartPlayLast = 47;
    static constexpr int kTalkingStopPlaying = 48;
    static constexpr int kClearLocalNotifications = 49;
    static constexpr int kAddLocalNotification = 50;
    static constexpr int kIsAdsReallyVisible = 57;
    static constexpr int kShowForParentDialog = 63;
    static constexpr int kIsNetworkAvailable = 64;
    static constexpr int kPlatformStoreName = 78;
    static constexpr int kIsMoreGameEnabled = 79;
    static constexpr int kSystemUptime = 80;
    static constexpr int kMoreGameClickCallback = 83;
    static constexpr int kRateClickCallback = 86;
    static constexpr int kMoreGameEventCallback = 89;
    static constexpr int kPlayVideo = 90;
    static constexpr int kShowOfferwall = 92;
    static constexpr int kIsOfferwallReady = 93;
    static constexpr int kOfferwallRewardOnStartup = 96;
    static constexpr int kChartboostParentControl = 97;
    static constexpr int kAdsSize = 102;
    static constexpr int kIsWifiNetworkAvailable = 104;

    // answers and events the host sends by itself
    static constexpr int kHostEvent = 56;
    static constexpr int kMoreGameShown = 68;
    static constexpr int kMoreGameClosed = 69;
    static constexpr int kMoreGameSelected = 70;
    static constexpr int kHostViewClosed = 76;
    static constexpr int kOfferwallEvent = 91;
    static constexpr int kHostViewStarted = 94;
    static constexpr int kHostViewClosed2 = 95;
};

// The game's name for a request ("showAds" for 12), or "unknown" (answers included).
const char* hostActionName(int action);

} // namespace ve
