/*
 * Turns a mail request into the text of a complete e-mail message. The argument is first cut into
 * recipient, subject, body and attachment path; composing then builds the headers, the encoded
 * body and, if a path was given, a second part with the attachment. The helpers at the end encode
 * header values, body text, dates and content types. Nothing is read from disk here: the
 * attachment's bytes are passed in.
 */
#include "engine/host/HostMail.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

#include "engine/base/Base64.h"

namespace ve {

namespace {

std::string lowerExtension(const std::string& fileName) {
    size_t dot = fileName.rfind('.');
    if (dot == std::string::npos) return "";
    std::string ext = fileName.substr(dot + 1);
    // The cast matters: tolower() is undefined for negative values, which a plain char can hold
    // for bytes above 127.
    for (char& c : ext) c = char(std::tolower((unsigned char)c));
    return ext;
}

std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Body text with every line end as CRLF.
std::string crlfLines(const std::string& text) {
    // A lone CR, a lone LF and a CRLF pair each become one CRLF. mailQuotedPrintable() takes only
    // CRLF as a line end and would encode a lone LF as "=0A".
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\r\n";
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

// Base64 cut into lines of 76 characters.
std::string base64Lines(const std::string& bytes) {
    std::string encoded = encodeBase64(bytes);
    std::string out;
    // 100 bytes encode to 136 characters, so they give lines of 76 and 60. Empty input gives no
    // line.
    for (size_t i = 0; i < encoded.size(); i += 76) out += encoded.substr(i, 76) + "\r\n";
    return out;
}

bool isPlainAscii(const std::string& text) {
    for (unsigned char c : text) {
        if (c >= 0x80) return false;
    }
    return true;
}

// A file name for the Content-Disposition header: quotes and backslashes dropped.
std::string quotedFileName(const std::string& name) {
    std::string out;
    for (char c : name) {
        // Either character would upset the quoted string that compose() puts around the name.
        if (c != '"' && c != '\\') out += c;
    }
    return mailHeaderValue(out);
}

} // namespace

// Fields that are not given stay empty: "x|Hello" sets the recipient and subject only. A bar
// inside the subject or body cannot be told from a separator and shifts what follows.
HostMail HostMail::fromArgument(const std::string& argument) {
    HostMail mail;
    std::string* fields[] = {&mail.to, &mail.subject, &mail.body, &mail.attachmentPath};
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        size_t bar = argument.find('|', start);
        // The last field keeps any further bars: the path is what remains.
        if (bar == std::string::npos || i == 3) {
            *fields[i] = argument.substr(start);
            break;
        }
        *fields[i] = argument.substr(start, bar - start);
        start = bar + 1;
    }
    return mail;
}

// The same inputs give the same text. The attachment's bytes are used only when attachmentPath is
// set; an empty attachment still gets its part.
std::string HostMail::compose(int64_t dateMs, int sequence, const std::string& attachment) const {
    char id[96];
    std::snprintf(id, sizeof id, "%lld.%d@velmora.localhost", (long long)dateMs, sequence);
    // The sequence number keeps two mails of the same millisecond apart, here and in the
    // Message-ID.
    std::string boundary = "velmora-boundary-" + std::to_string(dateMs) + "-" + std::to_string(sequence);
    std::string recipient = mailHeaderValue(to);

    std::string out;
    out += "From: Velmora Dream <velmora@localhost>\r\n";
    out += "To: " + (recipient.empty() ? std::string("undisclosed-recipients:;") : recipient) + "\r\n";
    out += "Subject: " + mailHeaderValue(subject) + "\r\n";
    out += "Date: " + mailDate(dateMs) + "\r\n";
    out += "Message-ID: <" + std::string(id) + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    // Begins with its own headers, so it fits in two places: straight after the message headers in
    // a plain mail, or after a boundary line in a multipart one. The closing CRLF lets the next
    // boundary start on a new line.
    std::string textPart = "Content-Type: text/plain; charset=UTF-8\r\n"
                           "Content-Transfer-Encoding: quoted-printable\r\n\r\n" +
                           mailQuotedPrintable(crlfLines(body)) + "\r\n";
    if (attachmentPath.empty()) return out + textPart;

    std::string name = baseName(attachmentPath);
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n" + textPart;
    out += "--" + boundary + "\r\n";
    out += "Content-Type: " + mailContentType(name) + "\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "Content-Disposition: attachment; filename=\"" + quotedFileName(name) + "\"\r\n\r\n";
    out += base64Lines(attachment);
    // The two trailing dashes mark the last boundary; without them a reader would expect another
    // part.
    out += "--" + boundary + "--\r\n";
    return out;
}

std::string mailQuotedPrintable(const std::string& text) {
    std::string out;
    size_t lineLength = 0;
    // Each piece is one character or a whole "=XX" group, so a soft break never splits a group.
    // The limit of 75 leaves room for the "=" that ends a broken line.
    auto put = [&](const std::string& piece) {
        // Soft line break so no encoded line passes 76 characters.
        if (lineLength + piece.size() > 75) {
            out += "=\r\n";
            lineLength = 0;
        }
        out += piece;
        lineLength += piece.size();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = (unsigned char)text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // A space or tab before a line end would be lost in transit: encode it.
            if (!out.empty() && (out.back() == ' ' || out.back() == '\t') && lineLength > 0) {
                char last = out.back();
                out.pop_back();
                // Taken back before put(), which then weighs the three-character code against the
                // line without the blank: "Hi " before a line end becomes "Hi=20".
                --lineLength;
                char hex[4];
                std::snprintf(hex, sizeof hex, "=%02X", (unsigned)last);
                put(hex);
            }
            out += "\r\n";
            lineLength = 0;
            ++i;
            continue;
        }
        // "=" starts every code, so it must be encoded itself: "a=b" becomes "a=3Db".
        if ((c >= 33 && c <= 126 && c != '=') || c == ' ' || c == '\t') {
            put(std::string(1, char(c)));
            continue;
        }
        char hex[4];
        std::snprintf(hex, sizeof hex, "=%02X", (unsigned)c);
        put(hex);
    }
    if (!out.empty() && (out.back() == ' ' || out.back() == '\t')) {
        char last = out.back();
        out.pop_back();
        char hex[4];
        std::snprintf(hex, sizeof hex, "=%02X", (unsigned)last);
        out += hex;
    }
    return out;
}

