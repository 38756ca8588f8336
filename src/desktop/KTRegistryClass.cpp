/*
 * Keeps registry-style keys and values in an INI file: root and key path together name a section,
 * and a value is an entry in it. section() builds that name, and each operation opens the store
 * anew, so no contents are held between calls. Failures go through ThrowError, which notes them
 * and shows a message unless QuietMode is set. The mail getters first look up the default account
 * and then read from that account's key, while GetRegUserName asks the system's user database
 * instead.
 */
#include "desktop/KTRegistryClass.h"

#include "runtime/FixedText.h"
#include "runtime/IniFile.h"
#include "ui/Dialogs.h"

#include <QStandardPaths>

#include <algorithm>
#include <cctype>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace desktop {

namespace {

// More can be written than is read back: a value 300 long is stored whole, but Fetch and LoadQ
// return it cut to 255.
constexpr std::size_t FetchedSize = 255;
constexpr std::size_t WrittenSize = 500;
constexpr std::size_t EmailAccountSize = 8;

constexpr std::string_view StoreFolder = "velmora";
constexpr std::string_view StoreName = "registry.ini";

constexpr std::string_view VerbOpening = "opening";
constexpr std::string_view VerbSetting = "setting";
constexpr std::string_view VerbDeleting = "deleting";
constexpr std::string_view ErrorCaption = "Error";

constexpr std::string_view AccountManagerKey = "Software\\Microsoft\\Internet Account Manager";
constexpr std::string_view DefaultMailAccount = "Default Mail Account";
constexpr std::string_view AccountsKey = "Software\\Microsoft\\Internet Account Manager\\Accounts\\";
constexpr std::string_view SmtpServer = "SMTP Server";
constexpr std::string_view SmtpEmailAddress = "SMTP Email Address";
constexpr std::string_view SmtpReplyTo = "SMTP Reply To Email Address";
constexpr std::string_view SmtpDisplayName = "SMTP Display Name";

std::string_view trim(std::string_view text) {
    // Only leading spaces are removed here, the other end being left to runtime::clip. Tabs stay.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return runtime::clip(text);
}

std::string_view rootName(RegRoot root) {
    switch (root) {
    case RegRoot::ClassesRoot:
        return "HKEY_CLASSES_ROOT";
    case RegRoot::LocalMachine:
        return "HKEY_LOCAL_MACHINE";
    case RegRoot::Users:
        return "HKEY_USERS";
    // Leaves the switch rather than returning, so a value outside the enumeration also gets a
    // name.
    case RegRoot::CurrentUser:
        break;
    }
    return "HKEY_CURRENT_USER";
}

// The entry a value name is stored under.
std::string entryName(std::string_view valueName) {
    // A blank name means the key's unnamed value, which is stored under RegUnnamedValue;
    // valueNameOf turns it back into an empty name.
    const std::string_view name = trim(valueName);
    return name.empty() ? std::string(RegUnnamedValue) : std::string(name);
}

std::string valueNameOf(std::string_view entry) {
    return entry == RegUnnamedValue ? std::string() : std::string(entry);
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && runtime::equalNoCase(text.substr(0, prefix.size()), prefix);
}

} // namespace

std::filesystem::path KTRegistryClass::DefaultStore() {
    const std::string config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
    return std::filesystem::path(config) / StoreFolder / StoreName;
}

KTRegistryClass::KTRegistryClass(std::filesystem::path store) : store_(std::move(store)) {}

void KTRegistryClass::Init(bool quietMode) {
    QuietMode = quietMode;
    ValueQ.clear();
}

void KTRegistryClass::Kill() {
    // Swapping with an empty queue also gives back the storage, which the clear() in Init need not
    // do.
    TRegValueQ().swap(ValueQ);
}

RegRoot KTRegistryClass::StringToHKey(std::string_view text) {
    // Goes by words found in the text, and the first match wins. "hkey_users" holds USERS, but
    // "HKEY_CURRENT_USER" holds only USER and so falls through to the last line, as empty or
    // unknown text does.
    const std::string name = runtime::upper(text);
    if (name.find("ROOT") != std::string::npos)
        return RegRoot::ClassesRoot;
    if (name.find("LOCAL") != std::string::npos || name.find("MACHINE") != std::string::npos)
        return RegRoot::LocalMachine;
    if (name.find("USERS") != std::string::npos)
        return RegRoot::Users;
    return RegRoot::CurrentUser;
}

