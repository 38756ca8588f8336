/*
 * Reads and edits INI files as lists of text lines. Nothing but the path is kept between calls, so
 * a read sees what other programs have written since. classify decides what each line is;
 * findSection and findKey use it to reach an entry, and edits change only the lines they must. put
 * and remove hold one mutex from load to save, while reads take no lock, because save replaces the
 * file by a rename.
 */
#include "runtime/IniFile.h"
#include "runtime/NewFile.h"

#include "runtime/FixedText.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {

namespace {

// A byte order mark would otherwise hide a section header on the first line; classify skips it and
// the stored line keeps it.
constexpr std::string_view kBom = "\xEF\xBB\xBF";
// A save writes "<file>.tmp.<process>.<n>" beside the file, then renames it over the file.
constexpr std::string_view kTempInfix = ".tmp.";
constexpr std::string_view kIniExtension = ".INI";

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool sameName(std::string_view a, std::string_view b) {
    return upper(a) == upper(b);
}

enum class LineKind { Other, Section, Entry };

// The views point into the line given to classify, so they hold only while that string is alive
// and unchanged.
struct LineInfo {
    LineKind kind = LineKind::Other;
    std::string_view name;  // section or key
    std::string_view value; // entry value, trimmed
};

// What a line is. Blank lines, comments and lines that are neither a section header nor key=value are kept in the
// file and otherwise ignored.
LineInfo classify(std::string_view line) {
    if (line.substr(0, kBom.size()) == kBom)
        line.remove_prefix(kBom.size());
    const std::string_view t = trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '#')
        return {};
    if (t.front() == '[') {
        // What follows the closing bracket is ignored: "[Main] x" is the section Main. A header
        // without one does not end the section before it.
        const std::size_t close = t.find(']');
        if (close == std::string_view::npos)
            return {};
        const std::string_view name = trim(t.substr(1, close - 1));
        if (name.empty())
            return {};
        return {LineKind::Section, name, {}};
    }
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos)
        return {};
    const std::string_view key = trim(t.substr(0, eq));
    if (key.empty())
        return {};
    return {LineKind::Entry, key, trim(t.substr(eq + 1))};
}

// A value written in matching quotes reads without them.
std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

struct Document {
    std::vector<std::string> lines;
    std::string eol = "\n";
};

// Missing and Failed lead callers different ways: put starts an empty document for a missing file
// and remove reports success, while both give up on a failed load.
enum class Loaded { Yes, Missing, Failed };

Loaded load(const std::filesystem::path& path, Document& doc) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return ec ? Loaded::Failed : Loaded::Missing;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Loaded::Failed;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    std::size_t start = 0;
    bool first = true;
    // A final newline adds no empty line here, and save writes an ending after the last line, so a
    // file without one gains it.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // The first line alone picks the ending, so saving a file with mixed endings makes them
        // all alike.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            if (first)
                doc.eol = "\r\n";
        }
        first = false;
        doc.lines.push_back(std::move(line));
        start = end + 1;
    }
    return in.bad() ? Loaded::Failed : Loaded::Yes;
}

// The range [begin, end) of the first section named section: begin is its header line. Empty when none.
struct SectionRange {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool found = false;
};

// The next header of any name closes the range: for "[A]", "x=1", "[B]" the section A gives begin
// 0 and end 2. A later section of the same name is not looked at. Callers test found before using
// the range.
SectionRange findSection(const Document& doc, std::string_view section) {
    SectionRange range;
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        const LineInfo info = classify(doc.lines[i]);
        if (info.kind != LineKind::Section)
            continue;
        if (range.found) {
            range.end = i;
            return range;
        }
        if (sameName(info.name, section)) {
            range.found = true;
            range.begin = i;
        }
    }
    range.end = doc.lines.size();
    return range;
}