std::string mailHeaderValue(const std::string& text) {
    std::string clean;
    // CR and LF become spaces too, so a value with line breaks cannot start a header of its own.
    for (unsigned char c : text) clean += (c < 0x20 || c == 0x7f) ? ' ' : char(c);
    if (isPlainAscii(clean)) return clean;
    // Encoded words of at most 45 bytes (60 base64 characters), cut between characters.
    std::string out;
    size_t start = 0;
    while (start < clean.size()) {
        size_t end = std::min(clean.size(), start + 45);
        while (end < clean.size() && end > start && ((unsigned char)clean[end] & 0xC0) == 0x80) --end;
        // Reached when all the bytes stepped over are continuation bytes, which valid UTF-8 never
        // has. Cutting at 45 anyway keeps the loop moving.
        if (end == start) end = std::min(clean.size(), start + 45);
        // The space after the line break continues the header, and mail readers drop the gap
        // between adjacent encoded words.
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + encodeBase64(clean.substr(start, end - start)) + "?=";
        start = end;
    }
    return out;
}

// Works in UTC, which the fixed "+0000" relies on, and drops the milliseconds: 0 gives "Thu, 01
// Jan 1970 00:00:00 +0000".
std::string mailDate(int64_t ms) {
    time_t seconds = time_t(ms / 1000);
    struct tm utc;
    gmtime_r(&seconds, &utc);
    // Indexed by tm_wday, where Sunday is 0. Fixed English names keep the header independent of
    // the locale.
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", days[utc.tm_wday], utc.tm_mday,
                  months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// Goes by the name alone, ignoring case: "Photo.JPG" gives image/jpeg. Other extensions, or none,
// are sent as plain bytes.
std::string mailContentType(const std::string& fileName) {
    std::string ext = lowerExtension(fileName);
    if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
    if (ext == "png") return "image/png";
    if (ext == "txt") return "text/plain";
    return "application/octet-stream";
}

} // namespace ve
