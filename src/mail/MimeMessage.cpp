/*
 * Composes a message as a list of segments, each either ready text or the name of a file, and
 * streams it in order. The constructor builds all headers and the body without touching the
 * attachments; Open then opens them and adds up the size; Read copies bytes out, calling fill
 * whenever the pending piece is used up. Open must have succeeded before the first Read, because
 * fill uses the file handles as they are. Reading consumes the segments, so one object gives its
 * message once.
 */
#include "mail/MimeMessage.h"

#include "mail/MailHeader.h"
#include "runtime/FixedText.h"

#include <filesystem>
#include <sys/stat.h>

namespace engine {

namespace {

constexpr std::size_t MaxLineLength = 998;
constexpr std::size_t QuotedPrintableLine = 76;
constexpr std::size_t Base64LineBytes = 57;                    // 76 characters a line
// A whole number of lines, and 57 is divisible by 3, so a full chunk never ends in "=" padding or
// a short line in the middle of a file.
constexpr std::size_t Base64ChunkBytes = Base64LineBytes * 64; // read from a file at a time
constexpr std::string_view ContentTypeText = "text/plain;";
constexpr std::string_view ContentTypeFile = "application/octet-stream;";

// A lone CR, a lone LF and a CR LF pair each become one CR LF, and text that is not empty ends
// with one. The later steps rely on this.
std::string withCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32 + 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\r\n";
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    if (!out.empty() && !out.ends_with("\r\n"))
        out += "\r\n";
    return out;
}

bool fitsSevenBit(std::string_view text) {
    std::size_t lineLength = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            lineLength = 0;
            continue;
        }
        if (c != '\r' && c != '\t' && (c < 0x20 || c > 0x7E))
            return false;
        // The CR of the line end is counted too, so after withCrLf a line may hold 997 characters
        // before it.
        if (++lineLength > MaxLineLength)
            return false;
    }
    return true;
}

std::string quotedPrintable(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        std::string_view line = text.substr(start, end - start);
        std::size_t length = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(line[i]);
            // A blank or tab at the end of a line is encoded, since mail systems may strip it
            // there: "a " becomes "a=20". The sign "=" itself becomes "=3D".
            bool literal = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && i + 1 < line.size());
            std::string token =
                literal ? std::string(1, static_cast<char>(c)) : std::string{'=', hex[c >> 4], hex[c & 15]};
            // The token is measured whole, so a break never falls inside an "=XX" group.
            if (length + token.size() > QuotedPrintableLine - 1) { // room for the soft break's "="
                out += "=\r\n";
                length = 0;
            }
            out += token;
            length += token.size();
        }
        out += "\r\n";
        start = end == std::string_view::npos ? text.size() : end + 2;
    }
    return out;
}

// Must agree with what fill produces, line ends included. 58 bytes give 80 characters on two
// lines, so 84 bytes: one line of 76 and one of 4, each with CR LF.
std::uint64_t base64Size(std::uint64_t bytes) {
    std::uint64_t characters = (bytes + 2) / 3 * 4;
    return characters + (characters + 75) / 76 * 2;
}

std::string domainOf(const std::string& address) {
    std::size_t at = address.rfind('@');
    std::string domain = at == std::string::npos ? "" : address.substr(at + 1);
    // An address without "@" gives an empty domain, which is not usable and so also becomes
    // "localhost".
    return IsUsableAddress(domain) ? domain : "localhost";
}

// Works on a copy; ToName goes only to entries that have no name of their own.
std::vector<MailAddress> toEntries(const MailParams& params) {
    std::vector<MailAddress> to = params.ToAdr;
    std::string fallback(runtime::clip(params.ToName));
    for (MailAddress& a : to)
        if (a.Name.empty())
            a.Name = fallback;
    return to;
}

} // namespace

MailAddress FromAddress(const MailParams& params) {
    MailAddress from = ParseMailbox(params.From);
    if (from.Name.empty() && from.Email.find('@') == std::string::npos && !params.ReturnPath.empty())
        return {from.Email, ParseMailbox(params.ReturnPath).Email};
    return from;
}

std::string EncodeBodyText(std::string_view text, std::string& encoded) {
    // Line ends come first: both the length check and quotedPrintable depend on them.
    std::string body = withCrLf(text);
    if (fitsSevenBit(body)) {
        encoded = std::move(body);
        return "7bit";
    }
    encoded = quotedPrintable(body);
    return "quoted-printable";
}

