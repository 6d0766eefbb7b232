/*
 * Reads and changes nodes handed in by the caller and keeps nothing between calls. Transform
 * queries and particle creation go on to WJUtils. The animations are built as actions and run on
 * the node, where the two fixed tags let pulses and jumps be stopped later; floating and sideways
 * moves get no tag here. The hit test decodes a picture file and the blur runs the renderer, so
 * both finish their work inside the call and cost accordingly.
 */
#include "model/NBUtils.h"

#include <cmath>
#include <cstdlib>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/platform/Director.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeDrawing.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/scheduler/Scheduler.h"
#include "sound/Common.h"
#include "wj/base/WJSprite.h"
#include "wj/effects/WJSpriteShaderBlurQuick.h"
#include "wj/paint/WJGraphics.h"
#include "wj/utils/WJUtils.h"

namespace {

const char* kTag = "WJUtils";

void logLine(const char* routine, const char* message) {
    VE_LOGD(kTag, "%s: %s", routine, message);
}

} // namespace

bool NBUtils::isFileExists(const std::string& path) {
    return !path.empty() && ve::FileUtils::getInstance()->isFileExist(path);
}

// --- world transforms ---

float NBUtils::getNodeToWorldScaleX(ve::Node* node) {
    return WJUtils::getNodeToWorldScale(node).x;
}

float NBUtils::getNodeToWorldScaleY(ve::Node* node) {
    return WJUtils::getNodeToWorldScale(node).y;
}

ve::Vec2 NBUtils::getNodeToWorldScale(ve::Node* node) {
    return WJUtils::getNodeToWorldScale(node);
}

float NBUtils::getNodeToWorldRotation(ve::Node* node) {
    return WJUtils::getNodeToWorldRotation(node);
}

void NBUtils::reorderNodeToOtherParent(ve::Node* node, ve::Node* newParent) {
    if (!node || !newParent) return;
    ve::Vec2 position = node->getPosition();
    // A node without a parent keeps its position unchanged, taken as already being in the new
    // parent's space.
    if (ve::Node* parent = node->getParent())
        position = newParent->convertToNodeSpace(parent->convertToWorldSpace(position));
    // Measured before the node leaves its ancestors.
    ve::Vec2 scale = getNodeToWorldScale(node);
    // Rotations add up along the ancestors, so taking away the new parent's total leaves the
    // node's own share: 50 degrees in the world under a parent at 20 gives 30.
    float rotation = getNodeToWorldRotation(node) - getNodeToWorldRotation(newParent);
    int z = node->getLocalZOrder();

    // The old parent's reference may be the last one, so the node is held here until the new
    // parent has taken it.
    node->retain();
    node->removeFromParentAndCleanup(false);
    node->setPosition(position);
    node->setScaleX(scale.x);
    node->setScaleY(scale.y);
    node->setRotation(rotation);
    newParent->addChild(node, z);
    node->release();
}

// --- looping animations ---

void NBUtils::playAniWithBigSmallScale(ve::Node* node, float a, float b, float duration, int count) {
    if (!node) return;
    // The first leg starts from whatever scale the node has now; it swings between a and b only
    // after reaching b once. With a duration of 0.5 one round takes 1 second.
    auto* pulse = ve::Sequence::create(ve::EaseIn::create(ve::ScaleTo::create(duration, b), 1.0f),
                                       ve::EaseOut::create(ve::ScaleTo::create(duration, a), 1.0f));
    // Both arms are cast to the common base because the conditional operator needs a single type
    // for its result.
    ve::Action* action = count < 1 ? static_cast<ve::Action*>(ve::RepeatForever::create(pulse))
                                   : static_cast<ve::Action*>(ve::Repeat::create(pulse, count));
    action->setTag(kBigSmallScaleTag);
    node->runAction(action);
}

void NBUtils::stopAniWithAllBigSmallScale(ve::Node* node) {
    if (node) node->stopActionByTag(kBigSmallScaleTag);
}

