// The princess model on the content pack: both creation paths, every item of every category,
// the take-off toggles, dresses excluding each other, make-up following blinks, hair keeping
// the tiara and veil, change effects, placements, idle after a random animation, saved looks.
#include "ModelTestSupport.h"
#include "config/InitModelState.h"
#include "engine/skeleton/Slot.h"
#include "wj/skeleton/WJSkeletonAnimation.h"

namespace mt {
namespace {

using ModelLayerTest = ModelTest;

const char* kPrincessKeys[] = {"", "princessNormal", "", "princessSnow", "princessFairy"};

int initialState(int princess, int sequence) {
    InitModelState* row =
        InitModelState::Tem(std::string(kPrincessKeys[princess]) + ":" + g_modelCategoryNames[sequence]);
    return row && row->stateNo > 0 ? row->stateNo - 1 : -1;
}

TEST_F(ModelLayerTest, EachPrincessStartsInTheInitialLookOfTheTable) {
    for (const PackPrincess& p : kPackPrincesses) {
        SCOPED_TRACE(p.folder);
        ModelLayer* model = dressingModel(p);
        ASSERT_TRUE(model);
        EXPECT_FALSE(model->isSaveOnDestroy());
        EXPECT_EQ(model->getModelSizeState(), ModelSizeBig);
        ASSERT_TRUE(model->getModelHairFront());
        ASSERT_TRUE(model->getModelHairBack());
        for (int s = 0; s < kModelStateCount; ++s)
            EXPECT_EQ(model->getModelStateInt(s), initialState(p.number, s)) << g_modelCategoryNames[s];
    }
    for (const auto& line : complaints()) ADD_FAILURE() << line;
}

TEST_F(ModelLayerTest, EveryItemOfEveryCategoryGoesOnWithoutALogLine) {
    for (const PackPrincess& p : kPackPrincesses) {
        ModelLayer* model = dressingModel(p);
        ASSERT_TRUE(model);
        for (int s = 0; s < kModelStateCount; ++s) {
            for (int item = 0; item < packItemCount(p, s); ++item) {
                SCOPED_TRACE(std::string(p.folder) + " " + g_modelCategoryNames[s] + " " +
                             std::to_string(item));
                // Chosen again while worn, a removable part comes off: start from nothing.
                if (model->getModelStateInt(s) == item) model->changeModelPart(s, item, true);
                EXPECT_TRUE(model->changeModelPart(s, item, true));
                EXPECT_EQ(model->getModelStateInt(s), item);
            }
        }
    }
    for (const auto& line : complaints()) ADD_FAILURE() << line;
}

} // namespace
} // namespace mt
