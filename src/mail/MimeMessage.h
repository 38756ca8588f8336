#pragma once
// The message text of one send: RFC 5322 headers, a plain-text body and the attachments in base64 as a MIME
// multipart message. Attachments are read piece by piece while the message goes out, never whole into memory.

#include "mail/SendMail.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

// The author as the From header names it: the address in From, or the return path when From holds a name only.
MailAddress FromAddress(const MailParams& params);

class MimeMessage {
public:
    MimeMessage(const MailParams& params, std::chrono::system_clock::time_point now);
    ~MimeMessage();
    MimeMessage(const MimeMessage&) = delete;
    MimeMessage& operator=(const MimeMessage&) = delete;

    // Opens every attachment. False when one is not a readable file; failedFile then names it.
    bool Open(std::string* failedFile = nullptr);

    // How many bytes Read gives in all, by the attachment sizes found at Open.
    std::uint64_t Size() const { return size_; }

    // Copies the next bytes of the message into buffer; 0 at the end, or when an attachment could not be read
    // (Failed() then says so).
    std::size_t Read(char* buffer, std::size_t capacity);
    bool Failed() const { return failed_; }

    // The whole message (after Open).
    std::string ReadAll();

private:
    struct Segment {
        std::string text;     // sent as it is, or
        std::string fileName; // a file sent in base64
        std::FILE* file = nullptr;
    };
    void addText(std::string text) { segments_.push_back(Segment{std::move(text), {}, nullptr}); }
    void addFile(std::string fileName) { segments_.push_back(Segment{{}, std::move(fileName), nullptr}); }

    bool fill();

    std::vector<Segment> segments_;
    std::size_t current_ = 0;
    std::string pending_;
    std::size_t pendingAt_ = 0;
    std::uint64_t size_ = 0;
    bool failed_ = false;
};

// A body text with CR LF line ends, in 7bit when it can go as it is, else quoted-printable. Returns the transfer
// encoding's name and sets encoded.
std::string EncodeBodyText(std::string_view text, std::string& encoded);

} // namespace engine
