/*
 * Runs a Python mail server as a child process and talks to it through two pipes and a folder. The
 * server prints its port on the first pipe, and the end of its input on the second tells it to
 * stop. Accepted messages are read back from the folder, where each has a numbered summary of
 * tab-separated lines beside its raw text.
 */
#include "support/SmtpServer.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

namespace {

const char* const kPython = "/usr/bin/python3"; // Debian's, which has aiosmtpd

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A backslash followed by t, n or r gives the control character, and before any other character it
// gives that character, so two backslashes give one. A lone backslash at the end is kept.
std::string unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char c = text[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

// Splits at the tabs first and unescapes afterwards, so an escaped tab inside a value does not
// divide it. There is always at least one field, even for an empty line, which lets readMail look
// at f[0] unchecked.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        out.push_back(unescape(line.substr(start, tab - start)));
        if (tab == std::string::npos)
            return out;
        start = tab + 1;
    }
}

// The first field of each line says what the rest holds, and lines with an unknown one are
// skipped. A line with too few fields throws out_of_range from at(). For a part, the last field
// read is the path of a file with the content.
ReceivedMail readMail(const std::filesystem::path& summary) {
    ReceivedMail mail;
    std::ifstream in(summary);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f = fields(line);
        if (f[0] == "mail_from")
            mail.mailFrom = f.at(1);
        else if (f[0] == "rcpt")
            mail.recipients.push_back(f.at(1));
        else if (f[0] == "header")
            mail.headers.emplace_back(f.at(1), f.at(2));
        else if (f[0] == "defect")
            mail.defects.push_back(f.at(1));
        else if (f[0] == "part")
            mail.parts.push_back({f.at(2), f.at(3), readFile(f.at(4))});
    }
    // The raw message lies beside its summary: 1.summary goes with 1.eml.
    mail.raw = readFile(std::filesystem::path(summary).replace_extension(".eml"));
    return mail;
}

} // namespace

std::optional<std::string> ReceivedMail::header(const std::string& name) const {
    for (const auto& [n, value] : headers)
        if (strcasecmp(n.c_str(), name.c_str()) == 0)
            return value;
    return std::nullopt;
}

SmtpServer::SmtpServer(const Options& options) {
    std::vector<std::string> args = {kPython, (std::filesystem::path(VELMORA_TEST_SUPPORT_DIR) / "smtp_server.py"),
                                     "--folder", folder_.path().string()};
    for (const std::string& r : options.refusedRecipients)
        args.insert(args.end(), {"--refuse", r});
    if (!options.auth.empty())
        args.insert(args.end(), {"--auth", options.auth});
    if (options.refusalDelaySeconds > 0)
        args.insert(args.end(), {"--refusal-delay", std::to_string(options.refusalDelaySeconds)});
    // The pointers lead into the strings of args, so args must not change from here until the
    // spawn.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // Close-on-exec keeps the server from inheriting the pipe ends themselves; the copies made on
    // descriptors 0 and 1 do not carry the flag. If it held the write end of its own input,
    // closing ours would never bring it an end of file.
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    int rc = posix_spawn(&pid_, kPython, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends are closed here too, or the read below would not see an end of file when
    // the server dies.
    close(in[0]);
    close(out[1]);
    toServer_ = in[1];
    if (rc != 0) {
        close(out[0]);
        close(toServer_);
        throw std::runtime_error("cannot start " + std::string(kPython));
    }

    // The first line tells the port; end of file means the server died before listening.
    std::string line;
    char c;
    ssize_t n;
    while ((n = read(out[0], &c, 1)) == 1 && c != '\n')
        line += c;
    close(out[0]);
    if (line.rfind("PORT ", 0) != 0) {
        // The destructor does not run for a constructor that throws, so the child is ended and
        // waited for here.
        stop();
        throw std::runtime_error("the SMTP server did not start: " + line);
    }
    port_ = std::stoi(line.substr(5));
}

SmtpServer::~SmtpServer() {
    stop();
}

// The pipe is closed before the wait, since that is what makes the server exit. Both members are
// reset, so a second call, such as the destructor's after a test's own, does nothing.
void SmtpServer::stop() {
    if (toServer_ >= 0) {
        close(toServer_);
        toServer_ = -1;
    }
    if (pid_ > 0) {
        int status;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }
}

std::vector<ReceivedMail> SmtpServer::received() const {
    std::vector<ReceivedMail> mails;
    // Messages are numbered from 1 without gaps as far as this loop goes: the first missing number
    // ends the list.
    for (int k = 1;; ++k) {
        std::filesystem::path summary = folder_ / (std::to_string(k) + ".summary");
        if (!std::filesystem::exists(summary))
            return mails;
        mails.push_back(readMail(summary));
    }
}

} // namespace testsupport
