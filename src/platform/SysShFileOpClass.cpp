/*
 * Prepares the names a script gives as the shell's double-NUL lists, traces the operation and
 * hands it to the shell service. Copy, Move, Rename and Delete take the same path: initOnce sets
 * the defaults, Assign converts and stores both lists, and Execute writes the trace, splits the
 * lists into names again and calls the service. Lists and flags stay in the object between calls,
 * so a flag changed by one operation also holds for the next.
 */
#include "platform/SysShFileOpClass.h"

#include "runtime/FixedText.h"
#include "runtime/IniFile.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr std::string_view kAllFiles = "*.*";
constexpr std::string_view kTraceFileName = "DEBUG.INI";

// A text of the double-NUL list: the text without trailing blanks, cut to fit the field with its two NULs.
std::string toList(std::string_view text) {
    // Keeping back 2 bytes leaves 4094 for the text, so the list with its NULs stays within
    // kListSize. A blank text gives just the two NULs, which namesOf reads as no names.
    std::string list(runtime::fitUtf8(runtime::clip(text), SysShFileOpClass::kListSize - 2));
    list.append(2, '\0');
    return list;
}

// The names of a double-NUL list, up to its first empty name.
std::vector<std::string> namesOf(const std::string& list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // For a, NUL, b, NUL, NUL the names are taken at 0 and 2, and the empty one at 4 ends the
    // loop.
    while (start < list.size()) {
        const std::size_t end = list.find('\0', start);
        const std::string name = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (name.empty())
            break;
        names.push_back(name);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return names;
}

std::string firstName(const std::string& list) {
    return list.substr(0, list.find('\0'));
}

void replaceAll(std::string& text, std::string_view search, char replacement) {
    for (std::size_t p = text.find(search); p != std::string::npos; p = text.find(search, p + 1))
        text.replace(p, search.size(), 1, replacement);
}

} // namespace

SysShFileOpClass::SysShFileOpClass(ShellFileOperations& shell, fs::path currentFolder)
    : shell_(shell), currentFolder_(std::move(currentFolder)) {}

fs::path SysShFileOpClass::traceFile() const {
    return currentFolder_.empty() ? fs::path(kTraceFileName) : currentFolder_ / kTraceFileName;
}

void SysShFileOpClass::Init(bool renameOnCollision) {
    initialised_ = true;
    source_ = toList(kAllFiles);
    target_ = toList(kAllFiles);
    operation_ = FileOperation::Copy;
    flags_ = kInitFlags | (renameOnCollision ? kFofRenameOnCollision : 0);
}

// An Init already made by the caller is kept, and with it the rename-on-collision choice.
void SysShFileOpClass::initOnce() {
    if (!initialised_)
        Init(false);
}

void SysShFileOpClass::ConvertMulti(std::string& name) const {
    // The explicit length 3 keeps the NUL in the set, so a text that is already a NUL-separated
    // list is not taken for a bare name.
    if (name.find_first_of(std::string_view(";|\0", 3)) != std::string::npos) {
        // The pairs with a blank go first: "a; b" becomes a, NUL, b, while replacing ";" alone
        // first would leave a second name starting with a blank.
        replaceAll(name, "| ", '\0');
        replaceAll(name, "; ", '\0');
        replaceAll(name, "|", '\0');
        replaceAll(name, ";", '\0');
        return;
    }
    const std::string_view clipped = runtime::clip(name);
    const bool bare = !clipped.empty() && clipped.find_first_of("*?/\\") == std::string_view::npos;
    if (!bare)
        return;
    std::error_code ec;
    const fs::path folder = currentFolder_.empty() ? fs::current_path(ec) : currentFolder_;
    const fs::path full = folder / std::string(clipped);
    // When current_path fails, ec is set and the name stays bare; so does a name that does not
    // exist yet, such as the new name of a Rename.
    if (!ec && fs::exists(full, ec))
        name = full.lexically_normal().string();
}

void SysShFileOpClass::Assign(std::string_view source, std::string_view target) {
    std::string s(source);
    std::string t(target);
    ConvertMulti(s);
    ConvertMulti(t);
    source_ = toList(s);
    target_ = toList(t);
}

WindowsErrorCode SysShFileOpClass::Copy(std::string_view source, std::string_view target) {
    initOnce();
    Assign(source, target);
    return Execute(FileOperation::Copy);
}

WindowsErrorCode SysShFileOpClass::Move(std::string_view source, std::string_view target) {
    initOnce();
    Assign(source, target);
    return Execute(FileOperation::Move);
}

WindowsErrorCode SysShFileOpClass::Rename(std::string_view source, std::string_view target) {
    initOnce();
    Assign(source, target);
    return Execute(FileOperation::Rename);
}

WindowsErrorCode SysShFileOpClass::Delete(std::string_view name, bool undo) {
    initOnce();
    // Must come after initOnce, because Init overwrites the flags. Without undo, the initial 1744
    // becomes 1680.
    flags_ = undo ? (flags_ | kFofAllowUndo) : (flags_ & ~kFofAllowUndo);
    Assign(name, name);
    return Execute(FileOperation::Delete);
}

WindowsErrorCode SysShFileOpClass::Execute(FileOperation operation) {
    runtime::IniFile trace(traceFile());
    trace.put(kTraceSection, "Exec", std::to_string(static_cast<int>(operation)));
    trace.put(kTraceSection, "Source", firstName(source_));
    trace.put(kTraceSection, "Target", firstName(target_));
    operation_ = operation;
    return shell_.execute({operation, namesOf(source_), namesOf(target_), flags_});
}

} // namespace platform
