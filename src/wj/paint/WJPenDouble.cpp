/*
 * Runs two pens along the same path: a forwarded call goes to the base pen first and is then
 * repeated on the inner pen. Lines, curves, stroke starts and ends, size, step and immediate mode
 * travel this way, while colour and rotation setters are not overridden here. Forwarding needs the
 * inner pen, which create() sets before it reports success.
 */
#include "wj/paint/WJPenDouble.h"

WJPenDouble* WJPenDouble::create(const std::string& outerFile, uint8_t outerOpacity,
                                 const std::string& innerFile) {
    auto* pen = new WJPenDouble();
    // The inner picture is tried only after the outer one has loaded, so a null inner pen stands
    // for either failure.
    WJPen* inner = pen->initWithFile(outerFile) ? WJPen::create(innerFile) : nullptr;
    if (inner) {
        pen->setPenOpacity(outerOpacity);
        pen->m_inner = inner;
        pen->m_innerFile = innerFile;
        pen->addChild(inner, 1);
    }
    return ve::created(pen, inner != nullptr);
}

WJPenDouble::~WJPenDouble() = default;

void WJPenDouble::setPenRender(ve::RenderTexture* outerRender, ve::RenderTexture* innerRender) {
    setDrawContinuousLineRender(outerRender);
    m_inner->setDrawContinuousLineRender(innerRender);
}

bool WJPenDouble::drawLine(const ve::Vec2& from, const ve::Vec2& to) {
    bool drew = WJPen::drawLine(from, to);
    m_inner->drawLine(from, to);
    // The result speaks for the outer pen alone; the inner pen's is dropped.
    return drew;
}

void WJPenDouble::drawBezier(const ve::Vec2& p0, const ve::Vec2& c1, const ve::Vec2& c2, const ve::Vec2& p3) {
    WJPen::drawBezier(p0, c1, c2, p3);
    m_inner->drawBezier(p0, c1, c2, p3);
}

void WJPenDouble::drawQuadraticBezier(const ve::Vec2& p0, const ve::Vec2& c, const ve::Vec2& p2) {
    // The base turns it into a cubic, which reaches the inner pen through drawBezier.
    WJPen::drawQuadraticBezier(p0, c, p2);
}

void WJPenDouble::beginDrawContinuousLine() {
    WJPen::beginDrawContinuousLine();
    m_inner->beginDrawContinuousLine();
}

void WJPenDouble::endDrawContinuousLine() {
    WJPen::endDrawContinuousLine();
    m_inner->endDrawContinuousLine();
}

void WJPenDouble::setPenSize(float size) {
    WJPen::setPenSize(size);
    m_inner->setPenSize(size);
}

float WJPenDouble::getPenSize() const {
    return WJPen::getPenSize();
}

void WJPenDouble::setDrawStep(float step) {
    WJPen::setDrawStep(step);
    m_inner->setDrawStep(step);
}

void WJPenDouble::setDrawImmediately(bool on, ve::RenderTexture* render) {
    WJPen::setDrawImmediately(on, render);
    m_inner->setDrawImmediately(on, render);
}

WJPen* WJPenDouble::clone() {
    WJPenDouble* copy = WJPenDouble::create(m_fileName, getPenOpacity(), m_innerFile);
    if (!copy) return nullptr;
    copySettingsTo(copy);
    // The inner settings are copied last, so they override whatever the first copy forwarded
    // through the overridden size and step setters.
    m_inner->copySettingsTo(copy->m_inner);
    return copy;
}
