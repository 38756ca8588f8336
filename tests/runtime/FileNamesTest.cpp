/*
 * Checks how a name written in any case is matched to the file that exists on a case-sensitive
 * file system. Names are resolved one path part at a time below a base folder, and the result
 * carries the spelling found on disk. These tests need a file system that keeps names differing in
 * case apart.
 */
#include "runtime/FileNames.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace runtime;

namespace {

// The stream is a temporary, so the file is written and closed when the statement ends.
void touch(const std::filesystem::path& path) {
    std::ofstream(path) << "x";
}

} // namespace

TEST(FileNames, AFileIsFoundWhateverTheCaseOfItsName) {
    testsupport::TempDir dir;
    touch(dir / "QV98Evnt.LOG");
    EXPECT_EQ(resolveNoCase(dir.path(), "QV98EVNT.LOG"), dir / "QV98Evnt.LOG");
    EXPECT_EQ(resolveNoCase(dir.path(), "qv98evnt.log"), dir / "QV98Evnt.LOG");
    EXPECT_EQ(resolveNoCase(dir.path(), "QV98Evnt.LOG"), dir / "QV98Evnt.LOG");
    touch(dir / "École.txt");
    EXPECT_EQ(resolveNoCase(dir.path(), "éCOLE.TXT"), dir / "École.txt");
}

// Capitals come before small letters in byte order, so DATA.TPS is the first of the three. A fixed
// order keeps the choice independent of how the folder happens to be listed.
TEST(FileNames, AnExactMatchWinsAndOtherwiseTheFirstInByteOrder) {
    testsupport::TempDir dir;
    touch(dir / "data.tps");
    touch(dir / "DATA.TPS");
    touch(dir / "Data.tps");
    EXPECT_EQ(resolveNoCase(dir.path(), "data.tps"), dir / "data.tps");
    EXPECT_EQ(resolveNoCase(dir.path(), "Data.tps"), dir / "Data.tps");
    EXPECT_EQ(resolveNoCase(dir.path(), "dATA.TPS"), dir / "DATA.TPS");
}

TEST(FileNames, EachPartOfAPathIsMatched) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir / "Data" / "Backup");
    touch(dir / "Data" / "Backup" / "QV97.tps");
    EXPECT_EQ(resolveNoCase(dir.path(), "DATA/backup/qv97.TPS"), dir / "Data" / "Backup" / "QV97.tps");
    // The ".." stays in the result; the path is matched, not shortened.
    EXPECT_EQ(resolveNoCase(dir.path(), "data/../DATA/Backup"), dir / "Data" / ".." / "Data" / "Backup");
    // An absolute name is matched from the root.
    EXPECT_EQ(resolveNoCase("/elsewhere", dir / "data" / "BACKUP"), dir / "Data" / "Backup");
}

TEST(FileNames, ANameThatDoesNotExistIsKeptAsGiven) {
    testsupport::TempDir dir;
    EXPECT_EQ(resolveNoCase(dir.path(), "New.LOG"), dir / "New.LOG");
    EXPECT_EQ(resolveNoCase(dir / "no such folder", "x.ini"), dir / "no such folder" / "x.ini");
    // The existing folder is found, so the new file goes where it belongs.
    std::filesystem::create_directory(dir / "Data");
    EXPECT_EQ(resolveNoCase(dir.path(), "DATA/new.log"), dir / "Data" / "new.log");
    // From the first part without a match, the rest is kept as written.
    EXPECT_EQ(resolveNoCase(dir.path(), "DATA/missing/new.log"), dir / "Data" / "missing" / "new.log");
}
