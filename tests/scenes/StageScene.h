// A scene of any number on the scene frame, with a layout of the pack, counting the presses
// of its reset button.
#pragma once

#include "scenes/PBase.h"

// A scene of any number on the frame, with a layout of the pack.
class StageScene : public PBase {
public:
    static StageScene* create(int number, const char* layout = "game/json/main01.json") {
        auto* scene = new StageScene();
        return ve::created(scene, scene->initStage(number, layout));
    }
    int getGameNumber() const override { return m_number; }
    void resetButtonOnClick() override { ++resets; }
    int resets = 0;

private:
    bool initStage(int number, const char* layout) {
        m_number = number;
        if (!PBase::init(nullptr)) return false;
        return !layout || initSceneJson(layout);
    }
    int m_number = 0;
};