std::optional<std::size_t> findKey(const Document& doc, const SectionRange& range, std::string_view key) {
    for (std::size_t i = range.begin + 1; i < range.end; ++i) {
        const LineInfo info = classify(doc.lines[i]);
        if (info.kind == LineKind::Entry && sameName(info.name, key))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> lookup(const std::filesystem::path& path, std::string_view section, std::string_view key) {
    Document doc;
    if (load(path, doc) != Loaded::Yes)
        return std::nullopt;
    const SectionRange range = findSection(doc, trim(section));
    if (!range.found)
        return std::nullopt;
    const auto at = findKey(doc, range, trim(key));
    if (!at)
        return std::nullopt;
    return std::string(unquote(classify(doc.lines[*at]).value));
}

// Writes the document to a new file beside the target and renames it over the target, so a reader sees either the
// old file or the new one. An existing file keeps its permissions; a symbolic link keeps pointing at the file.
bool save(const std::filesystem::path& path, const Document& doc) {
    std::error_code ec;
    std::filesystem::path target = path;
    if (std::filesystem::is_symlink(path, ec)) {
        // The rename must hit the real file, not the link. canonical fails when the link's target
        // does not exist, and so does the save.
        target = std::filesystem::canonical(path, ec);
        if (ec)
            return false;
    }
    std::string text;
    for (const std::string& line : doc.lines) {
        text += line;
        text += doc.eol;
    }
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    // O_EXCL refuses a name already present, so a leftover file is never overwritten; the next
    // count is tried instead. Any other error ends the save at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target.string() + std::string(kTempInfix) + std::to_string(getpid()) + "." + std::to_string(counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    struct stat existing {};
    bool ok = true;
    // The mask takes the permission, set-id and sticky bits and drops the file type. For a new
    // target the mode given to open stands.
    if (::stat(target.c_str(), &existing) == 0)
        ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
    // write may take only part of the text, so done moves on by what it took. An interrupted call
    // is repeated; a return of zero counts as failure, since it would otherwise loop for ever.
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    // The data must reach the disk before the rename, or a crash could leave the file's name on
    // contents not yet written.
    ok = ok && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even after a failure.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

// A name or value that would break the line structure (a line break, or a key that reads as something else) is
// refused rather than written.
bool writable(std::string_view section, std::string_view key, std::string_view value) {
    auto hasBreak = [](std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; };
    if (hasBreak(section) || hasBreak(key) || hasBreak(value))
        return false;
    const std::string_view s = trim(section);
    const std::string_view k = trim(key);
    if (s.empty() || s.find(']') != std::string_view::npos)
        return false;
    // An empty key passes because remove uses it to mean the whole section; a key of blanks does
    // not, so it cannot delete a section by accident. put turns empty keys away itself.
    return key.empty() || (!k.empty() && k.find('=') == std::string_view::npos && k.front() != '[' &&
                           k.front() != ';' && k.front() != '#');
}

// Read-modify-write of one file must not interleave between threads of the program.
std::mutex& writeMutex() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {}

void RemoveUnfinishedSaves(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // For "A.INI.tmp.123.4" the infix is at 5, the four characters before it are ".INI", and
        // the rest "123.4" splits into process 123 and counter "4".
        const std::size_t infix = name.rfind(kTempInfix);
        if (infix == std::string::npos || infix < kIniExtension.size() ||
            compareNoCase(std::string_view(name).substr(infix - kIniExtension.size(), kIniExtension.size()),
                          kIniExtension) != 0)
            continue;
        const std::string_view rest = std::string_view(name).substr(infix + kTempInfix.size());
        const std::size_t dot = rest.find('.');
        pid_t process = 0;
        const std::string_view number = rest.substr(0, dot);
        const auto [end, parsed] = std::from_chars(number.data(), number.data() + number.size(), process);
        const std::string_view counter = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
        // Zero and negative numbers must not reach kill, where they stand for groups of processes.
        if (parsed != std::errc() || end != number.data() + number.size() || process <= 0 || counter.empty() ||
            counter.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        // A process that still runs may be saving right now (this one, or one that merely reads the folder).
        if (process == getpid() || ::kill(process, 0) == 0 || errno == EPERM)
            continue;
        std::error_code ignored;
        if (entry.is_regular_file(ignored) && !entry.is_symlink(ignored))
            std::filesystem::remove(entry.path(), ignored);
    }
}

std::string IniFile::get(std::string_view section, std::string_view key, std::string_view defaultValue) const {
    auto value = lookup(path_, section, key);
    // An entry that exists but is empty reads as empty; the default stands in only when there is
    // no entry or the file cannot be loaded.
    return value ? *value : std::string(defaultValue);
}

long IniFile::getLong(std::string_view section, std::string_view key, long defaultValue) const {
    const auto value = lookup(path_, section, key);
    if (!value)
        return defaultValue;
    std::string_view text = trim(*value);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long result = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
    // The whole text must be a number that fits: "12px" gives the default, not 12.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return defaultValue;
    return result;
}

bool IniFile::put(std::string_view section, std::string_view key, std::string_view value) {
    return put(section, {{std::string(key), std::string(value)}});
}

bool IniFile::put(std::string_view section, const std::vector<std::pair<std::string, std::string>>& entries) {
    // Checks all entries before loading, so one bad entry leaves the file untouched.
    for (const auto& [key, value] : entries)
        if (!writable(section, key, value) || trim(key).empty())
            return false;
    section = trim(section);
    std::lock_guard lock(writeMutex());
    Document doc;
    // A file that exists but cannot be read is left alone rather than replaced by one holding only these entries.
    if (load(path_, doc) == Loaded::Failed)
        return false;
    for (const auto& [rawKey, value] : entries) {
        const std::string_view key = trim(rawKey);
        // Looked up again for each entry, because the one before may have added lines or the
        // section itself.
        const SectionRange range = findSection(doc, section);
        std::string entry = std::string(key) + "=" + value;
        if (!range.found) {
            if (!doc.lines.empty() && !trim(doc.lines.back()).empty())
                doc.lines.emplace_back();
            doc.lines.push_back("[" + std::string(section) + "]");
            doc.lines.push_back(std::move(entry));
        } else if (const auto at = findKey(doc, range, key)) {
            // The key keeps the spelling and indentation it had.
            const std::string& line = doc.lines[*at];
            // Keeps everything up to the old value: "Key = old" set to new gives "Key = new".
            // After an empty value the search gives npos, which min turns into the line's length.
            const std::size_t valueAt = line.find_first_not_of(" \t", line.find('=') + 1);
            doc.lines[*at] = line.substr(0, std::min(valueAt, line.size())) + value;
        } else {
            // After the section's last entry, so comments and blank lines before the next section stay where they
            // are.
            std::size_t insertAt = range.begin + 1;
            // For "[A]", "x=1", "", "[B]" the new entry goes in at 2, right after x=1; a section
            // without entries takes it just below its header.
            for (std::size_t i = range.begin + 1; i < range.end; ++i)
                if (classify(doc.lines[i]).kind == LineKind::Entry)
                    insertAt = i + 1;
            doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(entry));
        }
    }
    return save(path_, doc);
}

bool IniFile::remove(std::string_view section, std::string_view key) {
    if (!writable(section, key, {}))
        return false;
    std::lock_guard lock(writeMutex());
    Document doc;
    const Loaded loaded = load(path_, doc);
    // Nothing to remove is success; the same holds below for an absent section or key, and the
    // file is not rewritten.
    if (loaded != Loaded::Yes)
        return loaded == Loaded::Missing;
    const SectionRange range = findSection(doc, trim(section));
    if (!range.found)
        return true;
    // The erased range runs to the next header, so the section's comments and blank lines go with
    // it.
    if (trim(key).empty()) {
        doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(range.begin),
                        doc.lines.begin() + static_cast<std::ptrdiff_t>(range.end));
    } else {
        const auto at = findKey(doc, range, trim(key));
        if (!at)
            return true;
        doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(*at));
    }
    return save(path_, doc);
}

std::vector<std::string> IniFile::sections() const {
    std::vector<std::string> names;
    Document doc;
    if (load(path_, doc) != Loaded::Yes)
        return names;
    for (const std::string& line : doc.lines) {
        const LineInfo info = classify(line);
        if (info.kind != LineKind::Section)
            continue;
        bool seen = false;
        for (const std::string& name : names)
            seen = seen || sameName(name, info.name);
        if (!seen)
            names.emplace_back(info.name);
    }
    return names;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    std::vector<std::string> names;
    Document doc;
    if (load(path_, doc) != Loaded::Yes)
        return names;
    // Looks only at the first section of that name, as get does, so each key listed can be read.
    const SectionRange range = findSection(doc, trim(section));
    if (!range.found)
        return names;
    for (std::size_t i = range.begin + 1; i < range.end; ++i) {
        const LineInfo info = classify(doc.lines[i]);
        if (info.kind != LineKind::Entry)
            continue;
        bool seen = false;
        for (const std::string& name : names)
            seen = seen || sameName(name, info.name);
        if (!seen)
            names.emplace_back(info.name);
    }
    return names;
}

} // namespace runtime
