/*
 * Turns the name a program gives a file into a path on disk and, for SQLite files, the table
 * inside it. The name is split and a missing extension added first, so the lookup that ignores
 * case compares full file names.
 */
#include "runtime/PhysicalName.h"

#include "runtime/FixedText.h"

namespace runtime {

namespace fs = std::filesystem;

fs::path resolveNoCase(const fs::path& path) {
    fs::path out;
    for (const fs::path& part : path) {
        fs::path candidate = out / part;
        std::error_code ec;
        if (part == part.root_path() || part == "." || part == ".." || fs::exists(candidate, ec)) {
            out = candidate;
            continue;
        }
        const std::string wanted = upper(part.string());
        bool found = false;
        // The folder listed is the prefix resolved so far, or the current folder while that is
        // still empty. A folder that cannot be opened yields no entries, so the part stays as
        // spelled.
        for (const fs::directory_entry& entry : fs::directory_iterator(out.empty() ? fs::path(".") : out, ec)) {
            if (upper(entry.path().filename().string()) == wanted) {
                out /= entry.path().filename();
                found = true;
                break;
            }
        }
        if (!found)
            out = candidate;
    }
    return out;
}

PhysicalName resolvePhysicalName(std::string_view name, const FileDeclaration& decl) {
    PhysicalName result;
    if (decl.driver != Driver::Sqlite) {
        result.file = resolveNoCase(fs::path(std::string(name)));
        return result;
    }
    std::string_view container = name;
    std::size_t separator = name.find(TableSeparator);
    if (separator != std::string_view::npos) {
        container = name.substr(0, separator);
        result.table = name.substr(separator + TableSeparator.size());
    } else {
        result.table = decl.label; // a container of its own holds one table, named after the file
    }
    fs::path file{std::string(container)};
    // Only a bare name gains the extension: "QV97" becomes "QV97.TPS", while "qv97.db" stays as it
    // is.
    if (!file.has_extension())
        file += ContainerExtension;
    result.file = resolveNoCase(file);
    return result;
}

} // namespace runtime
