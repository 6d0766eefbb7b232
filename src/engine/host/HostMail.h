// An e-mail the game asks the host to send, written as an RFC 5322 message (MIME, UTF-8):
// recipient, subject, body and an optional attached file, from the request's four fields
// "recipient|subject|body|attachment path" (missing fields are empty).
#pragma once

#include <cstdint>
#include <string>

namespace ve {

struct HostMail {
    std::string to;
    std::string subject;
    std::string body;
    std::string attachmentPath;

    static HostMail fromArgument(const std::string& argument);

    // The whole message with CRLF line ends. `attachment` holds the bytes of the attached
    // file (nothing is attached when `attachmentPath` is empty). `dateMs` is the Date header,
    // `sequence` makes the message id and the MIME boundary unique.
    std::string compose(int64_t dateMs, int sequence, const std::string& attachment) const;
};

// Helpers of the message format, shared with the tests.
std::string mailQuotedPrintable(const std::string& text);
// A header value: control characters become spaces (no header can be smuggled in), and
// non-ASCII text is written as UTF-8 encoded words.
std::string mailHeaderValue(const std::string& text);
std::string mailDate(int64_t ms);
std::string mailContentType(const std::string& fileName);

} // namespace ve
