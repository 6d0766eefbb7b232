// WJLayerJson1x: the reader of version-1 layout files (top-level "widgetTree"), kept for
// older screens such as the player-survey dialogs. Widgets carry flat lower-case "options";
// a child's position counts from its parent's anchor point; pictures can come from sprite
// sheets named by "textures"/"texturesPng". Animations are named lists of key frames per
// node, each turned into one tagged action (see WJJsonAnimation).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "wj/layout/WJJsonAnimation.h"
#include "wj/layout/WJLayerJson.h"

namespace ve {
class ActionInterval;
}

class WJLayerJson1x : public WJLayerJson {
public:
    static WJLayerJson1x* create(const std::string& path);

    ~WJLayerJson1x() override;

    bool initFromJson(const WJJsonValue* document, const std::string& path) override;

    ve::Node* createJsonNodeByType(const std::string& name, int type, const std::string& file1,
                                   const std::string& file2, bool horizontal) override;

    // --- animations (version 1 has no timeline object: every play returns null) ---
    WJActionTimeline* playAllAnimation(bool stopOthers, bool loop, ve::Node* target,
                                       const WJAnimationCallback& callback) override;
    WJActionTimeline* playAnimation(const std::string& name, bool stopOthers, bool loop, ve::Node* target,
                                    const WJAnimationCallback& callback) override;
    void stopAllAnimation() override;
    float getAnimationDuration(const std::string& name) override;
    virtual void stopAnimation(const std::string& name);
    virtual bool isAnimationLoop(const std::string& name);
    virtual bool isAnimationPlaying(const std::string& name);

    bool isSpriteSheetMode() const { return m_spriteSheetMode; }
    // Null for an unknown name.
    WJJsonAnimation* getJsonAnimation(const std::string& name) const;
    int getJsonAnimationCount() const { return static_cast<int>(m_animations.size()); }

    // --- the reader ---
    static int getJsonNodeType(const WJJsonValue* object);
    // The "path" of the path object under key; null when there is none.
    static const char* getJsonOptionsPath(const WJJsonValue* options, const char* key);
    ve::Node* createAndReadJsonNode(const WJJsonValue* widget);
    ve::Node* readJsonNode(const WJJsonValue* widget, ve::Node* node);
    ve::Node* readJsonNodeOptions(const WJJsonValue* options, ve::Node* node, int& kindOut);

    void readAllJsonAnimation(const WJJsonValue* animationObject);
    void readJsonAnimation(const WJJsonValue* action);
    ve::Action* readJsonNodeAnimation(ve::Node* node, const WJJsonValue* entry, bool loop, float unitTime,
                                      float& durationInOut);
    ve::ActionInterval* readJsonNodeAnimationFrame(ve::Node* node, const WJJsonValue* frame, float seconds);

protected:
    friend class WJLayerJson;
    WJLayerJson1x() = default;

private:
    void loadSpriteSheets(const WJJsonValue* document, const std::string& path);
    // The picture of an image view or a button, by sprite-frame name or file.
    void initPicture(WJSprite* sprite, const std::string& picture);
    ve::Node* readImageViewOrButton(const WJJsonValue* options, ve::Node* node, int kind);
    void readPanel(const WJJsonValue* options, ve::Node* node);
    ve::Node* readScrollLayer(const WJJsonValue* options, const std::string& name, int kind);
    void readLabel(const WJJsonValue* options, ve::Node* node);
    ve::Node* readSkeleton(const WJJsonValue* options, const std::string& name);
    void readBMFont(const WJJsonValue* options, ve::Node* node);
    void readGeneral(const WJJsonValue* options, ve::Node* node, int kind);

    bool m_spriteSheetMode = false;
    std::map<std::string, std::unique_ptr<WJJsonAnimation>> m_animations; // in name order
};
