// The frame after the running scene changed hands the heap's free pages back to the system,
// and a frame without a change does not: holes freed in the middle of the heap stop being
// resident only then.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "main/HeapUpkeep.h"
#include "support/TestSupport.h"

namespace {

double residentBytes() {
    std::ifstream in("/proc/self/statm");
    double pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * double(sysconf(_SC_PAGESIZE));
}

class HeapUpkeepTest : public vt::EngineTest {
protected:
    // About 26 MB freed in holes of 432 KB between blocks still in use, so the heap cannot
    // shrink from its end.
    void leaveHoles() {
        constexpr size_t kBlock = 48 * 1024;
        for (int i = 0; i < 600; ++i) {
            m_blocks.emplace_back(new char[kBlock]);
            std::memset(m_blocks.back().get(), 1, kBlock);
        }
        for (size_t i = 0; i < m_blocks.size(); ++i)
            if (i % 10 != 9) m_blocks[i].reset();
    }
    void frame() { ve::Director::getInstance()->mainLoop(1.0f / 60); }

private:
    std::vector<std::unique_ptr<char[]>> m_blocks;
};

TEST_F(HeapUpkeepTest, FreePagesGoBackTheFrameAfterASceneChange) {
#ifndef __GLIBC__
    GTEST_SKIP() << "only the GNU C library's heap is trimmed";
#endif
    ve::Director* director = ve::Director::getInstance();
    director->runWithScene(ve::Scene::create());
    vm::trimHeapAfterSceneChanges();
    frame();
    frame();
    leaveHoles();
    const double withHoles = residentBytes();
    frame();
    EXPECT_GT(residentBytes(), withHoles - 8e6) << "trimmed in a frame without a scene change";
    director->replaceScene(ve::Scene::create());
    frame(); // the new scene runs from the end of this frame
    frame();
    EXPECT_LT(residentBytes(), withHoles - 16e6);
}

} // namespace
