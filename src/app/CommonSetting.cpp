// Settings of the CommonTemplate table by name.
#include "config/CommonTemplate.h"
#include "sound/Common.h"

std::string Common::getGoogleSetting(const std::string& name) {
    CommonTemplate* row = CommonTemplate::Tem("Google:" + name);
    return row ? row->value : "";
}
