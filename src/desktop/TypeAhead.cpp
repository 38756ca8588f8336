/*
 * Looks a typed text up in one source at a time, a list or a data file, as choosing one drops the
 * other. TakeKey is the way in for keystrokes: it passes new text to GetQueueMatch and disarms
 * itself when nothing fits.
 */
#include "desktop/TypeAhead.h"

#include "platform/DirectoryListing.h"
#include "runtime/FixedText.h"
#include "runtime/RecordBuffer.h"

namespace desktop {

void TypeAhead::UseList(const std::vector<std::string>& values) {
    list_ = &values;
    manager_ = nullptr;
}

void TypeAhead::UseFile(runtime::FileManager& manager, int key, std::string_view field) {
    manager_ = &manager;
    list_ = nullptr;
    key_ = key;
    field_ = manager.Declaration().fieldIndex(field);
}

bool TypeAhead::Fits(std::string_view text, std::string_view value) const {
    const std::string typed = runtime::upper(runtime::clip(text));
    const std::string known = runtime::upper(runtime::clip(value));
    // "sm" fits "Smith" as a prefix and "*th" fits it as a pattern. An empty text is a prefix of
    // every value, which is why TakeKey does not look one up.
    return known.compare(0, typed.size(), typed) == 0 || platform::MatchWildcard(typed, known);
}

int TypeAhead::GetQueueMatch(std::string_view text) {
    matched_.clear();
    if (list_) {
        for (std::size_t i = 0; i < list_->size(); ++i)
            if (Fits(text, (*list_)[i])) {
                matched_ = runtime::clip((*list_)[i]);
                return int(i + 1);
            }
        return 0;
    }
    if (!manager_ || field_ < 0)
        return 0;
    runtime::DataFile& file = manager_->File();
    const runtime::FileDeclaration& decl = file.declaration();
    if (key_ < 0 || std::size_t(key_) >= decl.keys.size() || !file.isOpen())
        return 0;
    // The caller's record stays as it was: the lookup reads on the side.
    const runtime::DataFile::Snapshot kept = file.saveBuffer();
    const runtime::RecordBuffer record = file.buffer();
    // The key's fields are cleared before the text is set, because the searched field may be one
    // of them and would be wiped.
    for (const runtime::KeyPart& part : decl.keys[std::size_t(key_)].components())
        record.clear(decl.partField(part));
    record.setText(std::size_t(field_), runtime::clip(text));
    int found = 0;
    // One record is read from the starting point; if it does not fit, no further one is tried.
    if (file.setFromBuffer(key_) == runtime::ErrorCode::NoError && file.next() == runtime::ErrorCode::NoError &&
        Fits(text, record.text(std::size_t(field_)))) {
        matched_ = runtime::clip(record.text(std::size_t(field_)));
        found = 1;
    }
    file.restoreBuffer(kept);
    return found;
}

std::optional<std::string> TypeAhead::TakeKey(std::string_view typed) {
    // After TakeDelete has turned "smi" into "sm", TakeKey("sm") sees no change and completes
    // nothing.
    if (!armed_ || typed == lastTyped_)
        return std::nullopt;
    std::optional<std::string> shown;
    if (!typed.empty()) {
        if (GetQueueMatch(typed) != 0)
            shown = matched_;
        else
            armed_ = false;
    }
    lastTyped_ = typed;
    return shown;
}

void TypeAhead::TakeDelete() {
    // Drop one whole character, not a byte of one.
    while (!lastTyped_.empty() && (static_cast<unsigned char>(lastTyped_.back()) & 0xC0) == 0x80)
        lastTyped_.pop_back();
    // Removes the first byte of the character: for "né" the loop drops 0xA9 and this drops 0xC3.
    if (!lastTyped_.empty())
        lastTyped_.pop_back();
}

} // namespace desktop
