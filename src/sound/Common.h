// Common: the game-wide helpers every scene and the model reach by name. The sound
// controller lives here (one for the whole game, over the sound table), with the preloading
// of the interface sounds that start-up and every scene change call. Other game-wide helpers
// (scene names, the banner, settings) join in sections of their own, each implemented in the
// folder that owns it; the header sits with the sound controller, below everything that
// uses it.
#pragma once

#include <map>
#include <string>

#include "config/SoundTemplate.h"
#include "engine/base/Size.h"
#include "sound/KZAudioControllerT.h"

class Common {
public:
    // ---------------------------------------------------------------------------------------
    // Sound (sound/Common.cpp)
    // ---------------------------------------------------------------------------------------

    // Every sound key of the game plays through this controller.
    static KZAudioControllerT<SoundTemplate> sound;

    // Preloads every key of the group "Common".
    static void loadCommonEffect();

    // ---------------------------------------------------------------------------------------
    // Scene names (scenes/CommonGameName.cpp): the scene base names its scene after them and
    // the saved-state keys carry them.
    // ---------------------------------------------------------------------------------------

    // "P001Welcome" ... "P004Show", "TestModelAni01" ... "TestModelAni04" for 5 to 8, else
    // "P" and the number with at least three digits ("P009").
    static std::string getGameName(int number);
    // The number whose name is exactly `name`, else the integer after its first character
    // ("P012" gives 12): 0 when there is none, saturated when the digits run too long.
    static int getGameNumber(const std::string& name);

    // Filled on the first use of either function.
    static std::map<int, std::string> s_gameNamesMap;

    // ---------------------------------------------------------------------------------------
    // Advertising (scenes/CommonAds.cpp): the scene banner and the interstitials.
    // ---------------------------------------------------------------------------------------

    // The banner unit of the deployment, at the top of the screen when `top`, else at the
    // bottom, at the host's own size.
    static void showAds(bool top);
    // The host's banner size in design units; an answer that is empty, not a number or
    // negative reads as 0.
    static ve::Size getAdsSize();
    // An interstitial inside the game, paced as WJUtils::showChartboost.
    static void showChartBoost(int every, bool force, bool always);
    static void showChartBoostOnPlayButton();

    // ---------------------------------------------------------------------------------------
    // Settings (app/CommonSetting.cpp)
    // ---------------------------------------------------------------------------------------

    // The value of the CommonTemplate row "Google:<name>" ("THIS_APP_ID", ...), "" without one.
    static std::string getGoogleSetting(const std::string& name);
};
