// Linked into the game and the GL test executables of sanitized builds: Mesa's GL driver is
// loaded when the process starts and stays until it ends. The window library lets it go when
// its window closes, and then the leak checker, which reports at exit, could no longer name the
// driver's frames nor match them with tests/support/lsan.supp, and the thread checker, told to
// leave the driver's calls alone (tests/support/tsan.supp), stops the run when it is unloaded.
#include <EGL/egl.h>
#include <dlfcn.h>

#include <string>

namespace {

bool keepGLDriverLoaded() {
    // Mesa's drivers live in dri/ beside the GL libraries; a handle that is never closed, of a
    // library loaded not to be deleted, keeps the software driver in the process.
    Dl_info info;
    if (!dladdr(reinterpret_cast<void*>(&eglGetDisplay), &info) || !info.dli_fname) return false;
    std::string folder = info.dli_fname;
    folder.erase(folder.find_last_of('/') + 1);
    return dlopen((folder + "dri/swrast_dri.so").c_str(), RTLD_LAZY | RTLD_NODELETE) != nullptr;
}

[[maybe_unused]] const bool g_driverKept = keepGLDriverLoaded();

} // namespace
