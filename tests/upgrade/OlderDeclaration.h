#pragma once
// A data file's declaration as an older version stored it: some fields missing (with the keys over them), some
// under an older name, an older structure version. It lays out over the current record, so rows are written
// through the current record type.

#include "runtime/FileDeclaration.h"

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace upgradetest {

class OlderDeclaration {
public:
    OlderDeclaration(const runtime::FileDeclaration& current, int version, std::vector<std::string> dropped,
                     std::map<std::string, std::string> renamed = {})
        : decl_(current) {
        auto olderName = [&](std::string_view name) -> std::string_view {
            auto found = renamed.find(std::string(name));
            return found == renamed.end() ? name : std::string_view(names_.emplace_back(found->second));
        };
        auto isDropped = [&](std::string_view name) {
            return std::find(dropped.begin(), dropped.end(), name) != dropped.end();
        };
        for (const runtime::FieldDecl& field : current.fields)
            if (!isDropped(field.name))
                fields_.push_back({olderName(field.name), field.type, field.offset, field.size});
        for (const runtime::KeyDecl& key : current.keys) {
            const auto parts = key.components();
            if (std::any_of(parts.begin(), parts.end(), [&](const runtime::KeyPart& p) { return isDropped(p.field); }))
                continue;
            runtime::KeyDecl older = key;
            for (std::size_t i = 0; i < older.count; ++i)
                older.parts[i].field = olderName(older.parts[i].field);
            keys_.push_back(older);
        }
        decl_.fields = fields_;
        decl_.keys = keys_;
        decl_.groups = {};
        decl_.version = version;
    }
    OlderDeclaration(const OlderDeclaration&) = delete;
    OlderDeclaration& operator=(const OlderDeclaration&) = delete;

    const runtime::FileDeclaration& declaration() const { return decl_; }

private:
    std::deque<std::string> names_;
    std::vector<runtime::FieldDecl> fields_;
    std::vector<runtime::KeyDecl> keys_;
    runtime::FileDeclaration decl_;
};

} // namespace upgradetest
