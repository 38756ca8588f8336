// The shared library's start-up and shut-down: the data folder settled once, the program's objects handed over,
// the files registered with the upgrade layer, and nothing left open.

#include "data/QvFiles.h"
#include "ScriptedAsker.h"
#include "runtime/FixedClock.h"
#include "runtime/FixedText.h"
#include "runtime/StorageFixture.h"
#include "support/PackedField.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using testsupport::byValue;

using namespace data;
namespace fs = std::filesystem;
namespace Level = runtime::Level;

namespace {

// The files of folder this process holds open.
std::vector<fs::path> openFilesUnder(const fs::path& folder) {
    std::vector<fs::path> open;
    // The links under /proc/self/fd hold resolved paths, so the folder is resolved as well;
    // otherwise a symbolic link on the way to it would make the prefix miss.
    const std::string prefix = fs::canonical(folder).string();
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd", error)) {
        // A descriptor whose link cannot be read is passed over instead of throwing. Targets that
        // are not files in the folder, such as sockets, fail the prefix test.
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (!error && target.string().starts_with(prefix))
            open.push_back(target);
    }
    return open;
}

class QvFilesTest : public datatest::StartFoldersTest {
protected:
    std::vector<std::string> arguments(std::initializer_list<std::string> values) { return values; }

    runtime::FixedClock clock{72768, 3600000};
    // Declared before library, which is built on a reference to it: members are constructed in
    // this order and destroyed in reverse, so the globals outlive the library.
    std::unique_ptr<QvGlobals> globals = std::make_unique<QvGlobals>();
    QvFiles library{clock, *globals, install};
};

} // namespace

TEST(CommandValue, MatchesTheNameWithoutRegardToCase) {
    // The list mixes cases, a switch without an equals sign and one with nothing after it. An
    // empty DATA= and an absent INI both give an empty text, so a caller cannot tell them apart by
    // the value.
    const std::vector<std::string> arguments = {"qv", "path=/srv/data", "User=kim", "/I", "DATA="};
    EXPECT_EQ(commandValue(arguments, "PATH"), "/srv/data");
    EXPECT_EQ(commandValue(arguments, "user"), "kim");
    EXPECT_EQ(commandValue(arguments, "DATA"), "");
    EXPECT_EQ(commandValue(arguments, "INI"), "");
}

TEST_F(QvFilesTest, PathNamingTheDataFolderAsksNothing) {
    std::ofstream(data / "UPG.TPS") << "";
    library.Load(arguments({"PATH=" + data.string()}), asker);
    EXPECT_EQ(fs::current_path(), data);
    // PATH moves the current folder to the data but leaves the start folder as it was, unlike DATA
    // in the next test, which moves both.
    EXPECT_EQ(library.StartFolder(), start);
    EXPECT_TRUE(asker.dialogs.empty());
}

TEST_F(QvFilesTest, DataSwitchSetsTheStartFolder) {
    std::ofstream(data / "UPG.TPS") << "";
    library.Load(arguments({"DATA=" + data.string()}), asker);
    EXPECT_EQ(library.StartFolder(), data);
    EXPECT_EQ(fs::current_path(), data);
    EXPECT_TRUE(asker.dialogs.empty());
}

TEST_F(QvFilesTest, FirstStartOnAnEmptyFolderAsksForTheDataFolderOnce) {
    asker.answers = {data};
    library.Load(arguments({}), asker);
    // The program's own search for its marker, then the hand-over.
    library.FolderSearch().settle("QV97.TPS", library.PathFolder(), asker);
    // Init must not bring up a second dialog, although no marker file exists yet; only one answer
    // was queued.
    library.Init(nullptr, nullptr);
    EXPECT_EQ(asker.dialogs.size(), 1u);
    EXPECT_EQ(fs::current_path(), data);

    // The first registered open leaves the marker, so the next start asks nothing.
    ASSERT_EQ(library.Files().Access<SCHEDULE>().Open(), Level::Benign);
    library.Files().Access<SCHEDULE>().Close();
    EXPECT_TRUE(fs::exists(data / "UPG.TPS"));
    EXPECT_TRUE(fs::exists(data / "QV97.TPS"));
    // Lets go of the files before a second library starts on the same folders.
    library.Unload();

    // Back in the start folder, where no marker lies, so the next start can reach the data only by
    // following the redirect written after the first answer.
    fs::current_path(start);
    datatest::ScriptedAsker nextAsker;
    QvFiles nextStart{clock, *globals, install};
    nextStart.Load(arguments({}), nextAsker);
    EXPECT_TRUE(nextAsker.dialogs.empty());
    EXPECT_EQ(fs::current_path(), data); // through PATHS.INI
}

TEST_F(QvFilesTest, ARelativePathIsTakenOnceFromTheStartFolder) {
    std::ofstream(data / "UPG.TPS") << "";
    // Read from the start folder, this names its sibling data. Load has made data current by the
    // time Init runs, and Init must leave it so.
    library.Load(arguments({"PATH=../data"}), asker);
    EXPECT_EQ(fs::current_path(), data);
    library.Init(nullptr, nullptr);
    EXPECT_EQ(fs::current_path(), data);
    EXPECT_TRUE(asker.dialogs.empty());
}

