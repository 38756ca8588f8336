#pragma once
#include "support/TempDir.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace testsupport {

// One message as the loopback server received it, parsed by Python's email package.
struct ReceivedMail {
    struct Part {
        std::string contentType;
        std::string filename;
        std::string content; // decoded
    };
    std::string mailFrom;
    std::vector<std::string> recipients;                      // RCPT TO, in order
    std::vector<std::pair<std::string, std::string>> headers; // name, decoded value, in order
    std::vector<std::string> defects;                         // what the parser found wrong
    std::vector<Part> parts;                                  // the leaf parts in order
    std::string raw;                                          // the DATA as sent

    // The first header of that name (case ignored), decoded.
    std::optional<std::string> header(const std::string& name) const;
};

// A real SMTP server on 127.0.0.1 (aiosmtpd under /usr/bin/python3), started for one test. It listens on a free port
// it picks itself and keeps every accepted message in a folder of its own.
class SmtpServer {
public:
    struct Options {
        std::vector<std::string> refusedRecipients; // answered with 550 at RCPT TO
        std::string auth;                           // "user:password" the server accepts with AUTH; empty: no AUTH
        int refusalDelaySeconds = 0;                // how long the server thinks before it refuses a recipient
    };

    SmtpServer() : SmtpServer(Options{}) {}
    explicit SmtpServer(const Options& options);
    ~SmtpServer();
    SmtpServer(const SmtpServer&) = delete;
    SmtpServer& operator=(const SmtpServer&) = delete;

    int port() const { return port_; }
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

    // Ends the server and waits for it; after this its port refuses connections.
    void stop();

    // Every message accepted so far, oldest first.
    std::vector<ReceivedMail> received() const;

private:
    TempDir folder_;
    pid_t pid_ = -1;
    int toServer_ = -1; // closing it tells the server to stop
    int port_ = 0;
};

} // namespace testsupport