void NBUtils::playAniWithJump(ve::Node* node, const std::function<void()>& callback, bool repeat, float delay,
                              float duration, float height, int jumps) {
    if (!node) return;
    // The landing point is the node's position at this moment, so the node should already stand
    // where it is to come down.
    ve::ActionInterval* jump = ve::JumpTo::create(duration, node->getPosition(), height, jumps);
    if (callback) jump = ve::Sequence::create(jump, ve::Call::create(callback));
    ve::Action* action = jump;
    // The callback is already part of the jump being repeated, so it runs after each landing and
    // before the wait. With duration 0.5 and delay 2 it runs at 0.5, 3.0 and 5.5 seconds.
    if (repeat) action = ve::RepeatForever::create(ve::Sequence::create(jump, ve::Delay::create(delay)));
    action->setTag(kJumpTag);
    node->runAction(action);
}

void NBUtils::playAniWithJumpToPostion(ve::Node* node, const ve::Vec2& position,
                                       const std::function<void()>& callback, float duration, float height,
                                       int jumps) {
    if (!node) return;
    ve::ActionInterval* jump = ve::JumpTo::create(duration, position, height, jumps);
    if (callback) jump = ve::Sequence::create(jump, ve::Call::create(callback));
    // Shares the tag of the jump on the spot, so stopAniWithAllJump ends this one too. The
    // callback is the last step of the same action, so a jump stopped in the air never calls it.
    jump->setTag(kJumpTag);
    node->runAction(jump);
}

void NBUtils::stopAniWithAllJump(ve::Node* node) {
    if (node) node->stopActionByTag(kJumpTag);
}

void NBUtils::playAniWithFloating(ve::Node* node, bool repeat, float duration, float distance) {
    if (!node) return;
    // The two moves are relative and opposite, so each round ends where it began and the node may
    // stand anywhere beforehand.
    ve::ActionInterval* floating = ve::Sequence::create(
        ve::EaseInOut::create(ve::MoveBy::create(duration, ve::Vec2(0, distance)), 1.0f),
        ve::EaseInOut::create(ve::MoveBy::create(duration, ve::Vec2(0, -distance)), 1.0f));
    node->runAction(repeat ? static_cast<ve::Action*>(ve::RepeatForever::create(floating)) : floating);
}

void NBUtils::playAniWithLeftAndRightMove(ve::Node* node, int direction, bool repeat, float duration,
                                          float distance) {
    if (!node) return;
    // The direction is a factor: 1 goes right first, -1 goes left first, and 0 leaves the node in
    // place.
    ve::Vec2 step(distance * direction, 0);
    ve::ActionInterval* move =
        ve::Sequence::create(ve::MoveBy::create(duration, step), ve::MoveBy::create(duration, -step));
    node->runAction(repeat ? static_cast<ve::Action*>(ve::RepeatForever::create(move)) : move);
}

void NBUtils::playAniWithLeftAndRightMove(ve::Node* node, int count, float duration, float distance,
                                          bool fade) {
    if (!node) return;
    // With distance 40 and duration 1 the node is 20 left of its start at 0.5 s, 20 right at 1.5 s
    // and back at 2 s, so one swing takes twice the duration.
    ve::ActionInterval* swing =
        ve::Sequence::create(ve::MoveBy::create(duration / 2, ve::Vec2(-distance / 2, 0)),
                             ve::MoveBy::create(duration, ve::Vec2(distance, 0)),
                             ve::MoveBy::create(duration / 2, ve::Vec2(-distance / 2, 0)));
    // An earlier call may have left the node faded out, and it would then swing unseen.
    if (fade) node->setOpacity(255);
    // Swinging for ever never reaches the fade.
    if (count <= 0) {
        node->runAction(ve::RepeatForever::create(swing));
        return;
    }
    // The count is at least 1 here, so the conversion to unsigned cannot wrap to a huge number.
    ve::ActionInterval* swings = ve::Repeat::create(swing, static_cast<unsigned int>(count));
    if (fade) swings = ve::Sequence::create(swings, ve::FadeOut::create(0.2f));
    node->runAction(swings);
}

// --- pixel hit test ---

