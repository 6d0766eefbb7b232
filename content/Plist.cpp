// Property-list XML output.
#include "Plist.h"

#include <string>

namespace content {

// Converts a J value to property-list XML by way of its JSON text. plistText() dumps the value and
// lets Reader go through the text once, appending XML as it goes. Reader's methods share the index
// i, and each leaves it just past what it has read, which is what the next one relies on. Keys and
// strings pass through xmlEscape(), which looks at each source character once, so the ampersands
// it adds are not escaped again.
std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

namespace {

// J keeps its members private; its compact JSON text is enough to walk it again.
struct Reader {
    // Only a reference, so the text must outlive the Reader; plistText keeps it in a local
    // variable.
    const std::string& s;
    size_t i = 0;

    void ws() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\n')) ++i;
    }
    // Expects i on the opening quote and leaves it after the closing one. An escaped quote is
    // copied as text and does not end the string.
    std::string str() {
        std::string out;
        ++i;
        while (s[i] != '"') {
            if (s[i] == '\\') {
                ++i;
                if (s[i] == 'n')
                    out += '\n';
                else if (s[i] == 't')
                    out += '\t';
                else
                    out += s[i];
            } else {
                out += s[i];
            }
            ++i;
        }
        ++i;
        return out;
    }
    // Calls itself for nested values. depth sets the indent, four spaces a level, and has no
    // effect on the meaning.
    void value(std::string& out, int depth) {
        ws();
        std::string pad(static_cast<size_t>(depth) * 4, ' ');
        char c = s[i];
        if (c == '{') {
            ++i;
            out += pad + "<dict>\n";
            ws();
            while (s[i] != '}') {
                std::string key = str();
                ws();
                ++i; // ':'
                out += pad + "    <key>" + xmlEscape(key) + "</key>\n";
                value(out, depth + 1);
                ws();
                // The comma is absent after the last member, so it is skipped only if present.
                if (s[i] == ',') ++i;
                ws();
            }
            ++i;
            out += pad + "</dict>\n";
        } else if (c == '[') {
            ++i;
            out += pad + "<array>\n";
            ws();
            while (s[i] != ']') {
                value(out, depth + 1);
                ws();
                if (s[i] == ',') ++i;
                ws();
            }
            ++i;
            out += pad + "</array>\n";
        } else if (c == '"') {
            out += pad + "<string>" + xmlEscape(str()) + "</string>\n";
        } else if (s.compare(i, 4, "true") == 0) {
            i += 4;
            out += pad + "<true/>\n";
        } else if (s.compare(i, 5, "false") == 0) {
            i += 5;
            out += pad + "<false/>\n";
        } else {
            size_t start = i;
            while (i < s.size() && (isdigit(static_cast<unsigned char>(s[i])) || s[i] == '-' || s[i] == '.'))
                ++i;
            std::string number = s.substr(start, i - start);
            // The decimal point in the text decides the type: 0.5 becomes a real and 40 an
            // integer.
            bool real = number.find('.') != std::string::npos;
            out += pad + (real ? "<real>" : "<integer>") + number + (real ? "</real>\n" : "</integer>\n");
        }
    }
};

} // namespace

std::string plistText(const J& root) {
    std::string json = root.dump(false);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n";
    Reader r{json};
    r.value(out, 0);
    out += "</plist>\n";
    return out;
}

} // namespace content
