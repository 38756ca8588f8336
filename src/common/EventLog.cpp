#include "common/EventLog.h"

#include "common/FormatDate.h"
#include "runtime/DriverFactory.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace engine {

namespace {

std::mutex programSecretsMutex;
std::vector<std::string> programSecrets;

void addSecret(std::vector<std::string>& secrets, std::string_view secret) {
    secret = runtime::clip(secret);
    if (!secret.empty() && std::find(secrets.begin(), secrets.end(), secret) == secrets.end())
        secrets.emplace_back(secret);
}

} // namespace

void KeepOutOfEventLog(std::string_view secret) {
    std::lock_guard lock(programSecretsMutex);
    addSecret(programSecrets, secret);
}

EventLog::Settings EventLog::Settings::of(const data::QvGlobals& globals) {
    return {[&globals] { return globals.GLO.UseLog != 0; },
            [&globals] { return std::string(runtime::text(globals.GLO.DateFormat)); }};
}

EventLog::EventLog(const std::filesystem::path& folder, const runtime::Clock& clock, Settings settings,
                   runtime::FileOpener* opener)
    : file_(runtime::makeDataFile(data::QV_LOG::Declaration, &record_)), clock_(clock), settings_(std::move(settings)),
      opener_(opener) {
    file_->setName((folder / std::string(data::QV_LOG::Declaration.physicalName)).string());
}

EventLog::~EventLog() {
    file_->close();
}

void EventLog::AddSecret(std::string_view secret) {
    std::lock_guard lock(mutex_);
    addSecret(secrets_, secret);
}

bool EventLog::isOpen() {
    std::lock_guard lock(mutex_);
    return file_->isOpen();
}

void EventLog::closeLogFile() {
    std::lock_guard lock(mutex_);
    file_->close();
    writes_ = 0;
}

bool EventLog::openFile() {
    if (opener_)
        return opener_->open(*file_, runtime::OpenMode::Shared) == runtime::ErrorCode::NoError;
    runtime::ErrorCode code = file_->open(runtime::OpenMode::Shared);
    if (code == runtime::ErrorCode::FileNotFound) {
        // Made empty only where it is still missing: a creation that truncates would wipe the lines another
        // program (or another log object) wrote since it was found missing.
        const int fd = ::open(file_->name().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close(fd);
        code = file_->open(runtime::OpenMode::Shared);
    }
    return code == runtime::ErrorCode::NoError;
}

std::string EventLog::clean(std::string_view text) const {
    std::string out(text);
    // Longer secrets first, so that one holding another is hidden whole.
    std::vector<std::string> secrets = secrets_;
    {
        std::lock_guard lock(programSecretsMutex);
        secrets.insert(secrets.end(), programSecrets.begin(), programSecrets.end());
    }
    std::sort(secrets.begin(), secrets.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    for (const std::string& secret : secrets)
        for (std::size_t at = 0; (at = out.find(secret, at)) != std::string::npos; at += HiddenSecret.size())
            out.replace(at, secret.size(), HiddenSecret);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
    return out;
}

void EventLog::WriteLog(std::string_view text, std::string_view label) {
    if (!settings_.useLog || !settings_.useLog())
        return;
    const runtime::Moment now = clock_.now();
    const std::string dateFormat = settings_.dateFormat ? settings_.dateFormat() : std::string();
    std::string date = FormatDate(now.date, dateFormat);
    // A line is dated whole whatever the user's picture leaves out.
    if (date.size() > sizeof record_.LogDate || !ShowsWholeDate(dateFormat))
        date = runtime::formatPicture(static_cast<double>(now.date), LogDateFallbackPicture);
    const std::string time = runtime::formatPicture(static_cast<double>(now.time), LogTimePicture);

    std::lock_guard lock(mutex_);
    const std::string cleanLabel = clean(label);
    const std::string cleanText = clean(text);
    if (writes_ == 0 && !file_->isOpen() && !openFile())
        return; // the next line tries to open it again
    ++writes_;
    runtime::setText(record_.LogDate, date);
    runtime::setText(record_.LogTime, time);
    runtime::setText(record_.LogLabel, cleanLabel);
    runtime::setText(record_.LogData, cleanText);
    file_->add();
    if (writes_ >= LinesPerOpen) {
        file_->close();
        writes_ = 0;
    }
}

} // namespace engine