// Rows are counted from the top of the picture. The picture's own size decides what can be
// read: a trimmed frame or a texture sprite may be shown at another content size.
bool NBUtils::isAlphaWithThisPos(WJSprite* sprite, const ve::Vec2& worldPoint, int threshold) {
    const char* routine = "isAlphaWithThisPos";
    if (!sprite) {
        logLine(routine, "No CheckSprite!");
        return false;
    }
    ve::Vec2 point = sprite->convertToNodeSpace(worldPoint);
    // Node y grows upwards while rows grow downwards. At a height of 100, y 99.5 gives row 0 and y
    // 0.5 gives row 99, while y 0 gives row 100 and counts as outside.
    const ve::Size& size = sprite->getContentSize();
    // Floor, not truncation: a point just left of or above the picture is outside it.
    float column = std::floor(point.x), row = std::floor(size.height - point.y);
    // Written as a negated range test so that a NaN coordinate, which fails every comparison, is
    // also turned away before the conversion to int.
    if (!(column >= 0 && column < size.width && row >= 0 && row < size.height)) {
        logLine(routine, "checkPos No in ckeckSprite!");
        return false;
    }
    int x = static_cast<int>(column), y = static_cast<int>(row);
    // A sprite without a file name has nothing to decode and counts as a miss, as does a file that
    // fails to load.
    ve::Image* image = sprite->getSpriteFileName().empty() ? nullptr : ve::Image::create();
    if (!image || !image->initWithImageFile(sprite->getSpriteFileName()) || x >= image->getWidth() ||
        y >= image->getHeight()) {
        logLine(routine, "checkPos No in ckeckSprite!");
        return false;
    }
    int alpha = static_cast<int>(WJGraphics::getImagePointColor(image, x, y) >> 24);
    // The comparison is strict: with a threshold of 0, alpha 0 misses and alpha 1 hits.
    if (alpha > threshold) {
        VE_LOGD(kTag, "%s: this pixel more than %i", routine, threshold);
        return true;
    }
    VE_LOGD(kTag, "%s: this pixel no more tham %i", routine, threshold);
    return false;
}

// --- calendar and text ---

int NBUtils::weekDay(int year, int month, int day) {
    // January and February count as months 13 and 14 of the year before.
    if (month < 3) {
        month += 12;
        year -= 1;
    }
    int c = year / 100;
    int y = year % 100;
    // Zeller's congruence, shifted so that Monday comes out as 1. For weekDay(2024, 1, 1) the
    // month is 13 of 2023, so c is 20 and y is 23: 1 + 23 + 5 + 5 + 36 - 40 - 1 = 29, and 29 % 7 =
    // 1, a Monday.
    int w = day + y + y / 4 + c / 4 + (26 * (month + 1)) / 10 - 2 * c - 1;
    // A C++ remainder takes the sign of the dividend, so a negative sum is lifted by 7: -3 gives
    // 4, and -7 gives 7, still Sunday.
    if (w < 0) return w % 7 + 7;
    int result = w % 7;
    return result == 0 ? 7 : result;
}

std::string NBUtils::getSubString(const std::string& text, int first, int last) {
    // Held as an int so that size - 1 is -1 for an empty text instead of wrapping. Positions count
    // bytes: "princess" from 2 to 4 gives "inc".
    int size = static_cast<int>(text.size());
    if (last > size - 1) last = size - 1;
    if (first < 0 || first >= size || last < first) return "";
    return text.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1));
}

int NBUtils::getWeekDayDifferWithSystemYMD(int weekday) {
    if (weekday < 1 || weekday > 7) return -1;
    std::string today = WJUtils::getSystemYMD();
    // The text is read as four digits of year, two of month and two of day; anything shorter
    // cannot be split that way.
    if (today.size() < 8) return -1;
    int year = std::atoi(today.substr(0, 4).c_str());
    int month = std::atoi(today.substr(4, 2).c_str());
    int day = std::atoi(today.substr(6, 2).c_str());
    int todayWeekday = weekDay(year, month, day);
    // Puts Sunday at the start of the week: on a Sunday, asking for Monday (1) gives 1 and not -6.
    // On a Wednesday, asking for Friday gives 5 - 3 = 2.
    if (todayWeekday == 7) todayWeekday = 0;
    return weekday - todayWeekday;
}

// --- particles and sounds ---

