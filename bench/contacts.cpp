// The contact list over address books of a thousand and a hundred thousand contacts: the window opens (files,
// browse, list enhancement, first page shown) and finds a name typed into its locator, then closes. The list reads
// only the rows it shows, so the larger book should cost about what the smaller one does.

#include "DataFolder.h"

#include "organiser/BrowseContacts.h"
#include "runtime/ErrorClass.h"
#include "runtime/FixedText.h"
#include "runtime/SystemClock.h"
#include "runtime/Transaction.h"
#include "ui/ProcedureRegistry.h"
#include "ui/WindowManager.h"
#include "ui/WindowTestDriver.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

namespace {

namespace fs = std::filesystem;

constexpr int Chunk = 5000;

// A data folder holding `count` contacts named in an order unlike the order they were stored in.
struct Book : benchdata::DataFolder {
    explicit Book(int count) : DataFolder("velmora_bench_contacts_" + std::to_string(count)) {
        files.Relate<data::CONTACT>().Open();
        runtime::FileManager& access = files.Access<data::CONTACT>();
        data::CONTACT& c = files.record<data::CONTACT>();
        for (int start = 0; start < count; start += Chunk) {
            runtime::Transaction transaction;
            transaction.begin({&files.File<data::CONTACT>()}, 5);
            for (int i = start; i < std::min(count, start + Chunk); ++i) {
                access.PrimeRecord();
                char name[16];
                std::snprintf(name, sizeof name, "N%07d", int((i * 7919LL) % count));
                runtime::setText(c.LastName, name);
                runtime::setText(c.FirstName, "Pat");
                runtime::setText(c.Company, "Company");
                access.Insert();
            }
            transaction.commit();
        }
        files.Relate<data::CONTACT>().Close();
    }
};

Book& book(int count) {
    return benchdata::folderOfSize<Book>(count);
}

void BM_ContactListOpensAndLocates(benchmark::State& state) {
    const int count = int(state.range(0));
    Book& b = book(count);
    ui::WindowTestDriver driver(b.folder);
    char wanted[16];
    std::snprintf(wanted, sizeof wanted, "N%07d", count / 2);
    for (auto _ : state) {
        driver.start(&ui::WindowProcedure<organiser::BrowseContacts>);
        driver.setEntry("LocateEntry1", wanted);
        auto* list = qobject_cast<QAbstractItemView*>(driver.control("List"));
        if (!list) {
            state.SkipWithError("the contact list did not open");
            break;
        }
        const QString found = list->model()->index(list->currentIndex().row(), 0).data().toString();
        if (!found.startsWith(wanted))
            state.SkipWithError("the locator did not find the name");
        driver.closeWindow("BrowseContacts");
        driver.waitIdle();
    }
    state.SetLabel(std::to_string(count) + " contacts");
}

} // namespace

BENCHMARK(BM_ContactListOpensAndLocates)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
