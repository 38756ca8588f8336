/*
 * Writes event lines to the log file through one record buffer, hiding registered secrets before a
 * text reaches it. WriteLog checks the setting, makes the date and time, then under mutex_ cleans
 * both texts, opens the file if needed and adds the record. Secrets come from two lists: the log's
 * own, guarded by mutex_, and the program-wide one, which has its own mutex. Where both are
 * needed, mutex_ is taken first, and that order must be kept to avoid a deadlock.
 */
#include "common/EventLog.h"

#include "common/FormatDate.h"
#include "runtime/DriverFactory.h"
#include "runtime/FixedText.h"
#include "runtime/NewFile.h"
#include "runtime/Picture.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace engine {

namespace {

// Guards the list in programSecrets(), which all logs share; hold it for every use of that list.
std::mutex programSecretsMutex;

} // namespace

void EventLog::addSecret(std::vector<Secret>& secrets, std::string_view secret, SecretCase letters) {
    secret = runtime::clip(secret);
    if (secret.empty())
        return;
    // Upper-casing first makes "Abc" and "ABC" one entry when any case counts. The case rule is
    // part of the comparison, so the same text may stand once for each rule.
    Secret added{letters == SecretCase::Any ? runtime::upper(secret) : std::string(secret), letters};
    if (std::find(secrets.begin(), secrets.end(), added) == secrets.end())
        secrets.push_back(std::move(added));
}

namespace {
std::vector<EventLog::Secret>& programSecrets() {
    // Built at the first call, so a secret can be registered before any log exists.
    static std::vector<EventLog::Secret> secrets;
    return secrets;
}
} // namespace

void KeepOutOfEventLog(std::string_view secret, SecretCase letters) {
    std::lock_guard lock(programSecretsMutex);
    EventLog::addSecret(programSecrets(), secret, letters);
}

EventLog::Settings EventLog::Settings::of(const data::QvGlobals& globals) {
    // Both functions hold a reference, so globals must outlive every log that uses these settings.
    return {[&globals] { return globals.GLO.UseLog != 0; },
            [&globals] { return std::string(runtime::text(globals.GLO.DateFormat)); }};
}

EventLog::EventLog(const std::filesystem::path& folder, const runtime::Clock& clock, Settings settings,
                   runtime::FileOpener* opener)
    : file_(runtime::makeDataFile(data::QV_LOG::Declaration, &record_)), clock_(clock), settings_(std::move(settings)),
      opener_(opener) {
    // The file was bound to record_ when it was made, so record_ has to stay declared before file_
    // in the class.
    file_->setName((folder / std::string(data::QV_LOG::Declaration.physicalName)).string());
}

EventLog::~EventLog() {
    file_->close();
}

void EventLog::AddSecret(std::string_view secret, SecretCase letters) {
    std::lock_guard lock(mutex_);
    addSecret(secrets_, secret, letters);
}

bool EventLog::isOpen() {
    std::lock_guard lock(mutex_);
    return file_->isOpen();
}

void EventLog::closeLogFile() {
    std::lock_guard lock(mutex_);
    file_->close();
    // Back to zero, because WriteLog tries to open the file only when the count is zero.
    writes_ = 0;
}

bool EventLog::openFile() {
    // A given opener decides alone what happens to a missing file; the creation below is for logs
    // without one.
    if (opener_)
        return opener_->open(*file_, runtime::OpenMode::Shared) == runtime::ErrorCode::NoError;
    runtime::ErrorCode code = file_->open(runtime::OpenMode::Shared);
    if (code == runtime::ErrorCode::FileNotFound) {
        // Made empty only where it is still missing: a creation that truncates would wipe the lines another
        // program (or another log object) wrote since it was found missing.
        const int fd = ::open(file_->name().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, runtime::NewFileMode);
        if (fd >= 0)
            ::close(fd);
        // Tried even when the creation failed, since the file may have appeared in the meantime.
        code = file_->open(runtime::OpenMode::Shared);
    }
    return code == runtime::ErrorCode::NoError;
}

// Reads secrets_ without locking, so the caller must hold mutex_.
std::string EventLog::clean(std::string_view text) const {
    std::string out(text);
    // Longer secrets first, so that one holding another is hidden whole.
    std::vector<Secret> secrets = secrets_;
    {
        std::lock_guard lock(programSecretsMutex);
        secrets.insert(secrets.end(), programSecrets().begin(), programSecrets().end());
    }
    // With "cat" hidden before "catalog", the line would keep "*****alog".
    std::sort(secrets.begin(), secrets.end(),
              [](const Secret& a, const Secret& b) { return a.text.size() > b.text.size(); });
    for (const Secret& secret : secrets) {
        // Folding keeps every character's length, so a place found in the folded text is the same in the line.
        std::string folded = secret.letters == SecretCase::Any ? runtime::upper(out) : out;
        if (folded.size() != out.size())
            folded = out;
        // Both strings are changed alike so that places keep matching, and the search goes on
        // behind the stars. With secret "ab", "xab ab" becomes "x***** ab" and the search resumes
        // at 6.
        for (std::size_t at = 0; (at = folded.find(secret.text, at)) != std::string::npos; at += HiddenSecret.size()) {
            out.replace(at, secret.text.size(), HiddenSecret);
            folded.replace(at, secret.text.size(), HiddenSecret);
        }
    }
    // Done after the search, so a secret that itself holds a line break is still found.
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
    // Cleaned at full length, before setText cuts to the column; otherwise a secret lying across
    // the cut would no longer match and its first part would be written.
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
    // The 101st line closes the file and restarts the count, so the next one opens it again.
    if (writes_ >= LinesPerOpen) {
        file_->close();
        writes_ = 0;
    }
}

} // namespace engine