ve::ParticleSystem* NBUtils::playPartilce(const std::string& file, ve::Node* parent, const char* soundKey,
                                          int z, bool autoRemove, bool centered, const ve::Vec2& position,
                                          float scale, float rotation) {
    ve::ParticleSystem* particle =
        WJUtils::playParticle(file, parent, z, autoRemove, centered, position, scale, rotation);
    // A null key means a silent effect.
    if (soundKey) Common::sound.play(soundKey);
    return particle;
}

void NBUtils::setFinishCallBackWithSound(const std::string& soundKey, const SoundFinished& callback) {
    int id = Common::sound.play(soundKey);
    // The sound has been started by now, so leaving out the callback only skips the wait for its
    // end.
    if (!callback) return;
    if (id == ve::AudioEngine::kInvalidId) {
        // Handed to the scheduler so that the callback does not run inside the caller's own call.
        // It is captured by value because the caller's function object may be gone by then.
        ve::Director::getInstance()->getScheduler()->performFunctionInMainThread(
            [callback] { callback(ve::AudioEngine::kInvalidId, ""); });
        return;
    }
    ve::AudioEngine::setFinishCallback(id, callback);
}

// --- blurred copy ---

// Two passes through window-sized render textures: the source drawn sharp into the first,
// then the first drawn through the blur program into the second, which stays in the parent.
// Both are drawn at once, so the first can go and the source is back in place before
// anything else sees it.
ve::RenderTexture* NBUtils::shaderBlurQuickWithNode(ve::Node* parent, ve::Node* source, int z) {
    const char* routine = "shaderBlurQuickWithNode";
    if (!parent || !source) {
        logLine(routine, "no parent or source");
        return nullptr;
    }
    ve::Renderer* renderer = ve::Renderer::hasInstance() ? ve::Renderer::getInstance() : nullptr;
    ve::ShaderProgram* blur = WJSpriteShaderBlurQuick::getShader();
    // This routine runs the renderer itself further down, so it refuses to start while a frame is
    // being drawn.
    if (!renderer || !blur || renderer->isRendering()) {
        logLine(routine, "nothing to draw with");
        return nullptr;
    }
    ve::Size window = ve::Director::getInstance()->getWinSize();
    int width = static_cast<int>(window.width), height = static_cast<int>(window.height);
    ve::Vec2 centre(window.width * 0.5f, window.height * 0.5f);
    ve::RenderTexture* sharp = ve::RenderTexture::create(width, height);
    ve::RenderTexture* blurred = ve::RenderTexture::create(width, height);
    if (!sharp || !blurred) {
        logLine(routine, "no render texture");
        return nullptr;
    }

    sharp->setAntiAliasTexParameters();
    sharp->setPosition(centre);
    // The source is moved to the middle so that it lands in the centre of the texture wherever it
    // stands in the scene. The early returns all lie above this point, so none can leave it
    // displaced.
    ve::Vec2 place = source->getPosition();
    sharp->beginWithClear(0, 0, 0, 0);
    source->setPosition(centre);
    ve::visitNode(renderer, source);
    sharp->end();

    ve::ProgramState* state = ve::ProgramState::create(blur);
    // The uniform receives the inverse of the window size, the step of one pixel in texture
    // coordinates: 0.001 and 0.002 for a window of 1000 by 500.
    state->setUniformVec2("resolution", 1.0f / window.width, 1.0f / window.height);
    // The program sits on the first texture's sprite, so it takes effect when that sprite is drawn
    // into the second texture.
    sharp->getSprite()->setProgramState(state);

    blurred->setAntiAliasTexParameters();
    blurred->setPosition(centre);
    blurred->beginWithClear(0, 0, 0, 0);
    ve::visitNode(renderer, sharp);
    blurred->end();
    // Runs both passes now, while the first texture still exists and before the source goes back
    // to its place.
    renderer->render();
    source->setPosition(place);

    blurred->getSprite()->setBlendFunc(ve::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // The centre position set above counts in the parent's space, so the copy covers the window
    // only under an unscaled parent whose origin is the window's corner.
    parent->addChild(blurred, z);
    return blurred;
}
