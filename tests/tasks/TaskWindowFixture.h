#pragma once
// The task windows on a data folder of their own: the thread's files, a clock standing at Wednesday 22 March 2000
// 10:00, message boxes answered from the test, and screenshots of windows at their minimum size.

#include "data/QvFileSetFixture.h"
#include "runtime/FixedText.h"
#include "ui/WindowManager.h"
#include "ui/WindowTestDriver.h"

#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

namespace taskstest {

class TaskWindowTest : public datatest::QvFileSetTest {
protected:
    TaskWindowTest() { runtime::setText(globals->GLO.DateFormat, "d6"); } // dd/mm/yyyy
    ~TaskWindowTest() override {
        for (const std::string& text : driver.dialogs().unexpected())
            ADD_FAILURE() << "unexpected dialog: " << text;
    }

    data::SCHEDULE& sch() { return files.record<data::SCHEDULE>(); }

    // Saves the window, shrunk to its minimum size, as build/screenshots/<name>.png.
    void screenshot(ui::WindowManager* window, const std::string& name) {
        ASSERT_NE(window, nullptr);
        const auto folder = std::filesystem::path(VELMORA_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        window->Window()->resize(window->Window()->minimumSizeHint().expandedTo(window->Window()->minimumSize()));
        driver.waitIdle();
        EXPECT_TRUE(window->Window()->grab().save(QString::fromStdString((folder / (name + ".png")).string())));
    }

    template <class Record> std::vector<Record> rows(int key) {
        std::vector<Record> found;
        auto& access = files.Access<Record>();
        access.Open();
        runtime::DataFile& file = files.File<Record>();
        const Record kept = files.record<Record>();
        file.set(key);
        while (file.next() == runtime::ErrorCode::NoError)
            found.push_back(files.record<Record>());
        files.record<Record>() = kept;
        access.Close();
        return found;
    }

    ui::WindowTestDriver driver{folder.path()};
};

} // namespace taskstest
