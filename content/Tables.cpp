// The XML tables: the first look of every princess and the localised photograph labels, with
// French and German copies in their language folders.
#include <string>

#include "Pack.h"
#include "Plist.h"
#include "Princess.h"
#include "Tree.h"

namespace content {

namespace {

const char* kParts[15] = {"eyeBrow",  "eye",       "eyeShadow",  "mascara", "lip",
                          "hair",     "tiara",     "veil",       "earings", "necklace",
                          "bracelet", "dressLong", "dressShort", "shoe",    "bouquet"};

void messages(const std::string& path, const char* share, const char* email, const char* photos) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XML_TABLE>\n";
    const std::pair<const char*, const char*> rows[] = {
        {"snapshot:email", email}, {"snapshot:photos", photos}, {"snapshot:share", share}};
    for (const auto& [key, text] : rows)
        xml += "  <MessageTemplate Key=\"" + std::string(key) + "\" Text=\"" + xmlEscape(text) + "\"/>\n";
    xml += "</XML_TABLE>\n";
    tree().write(path, xml);
}

} // namespace

void writeTables() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XML_TABLE>\n";
    // a simple short dress, her own eyes and hair, no jewellery yet
    for (const auto& p : princesses())
        for (int part = 0; part < 15; ++part)
            xml += format("  <InitModelState Key=\"%s:%s\" StateNo=\"%d\"/>\n", p.key, kParts[part],
                          p.firstLook[part]);
    xml += "</XML_TABLE>\n";
    tree().write("configXml/InitModelState.xml", xml);
    messages("configXml/MessageTemplate.xml", "Share", "E-mail", "Photos");
    messages("configXml/MessageTemplate_Korean.xml", "공유", "이메일", "사진");
    messages("fr-fr/configXml/MessageTemplate.xml", "Partager", "E-mail", "Photos");
    messages("de-de/configXml/MessageTemplate.xml", "Teilen", "E-Mail", "Fotos");
}

} // namespace content
