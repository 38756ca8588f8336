/*
 * Feeds a tree section with the rows of a view, one record at a time. P_Reset assigns the linked
 * field pairs, sets order, range and filter and starts the read; P_Next then steps through the
 * rows until it returns LoadEnd. A row's position is its row number as text, which P_TryReget
 * turns back into a read of that record. Reading rows needs VM to be set, while File and FileName
 * also answer without it.
 */
#include "treelist/ViewSection.h"

#include "runtime/FileManager.h"
#include "runtime/RelationManager.h"
#include "treelist/UltraTreeClass.h"
#include "treelist/ViewManager.h"

#include <charconv>

namespace treelist {

namespace {

int primaryKey(const runtime::FileDeclaration& decl) {
    for (std::size_t k = 0; k < decl.keys.size(); ++k)
        if (decl.keys[k].primary())
            return int(k);
    return -1;
}

// A record's key values as text, one after another.
std::string keyText(const runtime::DataFile& file, int key) {
    const runtime::RecordBuffer buffer = file.buffer();
    std::string text;
    for (const runtime::KeyPart& part : file.declaration().keys[std::size_t(key)].components()) {
        const std::size_t field = file.declaration().partField(part);
        if (runtime::isText(file.declaration().fields[field].type))
            text += buffer.text(field);
        else
            text += std::to_string(buffer.integer(field));
        // Ends each part, so that the parts "ab", "c" and the parts "a", "bc" give different
        // texts.
        text += '\x1f';
    }
    return text;
}

} // namespace

void ViewSection::AddViewFile(runtime::FileManager& manager) {
    // A file already in the queue only gets its manager replaced, so a second call adds no
    // duplicate.
    for (ViewFile& file : VFQ)
        if (file.F == &manager.File()) {
            file.FM = &manager;
            return;
        }
    const int key = primaryKey(manager.Declaration());
    VFQ.push_back(ViewFile{&manager, key, &manager.File(), key >= 0});
}

runtime::DataFile* ViewSection::File() const {
    return VM ? &VM->File() : nullptr;
}

std::vector<runtime::DataFile*> ViewSection::Files() const {
    std::vector<runtime::DataFile*> files;
    for (const ViewFile& file : VFQ)
        files.push_back(file.F);
    if (Alias)
        files.push_back(Alias);
    return files;
}

std::string ViewSection::FileName() const {
    return VM ? std::string(VM->File().declaration().label) : std::string();
}

void ViewSection::Kill() {
    Links = nullptr;
    SetupRecur = nullptr;
}

void ViewSection::P_Reset(bool recursive) {
    if (RM)
        RM->Me().UseFile();
    // The assignment comes before ApplyRange, which takes the range values from the record buffer.
    // A recursive read goes by SetupRecur and RecurOrder, any other by Links and ViewOrder.
    if (recursive) {
        if (SetupRecur)
            SetupRecur->AssignRightToLeft();
    } else if (Links) {
        Links->AssignRightToLeft();
    }
    Order = recursive ? RecurOrder : ViewOrder;
    VM->SetSort(Order);
    VM->ApplyRange();
    VM->ApplyFilter();
    VM->Reset();
}

int ViewSection::P_Next() {
    const runtime::ErrorCode code = VM->Next();
    if (code == runtime::ErrorCode::RecordNotAvailable)
        return LoadEnd;
    if (code != runtime::ErrorCode::NoError)
        return int(code);
    ++Reads;
    return LoadKeep;
}

std::string ViewSection::P_Position() {
    return std::to_string(VM->File().position().row);
}

int ViewSection::P_TryReget(std::string_view position, bool) {
    runtime::Position at;
    std::from_chars(position.data(), position.data() + position.size(), at.row);
    if (!VM->File().isOpen() && RM)
        RM->Me().UseFile();
    return VM->File().reget(at) == runtime::ErrorCode::NoError ? 0 : LoadSkip;
}

void ViewSection::P_SyncTreeSection(int row, int) {
    if (MyParent)
        SyncParent(row);
    P_TryReget(TM->GetPosition(row), false);
}

std::vector<std::string> ViewSection::PositionSet() const {
    std::vector<std::string> set;
    // A file with a primary key is known by its key values, one without by its row number.
    for (const ViewFile& file : VFQ)
        set.push_back(file.IsKey ? keyText(*file.F, file.K) : std::to_string(file.F->position().row));
    return set;
}

} // namespace treelist
