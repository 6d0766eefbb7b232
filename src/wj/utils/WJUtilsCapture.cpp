// Screen capture state of WJUtils: the switches clipping layers read while a capture draws.
#include "wj/utils/WJUtils.h"

bool WJUtils::s_isCaptureScreen = false;
bool WJUtils::s_isCaptureScreenFrameSize = false;
ve::Vec2 WJUtils::s_isCaptureScreenOffset;
