// Names of the numbered host actions, for log lines that a person can read.
#pragma once

namespace ve {

// The game's name for the action ("showAds" for 12), or "unknown".
const char* hostActionName(int action);

} // namespace ve
