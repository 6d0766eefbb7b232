// WJBase: the touch behaviour every framework node carries beside its engine node class.
// It turns the engine's touch listeners into clicks, double clicks, drags (per axis, with a
// limiting rectangle), vetoable callbacks, two-finger zoom and rotate, press feedback and a
// selected state; it keeps enable and grey switches that can run down the tree; and it holds
// the node-state helpers (saved properties, small action sequences, subtree fades, coordinate
// conversions, following another node, cloning).
//
// Only one framework node owns a touch at a time (`globalMovingTouchId`), which relies on
// everything running on the engine's main thread. Callbacks always receive the engine node.
// Touch handling lives in WJBase.cpp, the node-state helpers in WJBaseState.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Retained.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/events/Touch.h"
#include "wj/base/WJTouchEvent.h"
#include "wj/utils/WJContentBox.h"

namespace ve {
class Action;
class Event;
class MultiTouchListener;
class Node;
class RefCounted;
class TouchListener;
} // namespace ve

class WJBase : public WJContentBox {
public:
    // Instance types answered by getWJInstanceType().
    enum WJInstanceType {
        kWJNone = 0,
        kWJSprite = 1,
        kWJLayer = 2,
        kWJSkeletonAnimation = 3,
        kWJSprite3D = 4
    };

    // The id of the touch a framework node currently owns, -1 when none.
    static int globalMovingTouchId;
    // Counts endThisTouch calls, so each deferred end has a key of its own.
    static int endTouchCounter;

    // The framework part of any engine node, or null (also for null).
    static WJBase* convertToWJBase(ve::Node* node);
    static int nodeWJInstanceType(ve::Node* node);
    virtual int getWJInstanceType() const { return kWJNone; }

    ve::Node* nodeInstance() const { return m_node; }

    // --- callbacks (setting one replaces it; an empty one clears it) ---
    void setOnTouchAble(const WJTouchCheck& fn) { m_onTouchAble = fn; }
    void setOnClick(const WJTouchCallback& fn);
    const WJTouchCallback& getOnClick() const { return m_onClick; }
    void setOnDoubleClick(const WJTouchCallback& fn);
    void setOnWillMoveTo(const WJTouchCheck& fn);
    void setOnMoving(const WJTouchCallback& fn);
    void setOnMoveEnded(const WJTouchCallback& fn);
    void setOnTouchEnded(const WJTouchCallback& fn) { m_onTouchEnded = fn; }
    void setOnTouchCancelled(const WJTouchCallback& fn) { m_onTouchCancelled = fn; }
    void setOnSelected(const WJSelectCallback& fn) { m_onSelected = fn; }

    // --- event hooks; the base versions call the callbacks ---
    virtual bool doEventTouchAble(ve::Node* node, WJTouchEvent* event);
    virtual void doEventClick(ve::Node* node, WJTouchEvent* event);
    virtual void doEventDblClick(ve::Node* node, WJTouchEvent* event);
    virtual bool doEventWillMoveTo(ve::Node* node, WJTouchEvent* event);
    virtual void doEventMoving(ve::Node* node, WJTouchEvent* event);
    virtual void doEventMoveEnded(ve::Node* node, WJTouchEvent* event);
    virtual void doEventSelected(ve::Node* node, bool selected);
    virtual void doEventTouchEnded(ve::Node* node, WJTouchEvent* event);
    virtual void doEventTouchCancelled(ve::Node* node, WJTouchEvent* event);
    // Node classes call these before the engine's own entering and leaving work.
    virtual void doOnEnter();
    virtual void doOnExit();

    virtual ~WJBase();