MimeMessage::MimeMessage(const MailParams& params, std::chrono::system_clock::time_point now) {
    MailAddress from = FromAddress(params);
    std::string headers = UnstructuredHeader("Date", FormatMailDate(now));
    headers += AddressHeader("From", {from});
    MailAddress replyTo = ParseMailbox(params.ReturnPath);
    // Replies go to the sender anyway, so the field is written only when the return path differs
    // by more than letter case.
    if (!replyTo.Email.empty() && !runtime::equalNoCase(replyTo.Email, from.Email))
        headers += AddressHeader("Reply-To", {replyTo});
    if (!params.Organization.empty())
        headers += UnstructuredHeader("Organization", params.Organization);
    headers += AddressHeader("To", toEntries(params));
    if (!params.CcAdr.empty())
        headers += AddressHeader("Cc", params.CcAdr);
    headers += UnstructuredHeader("Subject", params.Subject);
    headers += FoldHeader("Message-ID", {'<' + RandomToken(24) + '@' + domainOf(from.Email) + '>'});
    if (!params.Mailer.empty())
        headers += UnstructuredHeader("X-Mailer", params.Mailer);
    headers += UnstructuredHeader("X-Priority", std::to_string(params.Priority));
    headers += "MIME-Version: 1.0\r\n";

    std::string body;
    std::string bodyEncoding = EncodeBodyText(params.MessageText, body);
    std::string bodyHeaders = FoldHeader("Content-Type", {std::string(ContentTypeText), "charset=UTF-8"}) +
                              UnstructuredHeader("Content-Transfer-Encoding", bodyEncoding);
    if (params.Attachments.empty()) {
        addText(headers + bodyHeaders + "\r\n" + body);
    } else {
        // "=_" cannot occur in quoted-printable or base64 text, where "=" is followed by a hex
        // digit, another "=" or a line end. For a 7bit body the random digits make a clash
        // improbable.
        std::string boundary = "=_" + RandomToken(32);
        std::string delimiter = "--" + boundary + "\r\n";
        // With attachments the body's own headers move below the first delimiter, and the message
        // header announces the multipart type instead.
        addText(headers + FoldHeader("Content-Type", {"multipart/mixed;", MimeParameter("boundary", boundary)}) +
                "\r\n" + delimiter + bodyHeaders + "\r\n" + body);
        for (const MailAttachment& a : params.Attachments) {
            // Only the last part of the path is sent, not the local folders.
            std::string name = std::filesystem::path(a.FileName).filename().string();
            // The leading CR LF belongs to the delimiter, so the line end before it remains part
            // of the content.
            addText("\r\n" + delimiter +
                    FoldHeader("Content-Type", {std::string(ContentTypeFile), MimeParameter("name", name)}) +
                    FoldHeader("Content-Disposition", {"attachment;", MimeParameter("filename", name)}) +
                    "Content-Transfer-Encoding: base64\r\n\r\n");
            addFile(a.FileName);
        }
        addText("\r\n--" + boundary + "--\r\n");
    }
}

MimeMessage::~MimeMessage() {
    for (Segment& s : segments_)
        if (s.file)
            std::fclose(s.file);
}

bool MimeMessage::Open(std::string* failedFile) {
    size_ = 0;
    for (Segment& s : segments_) {
        if (s.fileName.empty()) {
            size_ += s.text.size();
            continue;
        }
        struct stat info {};
        // A file opened by an earlier call is kept, so a repeated Open leaks no handle.
        if (!s.file)
            s.file = std::fopen(s.fileName.c_str(), "rb");
        // The size is taken from the open handle, so it describes the very file that will be read.
        // The type check turns away directories, which fopen may open for reading. Files opened
        // before a failure are closed by the destructor.
        if (!s.file || fstat(fileno(s.file), &info) != 0 || !S_ISREG(info.st_mode)) {
            if (failedFile)
                *failedFile = s.fileName;
            return false;
        }
        size_ += base64Size(static_cast<std::uint64_t>(info.st_size));
    }
    return true;
}

bool MimeMessage::fill() {
    pending_.clear();
    pendingAt_ = 0;
    // The loop passes over segments that yield nothing, such as an empty attachment, so an empty
    // result means the end or a failure.
    while (pending_.empty() && current_ < segments_.size() && !failed_) {
        Segment& s = segments_[current_];
        if (s.fileName.empty()) {
            pending_ = std::move(s.text);
            ++current_;
            continue;
        }
        char chunk[Base64ChunkBytes];
        std::size_t got = 0;
        // fread may return less than asked; reading on until the chunk is full or nothing comes
        // keeps padding out of the middle of the file.
        while (got < sizeof chunk) {
            std::size_t n = std::fread(chunk + got, 1, sizeof chunk - got, s.file);
            if (n == 0)
                break;
            got += n;
        }
        if (std::ferror(s.file)) {
            failed_ = true;
            break;
        }
        for (std::size_t at = 0; at < got; at += Base64LineBytes)
            pending_ += EncodeBase64(std::string_view(chunk + at, std::min(Base64LineBytes, got - at))) + "\r\n";
        // A short chunk marks the end of the file. If the size is an exact multiple of 3648, one
        // more pass reads 0 bytes and ends it here.
        if (got < sizeof chunk) {
            std::fclose(s.file);
            // Cleared so the destructor does not close the file twice.
            s.file = nullptr;
            ++current_;
        }
    }
    return !pending_.empty();
}

std::size_t MimeMessage::Read(char* buffer, std::size_t capacity) {
    std::size_t copied = 0;
    while (copied < capacity) {
        if (pendingAt_ == pending_.size() && !fill())
            break;
        std::size_t n = std::min(capacity - copied, pending_.size() - pendingAt_);
        pending_.copy(buffer + copied, n, pendingAt_);
        pendingAt_ += n;
        copied += n;
    }
    // After a failure, bytes copied in this call are disregarded, so the caller sees 0 at once and
    // can ask Failed().
    return failed_ ? 0 : copied;
}

std::string MimeMessage::ReadAll() {
    std::string out;
    char buffer[16384];
    // A failure ends the loop just like the end of the message, leaving the text gathered so far;
    // Failed() tells the two apart.
    while (std::size_t n = Read(buffer, sizeof buffer))
        out.append(buffer, n);
    return out;
}

} // namespace engine
