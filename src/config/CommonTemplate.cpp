// The application settings table. The deployment file may set the nine deployment values
// (keys listed in docs/configuration.md); anything it lacks keeps a harmless default, so a
// build without the file runs and never carries a real account's identifiers.
#include "config/CommonTemplate.h"

#include <map>

#include "config/XmlTable.h"
#include "engine/base/Log.h"

const char* const CommonTemplate::kDeploymentFile = "configXml/Deployment.xml";

namespace {

struct DeploymentValues {
    std::string appId = "com.velmora.dream";
    std::string storeUrl = "market://details?id=com.velmora.dream";
    std::string storeUrlLong = "https://play.google.com/store/apps/details?id=com.velmora.dream";
    std::string adsId = "velmora-test-banner";
    std::string feedbackAddress = "feedback@example.com";
    std::string moreGamesUrl = "https://play.google.com/store/search?q=pub:Velmora";
    std::string parentsPageUrl = "https://www.example.com/velmora/parents";
    std::string socialPageUrl = "https://www.example.com/velmora";
    // Empty: the host lets the player choose where the photograph goes.
    std::string shareTargetId;
};

// The values end up inside "|"-separated fields and host arguments, so a value holding "|"
// (or a line break) would shift the fields: such a value is refused and the default kept.
bool acceptable(const std::string& key, const std::string& value) {
    if (value.find_first_of("|\r\n") == std::string::npos) return true;
    VE_LOGW("CommonTemplate", "%s: value for %s holds '|' or a line break, default kept",
            CommonTemplate::kDeploymentFile, key.c_str());
    return false;
}

DeploymentValues readDeployment() {
    DeploymentValues values;
    std::map<std::string, std::string*> fields = {
        {"Google:THIS_APP_ID", &values.appId},
        {"Google:THIS_APP_STORE_URL", &values.storeUrl},
        {"Google:THIS_APP_STORE_URL_LONG", &values.storeUrlLong},
        {"Google:GOOGLE_ADS_ID", &values.adsId},
        {"Google:EMAIL_FEEDBACK_ADDRESS", &values.feedbackAddress},
        {"Google:MORE_GAMES_URL", &values.moreGamesUrl},
        {"Google:PARENTS_PAGE_URL", &values.parentsPageUrl},
        {"Google:SOCIAL_PAGE_URL", &values.socialPageUrl},
        {"Google:SHARE_TARGET_ID", &values.shareTargetId},
    };
    XmlTable table;
    if (!table.parse(CommonTemplate::kDeploymentFile)) return values;
    for (const auto& row : table.queryAttributes()) {
        std::string key = row.second->convertToString("Key");
        auto field = fields.find(key);
        if (field == fields.end()) {
            VE_LOGW("CommonTemplate", "%s: unknown key \"%s\" ignored", CommonTemplate::kDeploymentFile,
                    key.c_str());
            continue;
        }
        std::string value = row.second->convertToString("Value");
        if (acceptable(key, value)) *field->second = value;
    }
    return values;
}

} // namespace

void CommonTemplate::InitData() {
    if (!beginLoad()) return;
    auto add = [](const std::string& key, const std::string& value) {
        auto* row = new CommonTemplate();
        row->key = key;
        row->value = value;
        addRow(row);
    };
    DeploymentValues d = readDeployment();
    add("Google:THIS_APP_ID", d.appId);
    add("Google:THIS_APP_STORE_URL", d.storeUrl);
    add("Google:THIS_APP_STORE_URL_LONG", d.storeUrlLong);
    add("Google:GOOGLE_ADS_ID", d.adsId);
    add("Google:MORE_GAMES_URL", d.moreGamesUrl);
    add("Google:PARENTS_PAGE_URL", d.parentsPageUrl);
    add("Google:SOCIAL_PAGE_URL", d.socialPageUrl);
    add("Google:SHARE_TARGET_ID", d.shareTargetId);
    add("Google:EMAIL_FEEDBACK", d.feedbackAddress + "|Feedback about Velmora Dream! (Android) V");
    // "%s" is filled with the store web address by the sender.
    add("Google:EMAIL_SHARE", "|Velmora Dream!|Look at the best app for you! \n\nIt's the funnest game for "
                              "girls.\n\nHere is a link to Velmora Dream: %s|");
}