    // --- configuration ---
    virtual int64_t getDoubleClickSpeed() const { return m_doubleClickSpeed; }
    virtual void setDoubleClickSpeed(int64_t ms) { m_doubleClickSpeed = ms; }
    virtual bool getClickEffect() const { return m_clickEffect; }
    virtual void setClickEffect(bool on) { m_clickEffect = on; }
    virtual bool getHorizontalMove() const { return m_horizontalMove; }
    virtual void setHorizontalMove(bool on) { m_horizontalMove = on; }
    virtual bool getVerticalMove() const { return m_verticalMove; }
    virtual void setVerticalMove(bool on) { m_verticalMove = on; }
    virtual bool getMoveEffect() const { return m_moveEffect; }
    virtual void setMoveEffect(bool on) { m_moveEffect = on; }
    // In parent space; width and height both 0 means no limit.
    virtual const ve::Rect& getMoveAbleRect() const { return m_moveAbleRect; }
    virtual void setMoveAbleRect(const ve::Rect& rect) { m_moveAbleRect = rect; }
    virtual float getZoomMinScale() const { return m_zoomMinScale; }
    virtual void setZoomMinScale(float scale) { m_zoomMinScale = scale; }
    virtual float getZoomMaxScale() const { return m_zoomMaxScale; }
    virtual void setZoomMaxScale(float scale) { m_zoomMaxScale = scale; }
    virtual bool getEffectOpacityEnabled() const { return m_effectOpacityEnabled; }
    virtual void setEffectOpacityEnabled(bool on) { m_effectOpacityEnabled = on; }
    virtual uint8_t getEffectOpacity() const { return m_effectOpacity; }
    virtual void setEffectOpacity(uint8_t opacity) { m_effectOpacity = opacity; }
    virtual bool getEffectColorEnabled() const { return m_effectColorEnabled; }
    virtual void setEffectColorEnabled(bool on) { m_effectColorEnabled = on; }
    virtual const ve::Color3B& getEffectColor() const { return m_effectColor; }
    virtual void setEffectColor(const ve::Color3B& color) { m_effectColor = color; }
    virtual bool getTouchOneNodeOnce() const { return m_touchOneNodeOnce; }
    virtual void setTouchOneNodeOnce(bool on) { m_touchOneNodeOnce = on; }

    // --- listeners ---
    virtual void autoAddTouchEventListener();
    virtual void addTouchEventListener(bool single, bool multi);
    virtual void removeTouchEventListener();
    ve::TouchListener* getOneByOneListener() const { return m_oneByOneListener; }
    ve::MultiTouchListener* getAllAtOnceListener() const { return m_allAtOnceListener; }

    virtual bool containsTouchLocation(ve::Touch* touch);
    virtual bool touchBegan(ve::Touch* touch, ve::Event* event);
    virtual void touchMoved(ve::Touch* touch, ve::Event* event);
    virtual void touchEnded(ve::Touch* touch, ve::Event* event);
    virtual void touchCancelled(ve::Touch* touch, ve::Event* event);
    virtual void touchesBegan(const std::vector<ve::Touch*>& touches, ve::Event* event);
    virtual void touchesMoved(const std::vector<ve::Touch*>& touches, ve::Event* event);
    virtual void touchesEnded(const std::vector<ve::Touch*>& touches, ve::Event* event);
    virtual void touchesCancelled(const std::vector<ve::Touch*>& touches, ve::Event* event);

    virtual int getAnimationActionTag() const { return m_animationActionTag; }
    virtual void setAnimationActionTag(int tag) { m_animationActionTag = tag; }

    // --- per node class ---
    virtual void loadSpriteTexture(bool async) = 0;
    virtual void unloadSpriteTexture() = 0;
    virtual ve::Size getContentScaleSize() = 0;
    virtual ve::Rect getContentRectInWorld() = 0;
    ve::Rect getContentRectInNode() override = 0;

    // --- feedback down the tree ---
    // Sets the node's opacity and, when it does not cascade opacity, each child's.
    virtual void setOpacityAndChildren(uint8_t opacity);
    // The same for colour (also decided by the cascade-opacity switch).
    virtual void setColorAndChildren(const ve::Color3B& color);

    // --- action helpers (times in seconds; each returns the action it ran) ---
    virtual void runActionFadeIn(float duration, float delay = 0, bool show = true, int depth = 0,
                                 bool stopAll = true);
    virtual void runActionFadeInCurrentOpacity(float duration, float delay = 0, bool show = true,
                                               int depth = 0, bool stopAll = true);
    virtual void runActionFadeInSavedOpacity(float duration, float delay = 0, bool show = true, int depth = 0,
                                             bool stopAll = true);
    virtual void runActionFadeOut(float duration, float delay = 0, bool hide = true, int depth = 0,
                                  bool stopAll = true);
    // opacity -1: from 0 to the current opacity; -2: to the saved opacity; other negatives
    // modulo 256 (both from 0); 0..255: from where it is.
    virtual void runActionFadeTo(float duration, int opacity, float delay = 0, bool show = true,
                                 int depth = 0, bool stopAll = true);
    virtual ve::Action* runActionMoveIn(float duration, const ve::Vec2& offset, float delay = 0);
    virtual ve::Action* runActionMoveOut(float duration, const ve::Vec2& offset, float delay = 0);
    virtual ve::Action* runActionMoveTo(float duration, const ve::Vec2& point, float delay = 0);
    virtual ve::Action* runActionDelayRemoveSelf(float delay);
    virtual ve::Action* runActionDelay(float delay, const std::function<void()>& fn);
    virtual ve::Action* runActionRepeat(float delay, unsigned int times, const std::function<void()>& fn);
    virtual ve::Action* runActionRepeatForever(float delay, const std::function<void()>& fn);

