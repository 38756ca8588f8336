#pragma once
// A real data folder with the contact files, the windows started as the frame or a caller starts them, and a few
// helpers that store and read contacts, categories and detail rows.

#include "data/QvFileSetFixture.h"
#include "runtime/FixedText.h"
#include "support/PackedField.h"
#include "ui/ProcedureRegistry.h"
#include "ui/Requests.h"
#include "ui/WindowTestDriver.h"

#include <QAbstractButton>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace contacttest {

class ContactFixture : public datatest::QvFileSetTest {
protected:
    ContactFixture() {
        files.Relate<data::CONTACT>().Open();
        files.Access<data::CONTACTDETAILS>().Open();
        files.Access<data::CONTACTCATEGORIES>().Open();
        files.Access<data::SCHEDULE>().Open();
    }
    ~ContactFixture() override {
        for (const std::string& text : driver.dialogs().unexpected())
            ADD_FAILURE() << "unexpected: " << text;
        for (const std::string& text : display.shown)
            ADD_FAILURE() << "file error shown: " << text;
    }

    std::int32_t addContact(std::string_view last, std::string_view first = {}, std::string_view category = {},
                            std::string_view company = {}) {
        auto& access = files.Access<data::CONTACT>();
        access.PrimeRecord();
        data::CONTACT& c = files.record<data::CONTACT>();
        runtime::setText(c.LastName, last);
        runtime::setText(c.FirstName, first);
        runtime::setText(c.ContactCategory, category);
        runtime::setText(c.Company, company);
        EXPECT_EQ(access.Insert(), runtime::Level::Benign);
        return c.ClientID;
    }
    void addCategory(std::string_view name) {
        runtime::setText(files.record<data::CONTACTCATEGORIES>().ContactCategory, name);
        EXPECT_EQ(files.Access<data::CONTACTCATEGORIES>().Insert(), runtime::Level::Benign);
    }
    void addDetail(std::int32_t clientId, std::string_view label, std::string_view value) {
        data::CONTACTDETAILS& d = files.record<data::CONTACTDETAILS>();
        d = {};
        d.ClientID = clientId;
        runtime::setText(d.DataLabel, label);
        runtime::setText(d.DataValue, value);
        EXPECT_EQ(files.Access<data::CONTACTDETAILS>().Insert(), runtime::Level::Benign);
    }
    // Every row of a file, read afresh.
    template <class Record> std::vector<Record> rows() {
        std::vector<Record> out;
        runtime::DataFile& file = files.File<Record>();
        if (file.set(runtime::FileOrder) == runtime::ErrorCode::NoError)
            while (file.next() == runtime::ErrorCode::NoError)
                out.push_back(files.record<Record>());
        return out;
    }
    std::vector<std::string> detailLabels(std::int32_t clientId) {
        std::vector<std::pair<int, std::string>> found;
        for (const data::CONTACTDETAILS& d : rows<data::CONTACTDETAILS>())
            if (d.ClientID == clientId)
                found.emplace_back(testsupport::byValue(d.Sequence),
                                   std::string(runtime::clip(runtime::text(d.DataLabel))));
        std::sort(found.begin(), found.end());
        std::vector<std::string> labels;
        for (auto& [sequence, label] : found)
            labels.push_back(label);
        return labels;
    }

    // Calls a procedure on a thread of its own as a caller on that thread would: the buffer prepared, the request
    // set; the response and the buffer it left are kept.
    struct Call {
        int response = 0;
        data::CONTACT contact{};
        data::CONTACTCATEGORIES category{};
    };
    void call(std::string_view procedure, int request, Call& result,
              std::function<void(data::QvFileSet&)> prepare = {}) {
        const std::string name(procedure);
        driver.start([name, request, &result, prepare] {
            data::QvFileSet& own = data::ThreadFiles();
            if (prepare)
                prepare(own);
            ui::GlobalRequest() = request;
            ui::ProcedureRegistry::global().call(name);
            result.response = ui::GlobalResponse();
            result.contact = own.record<data::CONTACT>();
            result.category = own.record<data::CONTACTCATEGORIES>();
        });
        driver.waitIdle();
    }
    // Reads a contact into the thread's buffer by number (for change, delete and view calls).
    static std::function<void(data::QvFileSet&)> fetchContact(std::int32_t id) {
        return [id](data::QvFileSet& own) {
            own.Access<data::CONTACT>().Open();
            own.record<data::CONTACT>().ClientID = id;
            // Left open and current, as a list leaves the row it hands over.
            own.Access<data::CONTACT>().Fetch(data::CONTACT::KeyClientID);
        };
    }

    QWidget* widget(std::string_view name) const { return qobject_cast<QWidget*>(driver.control(name)); }
    bool enabled(std::string_view name) const {
        QWidget* w = widget(name);
        return w && w->isEnabled();
    }
    // The newest window at its smallest size: every visible button whole inside it; saved as a PNG under the
    // folder VELMORA_SCREENSHOTS names, to be looked at.
    void screenshotAtMinimum(const char* name) {
        QWidget* window = driver.window()->Window();
        window->resize(window->minimumSize());
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (button->isVisibleTo(window)) {
                EXPECT_TRUE(window->rect().contains(QRect(button->mapTo(window, QPoint(0, 0)), button->size())))
                    << name << " " << button->objectName().toStdString();
            }
        }
        if (const char* shot = std::getenv("VELMORA_SCREENSHOTS"))
            window->grab().save(QString::fromStdString(std::string(shot) + "/" + name + ".png"));
    }
    std::string title() const {
        ui::WindowManager* window = driver.window();
        return window && window->Window() ? window->Window()->windowTitle().toStdString() : std::string();
    }

    ui::WindowTestDriver driver{folder.path()};
};

} // namespace contacttest
