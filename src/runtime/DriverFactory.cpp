/*
 * Picks the DataFile implementation by the declaration's driver and hands the caller ownership of
 * the new object.
 */
#include "runtime/DriverFactory.h"

#include "runtime/AsciiFile.h"
#include "runtime/BasicFile.h"
#include "runtime/SqliteFile.h"

namespace runtime {

std::unique_ptr<DataFile> makeDataFile(const FileDeclaration& decl, void* record) {
    switch (decl.driver) {
    case Driver::Ascii:
        return std::make_unique<AsciiFile>(decl, record);
    case Driver::Basic:
        return std::make_unique<BasicFile>(decl, record);
    case Driver::Sqlite:
        // Leaves the switch for the return below, so each path gives an object.
        break;
    }
    return std::make_unique<SqliteFile>(decl, record);
}

} // namespace runtime