TEST_F(QvFilesTest, InitKeepsTheLibrarysObjectsUnlessGivenOthers) {
    std::ofstream(data / "UPG.TPS") << "";
    library.Load(arguments({"PATH=" + data.string()}), asker);
    // Kept as references so that the checks below compare identity: null arguments must leave the
    // very same objects in use, not equal replacements.
    runtime::ErrorClass& own = library.Errors();
    runtime::IniFile& ownIni = library.Ini();
    EXPECT_EQ(ownIni.path(), "QV_FILES.INI");
    library.Init(nullptr, nullptr);
    EXPECT_EQ(&library.Errors(), &own);
    EXPECT_EQ(&library.Ini(), &ownIni);

    runtime::ErrorClass programErrors;
    storagetest::ScriptedDisplay display;
    programErrors.SetDisplay(&display);
    runtime::IniFile programIni(data / "POSITION.INI");
    // A second Init is allowed, and this time both objects given replace the library's own.
    library.Init(&programErrors, &programIni);
    EXPECT_EQ(&library.Errors(), &programErrors);
    EXPECT_EQ(&library.Ini(), &programIni);
    // The managers now report through the program's error object.
    auto& todo = library.Files().Access<TODO>();
    // Zero lies just below the allowed 1 to 10. The message arriving at the display attached to
    // programErrors proves that managers built earlier have switched to the new error object.
    library.Files().record<TODO>().Priority = 0;
    EXPECT_EQ(todo.ValidateField(2), Level::Notify);
    EXPECT_EQ(display.shown, std::vector<std::string>{"Range Error: The value of Priority must be between 1 and 10."});
}

TEST_F(QvFilesTest, EveryFileButTheLogAndTheScriptLinesIsRegistered) {
    std::ofstream(data / "UPG.TPS") << "";
    library.Load(arguments({"PATH=" + data.string()}), asker);
    // Adds one for each registered manager: 28 in all, less the two checked by name below, leaves
    // 26.
    int registered = 0;
    for (runtime::FileManager* manager : library.Files().managers())
        registered += library.Upgrade().IsRegistered(manager->Declaration());
    EXPECT_EQ(registered, 26);
    EXPECT_FALSE(library.Upgrade().IsRegistered(EXPORT::Declaration));
    EXPECT_FALSE(library.Upgrade().IsRegistered(QV_LOG::Declaration));
    EXPECT_EQ(library.Upgrade().UpgradePath(), data);
}

TEST_F(QvFilesTest, LoadClearsTheHandOverTextsAndStartsTheDeleteTrace) {
    // Set before Load, so that the empty text afterwards can only come from Load clearing it.
    runtime::setText(globals->GLO.User, "someone");
    std::ofstream(data / "UPG.TPS") << "";
    library.Load(arguments({"PATH=" + data.string()}), asker);
    EXPECT_EQ(runtime::text(globals->GLO.User), "");

    QvFileSet& files = library.Files();
    // A row has to exist before it can be deleted; the delete goes through the relation manager,
    // whose trace is then read from DEBUG.INI in the data folder.
    ASSERT_EQ(files.Access<CATEGORIES>().Open(), Level::Benign);
    runtime::setText(files.record<CATEGORIES>().Category, "Home");
    ASSERT_EQ(files.Access<CATEGORIES>().Insert(), Level::Benign);
    EXPECT_EQ(files.Relate<CATEGORIES>().Delete(false), Level::Benign);
    files.Access<CATEGORIES>().Close();
    EXPECT_EQ(runtime::IniFile(data / "DEBUG.INI").get("RelationManager.Delete", "State"), "1317");
}

TEST_F(QvFilesTest, InitThenKillLeaveNoFileOpen) {
    asker.answers = {data};
    library.Load(arguments({}), asker);
    library.Init(nullptr, nullptr);
    library.Kill();
    EXPECT_FALSE(library.Files().anyOpen());
    // Asks the operating system as well, since anyOpen reports only what the library itself keeps
    // track of.
    EXPECT_TRUE(openFilesUnder(temp.path()).empty());

    // Files a window left open are closed when the library goes.
    QvFileSet& files = library.Files();
    // The file set can still be opened after Kill; these two are deliberately left open for Unload
    // to close.
    ASSERT_EQ(files.Relate<SCHEDULE>().Open(), Level::Benign);
    ASSERT_EQ(files.Access<CONFIGURATION>().Open(), Level::Benign);
    // Shows that the helper does find open files, which gives the empty results before and after
    // their meaning.
    EXPECT_FALSE(openFilesUnder(temp.path()).empty());
    library.Unload();
    EXPECT_FALSE(files.anyOpen());
    EXPECT_EQ(openFilesUnder(temp.path()), std::vector<fs::path>{});
}

TEST_F(QvFilesTest, AnotherThreadsFilesHaveBuffersOfTheirOwn) {
    std::ofstream(data / "UPG.TPS") << "";
    library.Load(arguments({"PATH=" + data.string()}), asker);
    std::unique_ptr<QvFileSet> other = library.NewFileSet();
    // The two sets get different schedule numbers, so the number that turns up in the primed
    // script record shows which set it was taken from.
    library.Files().record<SCHEDULE>().ID = 5;
    other->record<SCHEDULE>().ID = 9;
    ASSERT_EQ(other->Access<SCRIPTING>().Open(), Level::Benign);
    ASSERT_EQ(other->Access<SCRIPTING>().PrimeRecord(), Level::Benign);
    // The new script record takes its ID from the schedule record of its own set; a 5 would mean
    // it had read the library's.
    EXPECT_EQ(byValue(other->record<SCRIPTING>().ID), 9);
    // Gives up the primed record, which was never inserted, before the set is shut down.
    other->Access<SCRIPTING>().CancelAutoInc();
    other->Kill();
    // Registration belongs to the library and not to one set, so shutting down the other set must
    // leave it in place.
    EXPECT_TRUE(library.Upgrade().IsRegistered(SCRIPTING::Declaration));
}
