// NBUtils: the game's small static helpers. A file test for every picture path of the
// princess and the panel, world transforms and re-parenting a node without moving it on
// screen, looping node animations with fixed action tags, a pixel-alpha hit test, weekday
// arithmetic, particle and sound helpers, and a blurred still copy of a node. No state.
// Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Vec2.h"

namespace ve {
class Node;
class ParticleSystem;
class RenderTexture;
} // namespace ve

class WJSprite;

class NBUtils {
public:
    // Action tags of the looping animations, so the stop operations find them.
    static constexpr int kBigSmallScaleTag = 2334;
    static constexpr int kJumpTag = 2333;

    // --- files ---
    // Through the search paths (a language folder first).
    static bool isFileExists(const std::string& path);

    // --- world transforms ---
    // Products of the scales of the node and its ancestors.
    static float getNodeToWorldScaleX(ve::Node* node);
    static float getNodeToWorldScaleY(ve::Node* node);
    static ve::Vec2 getNodeToWorldScale(ve::Node* node);
    // Sum of the (skew-x) rotations of the node and its ancestors, in degrees.
    static float getNodeToWorldRotation(ve::Node* node);
    // Moves the node under another parent keeping where it is drawn: position converted
    // through both parents, world scales and the rotation relative to the new parent, same
    // local z-order. The scales are world scales, so the new parent is expected unscaled.
    static void reorderNodeToOtherParent(ve::Node* node, ve::Node* newParent);

    // --- looping animations ---
    // To scale b and back to a, each in duration seconds; count times, for ever below 1.
    static void playAniWithBigSmallScale(ve::Node* node, float a, float b, float duration, int count);
    static void stopAniWithAllBigSmallScale(ve::Node* node);
    // A jump on the spot, then the callback; with repeat, a wait and again for ever.
    static void playAniWithJump(ve::Node* node, const std::function<void()>& callback, bool repeat,
                                float delay, float duration, float height, int jumps);
    static void playAniWithJumpToPostion(ve::Node* node, const ve::Vec2& position,
                                         const std::function<void()>& callback, float duration, float height,
                                         int jumps);
    static void stopAniWithAllJump(ve::Node* node);
    // Up by distance and back, each in duration (eased in and out).
    static void playAniWithFloating(ve::Node* node, bool repeat, float duration, float distance);
    // Sideways by distance × direction and back.
    static void playAniWithLeftAndRightMove(ve::Node* node, int direction, bool repeat, float duration,
                                            float distance);
    // A swing about the start: half left, whole right, half left; count times, for ever at 0
    // or less; with fade, shown at full opacity first and faded out after the swings.
    static void playAniWithLeftAndRightMove(ve::Node* node, int count, float duration, float distance,
                                            bool fade);

    // --- pixel hit test ---
    // Whether the sprite's picture is more opaque than the threshold at a world point. The
    // picture is decoded from the sprite's file on every call.
    static bool isAlphaWithThisPos(WJSprite* sprite, const ve::Vec2& worldPoint, int threshold);

    // --- calendar and text ---
    // 1 (Monday) to 7 (Sunday).
    static int weekDay(int year, int month, int day);
    // Characters first to last inclusive, last clipped to the text; "" when first is
    // negative, past the end, or after last.
    static std::string getSubString(const std::string& text, int first, int last);
    // weekday - today's weekday, with a Sunday today counting as 0; -1 for a weekday
    // outside 1 to 7.
    static int getWeekDayDifferWithSystemYMD(int weekday);

    // --- particles and sounds ---
    // A particle effect from file added to parent (named after the file): centred in the
    // parent's content when asked, else at position. The sound key plays even when the
    // effect cannot be made; null then.
    static ve::ParticleSystem* playPartilce(const std::string& file, ve::Node* parent, const char* soundKey,
                                            int z, bool autoRemove, bool centered,
                                            const ve::Vec2& position = ve::Vec2::ZERO, float scale = 1.0f,
                                            float rotation = 0.0f);
    using SoundFinished = std::function<void(int audioId, const std::string& file)>;
    // Plays the key and calls back when that playback ends. A key that does not play calls
    // back on the next tick with id -1 and an empty path, so nobody waits for ever.
    static void setFinishCallBackWithSound(const std::string& soundKey, const SoundFinished& callback);

    // --- blurred copy ---
    // A blurred still picture of the source, window-sized and centred in the window, added
    // to parent at z (drawn at once); the source is left as it was. Null (logged) without a
    // parent, a source or the blur program (no GL).
    static ve::RenderTexture* shaderBlurQuickWithNode(ve::Node* parent, ve::Node* source, int z);
};