    // A new node of the same class with this node's data, settings and children.
    virtual WJBase* clone(bool withTouch = true, bool copyPlainChildren = true) = 0;

    // --- switches ---
    virtual void setEnabled(bool enabled, bool recursive = true);
    virtual bool isEnabled() const { return m_enabled; }
    virtual void setGrayEnabled(bool gray, bool recursive = true);
    virtual bool isGrayEnabled() const { return m_grayEnabled; }

    // --- picture swaps (a suffix beginning with "|" means: the file name itself) ---
    virtual void loadSpriteTextureAddSuffix(const char* suffix, const std::string& fileName, bool async) = 0;
    virtual void loadSpriteTextureRemoveSuffix(const char* suffix, bool async) = 0;

    bool isClickAble() const { return m_clickAble; }
    void setClickAble(bool on);
    bool isMoveAble() const { return m_moveAble; }
    void setMoveAble(bool on);
    bool isZoomAble() const { return m_zoomAble; }
    // A zoomable or rotatable node is always click-able.
    void setZoomAble(bool on, bool anchorToTouches = false);
    bool isRotateAble() const { return m_rotateAble; }
    void setRotateAble(bool on, bool anchorToTouches = false);
    bool isAnchorToTouches() const { return m_anchorToTouches; }
    bool getTouchSwallowsTouches() const { return m_touchSwallowsTouches; }
    void setTouchSwallowsTouches(bool swallow);
    int getTouchPriority() const { return m_touchPriority; }
    // 0: ordered by the scene graph. A scene-graph listener never becomes a fixed one.
    void setTouchPriority(int priority);
    // Like setTouchPriority, but listeners that already exist in scene-graph order are
    // registered again under the fixed priority.
    void forceTouchPriority(int priority);
    bool isRelativeMove() const { return m_relativeMove; }
    void setRelativeMove(bool on) { m_relativeMove = on; }
    // nodeSpace: the rectangle is in the node's own space; otherwise in world space.
    void setCustomizeTouchRect(const ve::Rect& rect, bool nodeSpace);
    void cancelCustomizeTouchRect() { m_customizeTouchRectEnabled = false; }
    const ve::Rect& getCustomizeTouchRect() const { return m_customizeTouchRect; }
    bool isCustomizeTouchRectEnabled() const { return m_customizeTouchRectEnabled; }
    bool isCustomizeTouchRectInNodeSpace() const { return m_customizeTouchRectNodeSpace; }
    bool isInvisibleTouchAble() const { return m_invisibleTouchAble; }
    void setInvisibleTouchAble(bool on) { m_invisibleTouchAble = on; }
    bool isAutoRegisterTouchEventListener() const { return m_autoRegisterTouchEventListener; }
    void setAutoRegisterTouchEventListener(bool on, bool recursive = false);

    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected);
    bool isClick() const { return m_isClick; }
    void setIsClick(bool click) { m_isClick = click; }
    bool isTouching() const { return m_touching; }
    bool isPinching() const { return m_pinching; }
    int getTouchId() const { return m_touchId; }

    // Press and selected look: a picture by suffix, the tint and the opacity.
    void setSelectedSpriteSuffix(const char* suffix, const std::string& fileName = "", bool async = false);
    void setSelectedFileName(const std::string& name) { setSelectedSpriteSuffix("|", name, false); }
    const char* getSelectedSpriteSuffix() const {
        return m_hasSelectedSuffix ? m_selectedSuffix.c_str() : nullptr;
    }
    const std::string& getSelectedFileName() const { return m_selectedFileName; }
    void setNormalFileName(const std::string& name) { m_normalFileName = name; }
    const std::string& getNormalFileName() const { return m_normalFileName; }
    void setDisabledSpriteSuffix(const char* suffix, const std::string& fileName = "");
    void setDisabledFileName(const std::string& name) { setDisabledSpriteSuffix("|", name); }
    const char* getDisabledSpriteSuffix() const {
        return m_hasDisabledSuffix ? m_disabledSuffix.c_str() : nullptr;
    }
    const std::string& getDisabledFileName() const { return m_disabledFileName; }
    WJBase* noClickMoveEffect();
    WJBase* defaultClickMoveEffect();
    void setEffect(bool on);

    float getUserTag() const { return m_userTag; }
    void setUserTag(float tag) { m_userTag = tag; }
    const std::string& getUserString() const { return m_userString; }
    void setUserString(const std::string& text) { m_userString = text; }
    // Retained while held.
    ve::RefCounted* getUserRef() const { return m_userRef; }
    void setUserRef(ve::RefCounted* ref);

    // Finishes the touch now: later moves and the finger-up are ignored, and the end
    // (click, move-ended, touch-ended as the touch now stands) comes in the next tick.
    void endThisTouch(ve::Touch* touch);
    // Drops the touch without any callback.
    void cancelThisTouch(ve::Touch* touch);
    void resetVariable();

    // --- saved properties ---
    void saveCurrentPosition();
    void saveCurrentScale();
    void saveCurrentZOrder();
    void saveCurrentGlobalZOrder();
    void saveCurrentRotation();
    void saveCurrentVisible();
    void saveCurrentEnabled(bool recursive = false);
    void saveCurrentOpacity();
    // Position, rotation, scale, z-orders, visibility, enabled (not recursive), opacity.
    void saveCurrentProperties();
    // A duration above 0 animates; otherwise the value is set at once.
    void restoreSavedPosition(float duration = 0);
    // Enabled set to enabledBefore, a wait, the move, enabled set to enabledAfter, then fn.
    void restoreSavedPosition(float duration, bool enabledBefore, bool enabledAfter, bool recursive,
                              float delay, const std::function<void()>& fn);
    void restoreSavedScale(float duration = 0);
    void restoreSavedZOrder();
    void restoreSavedGlobalZOrder();
    void restoreSavedRotation(float duration = 0);
    void restoreSavedVisible();
    void restoreSavedEnabled(bool recursive = false);
    void restoreSavedOpacity(float duration = 0);

    const ve::Vec2& getSavedPosition() const { return m_savedPosition; }
    void setSavedPosition(const ve::Vec2& position) { m_savedPosition = position; }
    float getSavedScaleX() const { return m_savedScaleX; }
    void setSavedScaleX(float scale) { m_savedScaleX = scale; }
    float getSavedScaleY() const { return m_savedScaleY; }
    void setSavedScaleY(float scale) { m_savedScaleY = scale; }
    int getSavedZOrder() const { return m_savedZOrder; }
    void setSavedZOrder(int z) { m_savedZOrder = z; }
    int getSavedGlobalZOrder() const { return m_savedGlobalZOrder; }
    void setSavedGlobalZOrder(int z) { m_savedGlobalZOrder = z; }
    float getSavedRotation() const { return m_savedRotation; }
    void setSavedRotation(float rotation) { m_savedRotation = rotation; }
    bool getSavedVisible() const { return m_savedVisible; }
    void setSavedVisible(bool visible) { m_savedVisible = visible; }
    bool getSavedEnabled() const { return m_savedEnabled; }
    // recursive: also the saved flag of the direct framework children.
    void setSavedEnabled(bool enabled, bool recursive = false);
    uint8_t getSavedOpacity() const { return m_savedOpacity; }
    void setSavedOpacity(uint8_t opacity) { m_savedOpacity = opacity; }

    // --- coordinates (world = screen space) ---
    ve::Vec2 getPositionWorld() const;
    void setPositionWorld(const ve::Vec2& point);
    ve::Vec2 getPositionInNode(ve::Node* other) const;
    ve::Vec2 getPositionFromNode(ve::Node* other) const;
    void setPositionFromNode(ve::Node* other);
    ve::Vec2 getScaleFromNode(ve::Node* other) const;
    ve::Vec2 getScaleInNode(ve::Node* other) const;
    float getRotationFromNode(ve::Node* other) const;
    ve::Vec2 getRotationFromNodeXY(ve::Node* other) const;
    float getRotationInNode(ve::Node* other) const;
    ve::Vec2 getRotationInNodeXY(ve::Node* other) const;

    // --- following (the followed node is retained while followed) ---
    void followNode(ve::Node* node, const ve::Vec2& offset = ve::Vec2::ZERO, bool followScale = false,
                    bool followRotation = false);
    ve::Node* getFollowingNode() const { return m_followNode; }

    // --- cloning ---
    // zOrder -99999 keeps this node's own local z-order.
    WJBase* cloneToNode(ve::Node* parent, int zOrder = -99999, bool withTouch = true,
                        bool copyPlainChildren = true);
    static void cloneSubNodes(ve::Node* from, ve::Node* to, bool withTouch, bool copyPlainChildren);
    static void copyProperties(WJBase* from, WJBase* to, bool withTouch);

