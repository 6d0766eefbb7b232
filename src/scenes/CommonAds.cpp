// The advertising helpers of Common: the banner every scene but the welcome one asks for,
// and the interstitials after a photograph and on the play button.
#include "config/CommonTemplate.h"
#include "engine/base/Vec2.h"
#include "sound/Common.h"
#include "wj/utils/WJUtils.h"

namespace {

// The host's banner kind, and the place an in-game interstitial is asked for.
constexpr int kBannerKind = 53;
constexpr int kInGameLocation = 3;

} // namespace

void Common::showAds(bool top) {
    CommonTemplate* row = CommonTemplate::Tem("Google:GOOGLE_ADS_ID");
    const std::string unit = row ? row->value : "";
    WJUtils::showAds(unit.c_str(), kBannerKind, -2, top ? -1 : -2, 0, 0, 0, ve::Vec2::ZERO);
}

ve::Size Common::getAdsSize() {
    ve::Size size = WJUtils::getAdsSize(kBannerKind);
    if (!(size.width > 0)) size.width = 0;
    if (!(size.height > 0)) size.height = 0;
    return size;
}

void Common::showChartBoost(int every, bool force, bool always) {
    WJUtils::showChartboost(every, force, always, kInGameLocation);
}

void Common::showChartBoostOnPlayButton() {
    WJUtils::showChartboostOnPlayButton(true, true, true, 1);
}