std::string KTRegistryClass::section(RegRoot root, std::string_view key) const {
    std::string path(trim(key));
    while (!path.empty() && path.front() == '\\')
        path.erase(path.begin());
    while (!path.empty() && path.back() == '\\')
        path.pop_back();
    std::string name(rootName(root));
    if (!path.empty())
        name += "\\" + path;
    return name;
}

// A key exists when it has values, or holds keys that have.
bool KTRegistryClass::keyExists(const std::string& name) const {
    if (name.find('\\') == std::string::npos)
        return true; // a root
    // The added backslash keeps neighbours apart: "HKEY_USERS\AB" is not below "HKEY_USERS\A", but
    // "HKEY_USERS\A\B" is, and makes "HKEY_USERS\A" exist without values of its own.
    const std::string below = name + "\\";
    for (const std::string& stored : runtime::IniFile(store_).sections())
        if (runtime::equalNoCase(stored, name) || startsWithNoCase(stored, below))
            return true;
    return false;
}

// A missing key is reported as an error, while a missing value quietly gives the default. A value
// stored as empty comes back empty, not as the default.
std::string KTRegistryClass::Fetch(RegRoot root, std::string_view key, std::string_view valueName,
                                   std::string_view defaultValue) {
    const std::string name = section(root, key);
    if (!keyExists(name)) {
        ThrowError(VerbOpening, key, regerror::FileNotFound);
        return std::string(defaultValue);
    }
    const runtime::IniFile store(store_);
    // Both sides are trimmed and put in upper case, so case does not matter, and a blank valueName
    // finds the unnamed entry.
    const std::string wanted = runtime::upper(trim(valueName));
    for (const std::string& entry : store.keys(name))
        if (runtime::upper(trim(valueNameOf(entry))) == wanted)
            return std::string(runtime::fitUtf8(runtime::clip(store.get(name, entry)), FetchedSize));
    return std::string(defaultValue);
}

std::string KTRegistryClass::GetValue(std::string_view key, std::string_view valueName, std::string_view defaultValue,
                                      RegRoot root) {
    return Fetch(root, key, valueName, defaultValue);
}

bool KTRegistryClass::Update(RegRoot root, std::string_view key, std::string_view valueName, std::string_view value) {
    std::error_code error;
    // A folder that is already there leaves error clear, so this can run before each write.
    std::filesystem::create_directories(store_.parent_path(), error);
    if (error) {
        ThrowError(VerbOpening, key, regerror::AccessDenied);
        return false;
    }
    // Clipped before it is cut, so that blanks at the end do not use up the 500.
    const std::string_view written = runtime::fitUtf8(runtime::clip(value), WrittenSize);
    if (!runtime::IniFile(store_).put(section(root, key), entryName(valueName), written)) {
        ThrowError(VerbSetting, valueName, regerror::AccessDenied);
        return false;
    }
    return true;
}

bool KTRegistryClass::PutValue(std::string_view key, std::string_view valueName, std::string_view value, RegRoot root) {
    return Update(root, key, valueName, value);
}

bool KTRegistryClass::Remove(RegRoot root, std::string_view key) {
    const std::string name = section(root, key);
    // The part before the last backslash is the parent: "HKEY_USERS\A\B" needs "HKEY_USERS\A" to
    // exist, and a name without a backslash is a root.
    const std::size_t split = name.rfind('\\');
    if (split == std::string::npos) {
        ThrowError(VerbDeleting, key, regerror::AccessDenied); // a root is never deleted
        return false;
    }
    if (!keyExists(name.substr(0, split))) {
        ThrowError(VerbOpening, key, regerror::FileNotFound);
        return false;
    }
    runtime::IniFile store(store_);
    const std::string below = name + "\\";
    bool found = false;
    for (const std::string& stored : store.sections()) {
        // A key that still holds other keys is refused. The removal waits until the loop has seen
        // all sections, so a refusal leaves the store untouched.
        if (startsWithNoCase(stored, below)) {
            ThrowError(VerbDeleting, key, regerror::AccessDenied);
            return false;
        }
        found = found || runtime::equalNoCase(stored, name);
    }
    // found tells the two failures apart: a key that was never there gives FileNotFound, one that
    // could not be removed AccessDenied.
    if (!found || !store.remove(name)) {
        ThrowError(VerbDeleting, key, found ? regerror::AccessDenied : regerror::FileNotFound);
        return false;
    }
    return true;
}