protected:
    explicit WJBase(ve::Node* node);

    // Whether press feedback shows on this node.
    bool feedbackApplies() const;
    // The event of the current touch; position in parent space.
    void fillEvent(WJTouchEvent& event, ve::Touch* touch);
    void finishTouch(ve::Touch* touch, WJTouchEvent* event);
    void followUpdate();
    // The grey program for a node that draws a picture (no-op for other nodes).
    static void applyGrayProgram(ve::Node* node, bool gray);

    ve::Node* m_node = nullptr;

    WJTouchCheck m_onTouchAble;
    WJTouchCallback m_onClick;
    WJTouchCallback m_onDoubleClick;
    WJTouchCheck m_onWillMoveTo;
    WJTouchCallback m_onMoving;
    WJTouchCallback m_onMoveEnded;
    WJTouchCallback m_onTouchEnded;
    WJTouchCallback m_onTouchCancelled;
    WJSelectCallback m_onSelected;

    bool m_clickAble = false;
    bool m_moveAble = false;
    bool m_zoomAble = false;
    bool m_rotateAble = false;
    bool m_anchorToTouches = false;
    bool m_touchSwallowsTouches = true;
    int m_touchPriority = 0;
    bool m_relativeMove = true;
    ve::Rect m_customizeTouchRect;
    bool m_customizeTouchRectEnabled = false;
    bool m_customizeTouchRectNodeSpace = true;
    bool m_enabled = true;
    bool m_invisibleTouchAble = false;
    bool m_grayEnabled = false;
    int64_t m_doubleClickSpeed = 250;
    bool m_clickEffect = true;
    bool m_moveEffect = true;
    bool m_horizontalMove = true;
    bool m_verticalMove = true;
    ve::Rect m_moveAbleRect;
    float m_zoomMinScale = 0.5f;
    float m_zoomMaxScale = 2.0f;
    bool m_effectOpacityEnabled = true;
    uint8_t m_effectOpacity = 200;
    bool m_effectColorEnabled = true;
    ve::Color3B m_effectColor = ve::Color3B(166, 166, 166);
    bool m_touchOneNodeOnce = true;
    int m_animationActionTag = 0;
    std::string m_selectedSuffix;
    bool m_hasSelectedSuffix = false;
    std::string m_selectedFileName;
    bool m_selectedAsync = false;
    std::string m_normalFileName;
    std::string m_disabledSuffix;
    bool m_hasDisabledSuffix = false;
    std::string m_disabledFileName;
    bool m_autoRegisterTouchEventListener = true;
    float m_userTag = -1.0f;
    std::string m_userString;
    ve::Retained<ve::RefCounted> m_userRef;

    bool m_isSelected = false;
    bool m_isClick = false;

    bool m_touching = false;
    bool m_pinching = false;
    bool m_multiTouched = false;
    bool m_touchClosed = false;
    bool m_firstMove = false;
    bool m_movingRight = false;
    bool m_movingUp = false;
    int m_touchId = -1;
    int m_firstTouchId = -1;
    int m_secondTouchId = -1;
    ve::Vec2 m_startPosition;
    ve::Vec2 m_startTouchInParent;
    ve::Vec2 m_startTouch;
    ve::Vec2 m_lastTouchInParent;
    ve::Vec2 m_lastTouch;
    ve::Vec2 m_turnPoint;
    ve::Vec2 m_maxDrag;
    int64_t m_touchBeganTime = 0;
    int64_t m_lastClickTime = 0;
    double m_lastPinchDistance = 0;
    double m_lastPinchAngle = 0;

    ve::Retained<ve::TouchListener> m_oneByOneListener;
    ve::Retained<ve::MultiTouchListener> m_allAtOnceListener;

    ve::Vec2 m_savedPosition;
    float m_savedScaleX = 1.0f;
    float m_savedScaleY = 1.0f;
    int m_savedZOrder = 0;
    int m_savedGlobalZOrder = 0;
    float m_savedRotation = 0;
    bool m_savedEnabled = true;
    bool m_savedVisible = true;
    uint8_t m_savedOpacity = 255;

    ve::Retained<ve::Node> m_followNode;
    ve::Vec2 m_followOffset;
    bool m_followScale = false;
    bool m_followRotation = false;
};
