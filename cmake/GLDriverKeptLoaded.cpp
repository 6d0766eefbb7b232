// Linked into every GL test executable of sanitized builds: Mesa's GL driver is loaded when the
// process starts and stays until it ends, whichever test opens or closes a window, so that the
// leak checker can still name the driver's frames at exit (tests/support/GLTestSupport.h).
#include "support/GLTestSupport.h"

namespace {
[[maybe_unused]] const bool g_driverKept = (vt::keepGLDriverForLeakReports(), true);
} // namespace