bool KTRegistryClass::Remove(RegRoot root, std::string_view key, std::string_view valueName) {
    // A blank valueName means the whole key here, unlike in Update and Fetch, where it means the
    // unnamed value. A caller with an empty name by mistake loses all the key's values.
    if (trim(valueName).empty())
        return Remove(root, key);
    const std::string name = section(root, key);
    if (!keyExists(name)) {
        ThrowError(VerbOpening, key, regerror::FileNotFound);
        return false;
    }
    runtime::IniFile store(store_);
    const std::string entry = entryName(valueName);
    const std::vector<std::string> entries = store.keys(name);
    const bool found = std::any_of(entries.begin(), entries.end(),
                                   [&](const std::string& stored) { return runtime::equalNoCase(stored, entry); });
    if (!found || !store.remove(name, entry)) {
        ThrowError(VerbDeleting, key, found ? regerror::AccessDenied : regerror::FileNotFound);
        return false;
    }
    return true;
}

bool KTRegistryClass::DeleteValue(std::string_view key, RegRoot root) {
    return Remove(root, key);
}

bool KTRegistryClass::DeleteValue(std::string_view key, std::string_view valueName, RegRoot root) {
    return Remove(root, key, valueName);
}

bool KTRegistryClass::LoadQ(TRegValueQ& queue, RegRoot root, std::string_view key) {
    // Emptied before the key is checked, so a failed call does not leave rows from an earlier one.
    queue.clear();
    const std::string name = section(root, key);
    if (!keyExists(name)) {
        ThrowError(VerbOpening, key, regerror::FileNotFound);
        return false;
    }
    const runtime::IniFile store(store_);
    for (const std::string& entry : store.keys(name))
        queue.push_back(TRegValue{valueNameOf(entry),
                                  std::string(runtime::fitUtf8(runtime::clip(store.get(name, entry)), FetchedSize))});
    // The order is by character code: the unnamed value comes first, and "B" stands before "a".
    std::stable_sort(queue.begin(), queue.end(),
                     [](const TRegValue& a, const TRegValue& b) { return a.ValueName < b.ValueName; });
    return true;
}

void KTRegistryClass::ThrowError(std::string_view verb, std::string_view name, int error) {
    // Noted in quiet mode too, where these fields are the only account of what failed. The
    // operations do not clear them on success, so they describe the last failure and not the last
    // call; the returned bool tells whether a call worked.
    LastOp = verb;
    LastKeyName = name;
    LastError = std::to_string(error);
    if (!QuietMode)
        ui::dialogs().message("Error " + LastOp + " " + std::string(runtime::clip(name)) + ":\r" + LastError,
                              ErrorCaption, ui::Icon::Exclamation);
}

std::string KTRegistryClass::GetEmailRoot() {
    const std::string account = std::string(runtime::clip(
        runtime::fitUtf8(Fetch(RegRoot::CurrentUser, AccountManagerKey, DefaultMailAccount), EmailAccountSize)));
    // Without an account the answer is empty rather than the bare accounts path, so emailValue can
    // stop before it reads a key that belongs to no account.
    return account.empty() ? std::string() : std::string(AccountsKey) + account;
}

std::string KTRegistryClass::emailValue(std::string_view valueName) {
    const std::string root = GetEmailRoot();
    if (root.empty())
        return {};
    return std::string(runtime::clip(Fetch(RegRoot::CurrentUser, root, valueName)));
}

std::string KTRegistryClass::GetEmailServer() {
    return emailValue(SmtpServer);
}

std::string KTRegistryClass::GetEmailAddress() {
    return emailValue(SmtpEmailAddress);
}

std::string KTRegistryClass::GetEmailReplyToAddress() {
    return emailValue(SmtpReplyTo);
}

std::string KTRegistryClass::GetEmailName() {
    return emailValue(SmtpDisplayName);
}

std::string KTRegistryClass::GetRegUserName() {
    // Asks for the effective user. The entry lies in storage that a later lookup may overwrite, so
    // its texts are turned into a string of our own before returning.
    const passwd* account = ::getpwuid(::geteuid());
    if (!account)
        return {};
    return FullNameFromGecos(account->pw_gecos ? account->pw_gecos : "", account->pw_name ? account->pw_name : "");
}

std::string KTRegistryClass::FullNameFromGecos(std::string_view gecos, std::string_view account) {
    // The full name ends at the first comma; without one, find gives npos and the whole text is
    // taken.
    const std::string_view full = gecos.substr(0, gecos.find(','));
    std::string name;
    for (char c : full) {
        if (c != '&') {
            name += c;
            continue;
        }
        // An "&" stands for the login name with a capital: "& Admin,Room 4" for account "root"
        // gives "Root Admin".
        std::string login(account);
        if (!login.empty())
            login[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(login[0])));
        name += login;
    }
    return std::string(trim(name));
}

} // namespace desktop
