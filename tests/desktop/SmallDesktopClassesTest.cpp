/*
 * Tests four small helpers: the key that presses a lookup button, the grip in the window corner,
 * the trace of open and closed files, and the printer list. The first two run on the shared helper
 * form, whose Log() counts what its buttons did; the other two need no form. The grip and the file
 * trace leave their results in INI files, which are read back after the action.
 */
#include "desktop/APIPrinterClass.h"
#include "desktop/AutoLookupClass.h"
#include "desktop/DebugFilesClass.h"
#include "desktop/GrabCornerClass.h"

#include "HelperFixture.h"
#include "runtime/IniFile.h"
#include "runtime/SqliteFile.h"

#include <QSizeGrip>

#include <cstdint>

using desktoptest::HelperFixture;
using desktoptest::Log;

namespace {
class SmallDesktopClassesTest : public HelperFixture {};

#pragma pack(push, 1)
// The record buffer of the test file. Packing keeps padding out, so sizeof gives exactly the 4
// bytes of the one field.
struct NOTE {
    std::int32_t ID;
};
#pragma pack(pop)
constexpr runtime::FieldDecl noteFields[] = {RT_FIELD(NOTE, ID, Long)};
constexpr runtime::KeyDecl noteKeys[] = {{"KeyID", "By ID", {"ID"}, runtime::Key::Primary}};
// The declaration of a one-field file. recordSize is taken from NOTE, the same type as the buffer
// handed to SqliteFile, so the two can't drift apart.
constexpr runtime::FileDeclaration Notes{.label = "NOTES",
                                         .prefix = "NOT",
                                         .physicalName = "notes",
                                         .recordSize = sizeof(NOTE),
                                         .fields = noteFields,
                                         .keys = noteKeys,
                                         .version = 1};
} // namespace

TEST_F(SmallDesktopClassesTest, TheLookupKeyPressesTheButtonAfterTheEntry) {
    desktoptest::HelperForm& f = start();
    ASSERT_EQ(f.lookup.Pairs().size(), 1u);
    EXPECT_EQ(f.lookup.Pairs()[0].entry, f.form.CategoryEntry);
    EXPECT_EQ(f.lookup.Pairs()[0].button, f.form.LookupButton);
    struct Case {
        QWidget* focus;
        int key;
        int lookups;
    };
    // The key works from the entry and from the button itself, but not from an entry without a
    // lookup. The modifier counts too: with the Shift bit 256 added, the same key does nothing.
    const Case cases[] = {
        {f.form.CategoryEntry, desktoptest::LookupKey, 1},       {f.form.LookupButton, desktoptest::LookupKey, 1},
        {f.form.LastNameEntry, desktoptest::LookupKey, 0},       {f.form.CategoryEntry, 116, 0}, // F5
        {f.form.CategoryEntry, desktoptest::LookupKey | 256, 0},                                 // Shift+F4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus->objectName().toStdString() + " " + std::to_string(c.key));
        // The log outlives each case, so the count starts from zero before every press.
        Log().lookups = 0;
        focus(c.focus);
        ASSERT_TRUE(driver.pressKey(c.key));
        EXPECT_EQ(Log().lookups, c.lookups);
    }
    // The key must not get round a disabled button: the press is handled, but no lookup follows.
    f.form.LookupButton->setEnabled(false);
    focus(f.form.CategoryEntry);
    Log().lookups = 0;
    ASSERT_TRUE(driver.pressKey(desktoptest::LookupKey));
    EXPECT_EQ(Log().lookups, 0);
}

TEST_F(SmallDesktopClassesTest, TheGripStaysInTheCornerAndNotesWhereItIs) {
    desktoptest::HelperForm& f = start();
    QWidget* window = f.Window();
    QSizeGrip* grip = f.grip.Grip();
    ASSERT_NE(grip, nullptr);
    window->resize(500, 300);
    // The resize reaches the grip through the event loop, so its place is read only once the form
    // is idle.
    ASSERT_TRUE(driver.waitIdle());
    // The grip measures 20 by 20 and sits flush in the corner: 500 - 20 = 480 across and 300 - 20
    // = 280 down. The same two numbers are expected in DEBUG.INI.
    EXPECT_EQ(grip->geometry(), QRect(480, 280, 20, 20));
    EXPECT_TRUE(grip->isVisible());
    const runtime::IniFile ini(folder / "DEBUG.INI");
    EXPECT_EQ(ini.get("Position", "X"), "480");
    EXPECT_EQ(ini.get("Position", "Y"), "280");
}

TEST(DebugFilesClassTest, WritesWhetherEachFileIsOpenUnderTheCurrentLabel) {
    testsupport::TempDir folder;
    // Declared before the file that is given its address, so that it outlives it.
    NOTE record{};
    runtime::SqliteFile file(Notes, &record);
    file.setName((folder / "notes").string());
    ASSERT_EQ(file.create(), runtime::ErrorCode::NoError);
    desktop::DebugFilesClass trace;
    trace.Init(folder / "files.ini", "Files");
    // Until SetSection is called the label is "Init". The file has been created but not opened, so
    // this entry reads "Closed".
    ASSERT_TRUE(trace.CheckFileState(file));
    ASSERT_EQ(file.open(), runtime::ErrorCode::NoError);
    trace.SetSection("After open");
    ASSERT_TRUE(trace.CheckFileState(file));
    file.close();
    trace.SetSection("After close");
    ASSERT_TRUE(trace.CheckFileState(file));
    const runtime::IniFile ini(folder / "files.ini");
    const std::string name = file.name();
    // Each entry is named after the file and the label, so the three checks stand side by side in
    // the order they were made and none overwrites another.
    EXPECT_EQ(ini.keys("Files"),
              (std::vector<std::string>{name + " - Init", name + " - After open", name + " - After close"}));
    EXPECT_EQ(ini.get("Files", name + " - Init"), "Closed");
    EXPECT_EQ(ini.get("Files", name + " - After open"), "Open");
    EXPECT_EQ(ini.get("Files", name + " - After close"), "Closed");
    // A folder that cannot be written is answered, not ignored.
    trace.Init(folder / "missing" / "files.ini", "Files");
    // The folder "missing" was never created, so the INI file can't be written there.
    EXPECT_FALSE(trace.CheckFileState(file));
}

TEST(APIPrinterClassTest, KeepsThePrintersAndPointsAtTheDefault) {
    desktop::APIPrinterClass printers;
    printers.Init();
    EXPECT_EQ(printers.DefaultPrinter, print::GetDefaultPrinter());
    // Positions count from 1, and the position is 1 even when there is no printer, so it can't be
    // used as an index before the list is known to hold something.
    ASSERT_GE(printers.DefaultPosition, 1);
    if (printers.Printers.empty()) {
        EXPECT_EQ(printers.DefaultPosition, 1); // no printer: position 1, empty list
        return;
    }
    ASSERT_LE(std::size_t(printers.DefaultPosition), printers.Printers.size());
    // There can be printers without a default one. Then the name is empty and there is nothing to
    // compare.
    if (!printers.DefaultPrinter.empty()) {
        EXPECT_EQ(printers.Printers[std::size_t(printers.DefaultPosition - 1)].name, printers.DefaultPrinter);
    }
    // rfind with start 0 can match only at the beginning, so this checks that the display text
    // starts with the printer's name.
    for (const print::PrinterEntry& entry : printers.Printers)
        EXPECT_EQ(entry.display.rfind(entry.name, 0), 0u) << entry.display;
}
