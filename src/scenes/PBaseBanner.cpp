// The advertisement banner's stand-in: a grey strip that slides in at the edge where the
// host shows its banner, pushing the interface layer of that edge out of its way, and slides
// back out when the host's banner goes.
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/ColorLayer.h"
#include "scenes/PBase.h"
#include "sound/Common.h"
#include "wj/utils/WJUtils.h"

namespace {

constexpr float kBannerRefreshSeconds = 0.2f;
// The banner waits this far beyond the screen's edge; the layer it pushes keeps this gap.
constexpr float kBannerOutside = 5;
constexpr float kLayerGap = 10;

} // namespace

void PBase::initAdsBanner() {
    if (m_banner) return;
    m_bannerHeight = Common::getAdsSize().height;
    m_banner = ve::ColorLayer::create(ve::Color4B(110, 110, 110, 125), m_winSize.width, m_bannerHeight);
    if (!m_banner) return;
    m_banner->setIgnoreAnchorPointForPosition(false);
    m_banner->setAnchorPoint(ve::Vec2(0, 1));
    m_banner->setPosition(bannerHiddenPosition(true));
    m_bannerShown = false;
    addChild(m_banner, kBannerZOrder);

    refreshAdBanner(0);
    auto* refresh = ve::RepeatForever::create(
        ve::Sequence::create(ve::Delay::create(kBannerRefreshSeconds),
                             ve::Call::create([this] { refreshAdBanner(kBannerRefreshSeconds); })));
    refresh->setTag(kBannerRefreshActionTag);
    m_banner->runAction(refresh);
}

void PBase::showGameAds() {
    if (m_banner) Common::showAds(false);
}

bool PBase::isBannerAtTop() const {
    return WJUtils::getAdsLastPosY() == -1;
}

ve::Vec2 PBase::bannerHiddenPosition(bool top) const {
    return top ? ve::Vec2(0, getVisibleTop() + m_bannerHeight + kBannerOutside)
               : ve::Vec2(0, m_visibleOrigin.y - kBannerOutside);
}

ve::Vec2 PBase::bannerShownPosition(bool top) const {
    return top ? ve::Vec2(0, getVisibleTop()) : ve::Vec2(0, m_visibleOrigin.y + m_bannerHeight);
}

void PBase::slide(ve::Node* node, const ve::Vec2& to, float duration) {
    node->stopActionByTag(kBannerSlideActionTag);
    ve::Action* move = ve::MoveTo::create(duration, to);
    move->setTag(kBannerSlideActionTag);
    node->runAction(move);
}

void PBase::refreshAdBanner(float duration) {
    if (!m_banner) return;
    const bool visible = WJUtils::isAdsReallyVisible();
    const bool top = isBannerAtTop();
    WJLayer* layer = top ? m_topLayer : m_bottomLayer;
    const ve::Vec2 saved = layer->getSavedPosition();
    if (visible && !m_bannerShown) {
        m_bannerShown = true;
        m_banner->setPosition(bannerHiddenPosition(top));
        slide(m_banner, bannerShownPosition(top), duration);
        const float push = m_bannerHeight + kLayerGap;
        slide(layer, ve::Vec2(saved.x, saved.y + (top ? -push : push)), duration);
    } else if (!visible && m_bannerShown) {
        m_bannerShown = false;
        slide(m_banner, bannerHiddenPosition(top), duration);
        slide(layer, saved, duration);
    }
}
