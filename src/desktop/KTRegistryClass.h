#pragma once
// Text values kept by key path and value name under one of four roots, as the program reads its mail-account
// defaults and the registered owner. Linux has no registry: the values live in one INI file in the user's config
// folder, a section per key ("HKEY_CURRENT_USER\Software\...") and an entry per value ("@" for the unnamed one).
// The registered owner is the account's full name. Errors are recorded in LastOp, LastError and LastKeyName and,
// unless QuietMode is set, shown in a message box.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

enum class RegRoot { ClassesRoot, CurrentUser, LocalMachine, Users };

struct TRegValue {
    std::string ValueName;
    std::string Value;
};
using TRegValueQ = std::vector<TRegValue>;

// The error numbers recorded in LastError, with the meanings the platform gives them.
namespace regerror {
inline constexpr int FileNotFound = 2; // no such key or value
inline constexpr int AccessDenied = 5; // the store cannot be written, or a key still holds keys
} // namespace regerror

inline constexpr std::string_view RegUnnamedValue = "@";

class KTRegistryClass {
public:
    // The store of the program: registry.ini in the velmora folder of the user's config folder.
    static std::filesystem::path DefaultStore();
    explicit KTRegistryClass(std::filesystem::path store = DefaultStore());

    void Init(bool quietMode);
    void Kill();

    static RegRoot StringToHKey(std::string_view text);

    // The value's text (clipped, at most 255 bytes), or the default when the key has no such value.
    std::string Fetch(RegRoot root, std::string_view key, std::string_view valueName,
                      std::string_view defaultValue = {});
    std::string GetValue(std::string_view key, std::string_view valueName, std::string_view defaultValue = {},
                         RegRoot root = RegRoot::CurrentUser);
    // Creates the key when needed and writes the clipped value (at most 500 bytes). False on an error.
    bool Update(RegRoot root, std::string_view key, std::string_view valueName, std::string_view value);
    bool PutValue(std::string_view key, std::string_view valueName, std::string_view value,
                  RegRoot root = RegRoot::CurrentUser);
    // Deletes the key (it must hold no keys of its own), or with a value name that value.
    bool Remove(RegRoot root, std::string_view key);
    bool Remove(RegRoot root, std::string_view key, std::string_view valueName);
    bool DeleteValue(std::string_view key, RegRoot root = RegRoot::CurrentUser);
    bool DeleteValue(std::string_view key, std::string_view valueName, RegRoot root = RegRoot::CurrentUser);
    // Every value of the key into the queue, in value-name order.
    bool LoadQ(TRegValueQ& queue, RegRoot root, std::string_view key);
    bool LoadQ(RegRoot root, std::string_view key) { return LoadQ(ValueQ, root, key); }

    void ThrowError(std::string_view verb, std::string_view name, int error);

    std::string GetEmailRoot();
    std::string GetEmailServer();
    std::string GetEmailAddress();
    std::string GetEmailReplyToAddress();
    std::string GetEmailName();
    std::string GetRegUserName();

    // The full name in a password-file comment field: its first comma-separated part, "&" standing for the
    // account name with its first letter capitalised.
    static std::string FullNameFromGecos(std::string_view gecos, std::string_view account);

    bool QuietMode = false;
    std::string LastOp;
    std::string LastError;
    std::string LastKeyName;
    TRegValueQ ValueQ;

private:
    std::string section(RegRoot root, std::string_view key) const;
    bool keyExists(const std::string& section) const;
    std::string emailValue(std::string_view valueName);

    std::filesystem::path store_;
};

} // namespace desktop
