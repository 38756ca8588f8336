/*
 * Reads a data file's records for the tree through the relation manager in RM, which must be set
 * before any reading starts. P_Reset positions the file, and repeated P_Next calls then answer
 * keep, skip, end or an error code. A record's position is its row number as decimal text, which
 * P_TryReget turns back into a row to fetch the record again.
 */
#include "treelist/FileSection.h"

#include "runtime/FileManager.h"
#include "runtime/RelationManager.h"
#include "treelist/UltraTreeClass.h"

#include <charconv>

namespace treelist {

runtime::DataFile* FileSection::File() const {
    return RM ? &RM->Me().File() : nullptr;
}

std::vector<runtime::DataFile*> FileSection::Files() const {
    if (!RM)
        return {};
    return {&RM->Me().File()};
}

std::string FileSection::FileName() const {
    return RM ? std::string(RM->Me().Declaration().label) : std::string();
}

void FileSection::Kill() {
    Links = nullptr;
}

void FileSection::P_Reset(bool) {
    runtime::DataFile& file = *File();
    RM->Me().UseFile();
    started_ = true;
    if (Key < 0) {
        file.set(runtime::FileOrder);
        return;
    }
    // From the first record of the key under the parent's linking values.
    const runtime::RecordBuffer buffer = file.buffer();
    // Clearing has to come before the links are copied in, or it would wipe them. Key parts
    // without a link stay cleared, so values left from an earlier record cannot shift the starting
    // point.
    for (const runtime::KeyPart& part : file.declaration().keys[std::size_t(Key)].components())
        buffer.clear(file.declaration().partField(part));
    if (Links)
        Links->AssignRightToLeft();
    file.setFromBuffer(Key);
}

int FileSection::P_Next() {
    runtime::DataFile& file = *File();
    const runtime::ErrorCode code = file.next();
    if (code == runtime::ErrorCode::RecordNotAvailable)
        return LoadEnd;
    if (code != runtime::ErrorCode::NoError)
        return int(code);
    ++Reads;
    if (Links && !Links->empty()) {
        // The comparison follows the key's own case rule; otherwise "abc" and "ABC", equal to a
        // caseless key, would end the read early. The first record whose links differ ends the
        // load.
        const bool noCase = Key >= 0 && file.declaration().keys[std::size_t(Key)].noCase();
        if (!Links->Equal(noCase))
            return LoadEnd;
    }
    return TakeFilter() ? LoadSkip : LoadKeep;
}

std::string FileSection::P_Position() {
    return std::to_string(File()->position().row);
}

int FileSection::P_TryReget(std::string_view position, bool) {
    runtime::Position at;
    std::from_chars(position.data(), position.data() + position.size(), at.row);
    runtime::DataFile& file = *File();
    if (!file.isOpen())
        RM->Me().UseFile();
    return int(file.reget(at));
}

void FileSection::P_SyncTreeSection(int row, int) {
    if (MyParent)
        SyncParent(row);
    P_TryReget(TM->GetPosition(row), false);
}

} // namespace treelist
