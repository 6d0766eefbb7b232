// Settings of the CommonTemplate table by name.
#include "app/Common.h"
#include "config/CommonTemplate.h"

std::string Common::getGoogleSetting(const std::string& name) {
    CommonTemplate* row = CommonTemplate::Tem("Google:" + name);
    return row ? row->value : "";
}
