/*
 * Measures the memory of a process that only creates a context and presents one cleared frame; a
 * failed context or result file gives exit code 1.
 */
#include <GLES2/gl2.h>

#include "ChildModes.h"
#include "ChildProcess.h"
#include "engine/platform/HeadlessContext.h"

namespace vb {

int runStartupFloor(const std::string& resultFile) {
    ve::HeadlessContext context;
    if (!context.create(1363, 768)) return 1;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glFinish();
    context.swapBuffers();
    // Read before destroy(): VmHWM keeps its peak, but RssFile and RssAnon are current values that
    // could drop with the context.
    const bool written = writeResults(resultFile, {{"peak_rss_bytes", statusBytes("VmHWM:")},
                                                   {"peak_file_bytes", statusBytes("RssFile:")},
                                                   {"peak_anonymous_bytes", statusBytes("RssAnon:")}});
    context.destroy();
    return written ? 0 : 1;
}

} // namespace vb
