// The clipboard list over a thousand and a hundred thousand saved entries: the window opens (files, browse, list
// enhancement, first page shown), shows the kept entries only (the "Saved Only" tab), or is narrowed by a query on
// the contents built in the query wizard, then closes. The list reads only the rows it shows, and one entry in ten
// matches the query, so the larger saver should cost about what the smaller one does.

#include "DataFolder.h"

#include "organiser/BrowseClipboard.h"
#include "organiser/ClipboardWords.h"
#include "runtime/FixedText.h"
#include "runtime/Transaction.h"
#include "schedule/ClipHashKey.h"
#include "ui/ProcedureRegistry.h"
#include "ui/WindowManager.h"
#include "ui/WindowTestDriver.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>

#include <string>

namespace {

constexpr int Chunk = 5000;

// The entry's number in letters: the saver's key keeps only letters, so each entry gets its own.
std::string letters(int number) {
    std::string word;
    do {
        word += char('a' + number % 26);
        number /= 26;
    } while (number > 0);
    return word;
}

// A data folder whose saver holds `count` entries over many days, one in ten about a meeting and one in seven kept.
struct Saver : benchdata::DataFolder {
    explicit Saver(int count) : DataFolder("velmora_bench_clipboard_" + std::to_string(count)) {
        files.Relate<data::CLIPBOARD>().Open();
        runtime::FileManager& access = files.Access<data::CLIPBOARD>();
        runtime::DataFile& file = files.File<data::CLIPBOARD>();
        const auto memo = std::size_t(file.declaration().memoIndex(data::CLIPBOARD::ClipContentsMemo.name));
        data::CLIPBOARD& c = files.record<data::CLIPBOARD>();
        for (int start = 0; start < count; start += Chunk) {
            runtime::Transaction transaction;
            transaction.begin({&file}, 5);
            for (int i = start; i < std::min(count, start + Chunk); ++i) {
                access.PrimeRecord();
                const std::string text = (i % 10 ? "copied text " : "meeting notes ") + letters(i);
                runtime::setText(c.ClipHashKey, engine::ClipHashKey(text));
                runtime::setText(c.Category, i % 3 ? "General" : "Work");
                c.ClipDate = 72768 - i / 200;
                c.ClipTime = 100 + i % 200 * 1000;
                c.ClipKeep = i % 7 == 0 ? 1 : 0;
                file.setMemo(memo, text);
                access.Insert();
            }
            transaction.commit();
        }
        files.Relate<data::CLIPBOARD>().Close();
    }
};

enum class Narrowed { No, SavedOnly, Query };

void clipboardList(benchmark::State& state, Narrowed narrowed) {
    const int count = int(state.range(0));
    Saver& s = benchdata::folderOfSize<Saver>(count);
    ui::WindowTestDriver driver(s.folder);
    for (auto _ : state) {
        driver.start(&ui::WindowProcedure<organiser::BrowseClipboard>);
        bool done = driver.window(organiser::BrowseClipboardProcedure) != nullptr;
        if (done && narrowed == Narrowed::SavedOnly)
            done = driver.pickTab("Sheet", 3);
        else if (done && narrowed == Narrowed::Query)
            done = driver.press("QueryButton") && driver.setEntry("FieldList", "Contents") &&
                   driver.setEntry("OperatorList", "Contains") && driver.setEntry("ValueEntry", "MEETING") &&
                   driver.press("AndButton") && driver.press("FinishButton");
        auto* list = qobject_cast<QAbstractItemView*>(driver.control("List"));
        if (!done || !list || list->model()->rowCount() == 0) {
            state.SkipWithError(("the list did not show the entries: " + driver.problem()).c_str());
            break;
        }
        const QString top = list->model()->index(0, 1).data().toString();
        if (narrowed == Narrowed::Query && !top.startsWith("meeting")) {
            state.SkipWithError("the query let other entries through");
            break;
        }
        driver.closeWindow(organiser::BrowseClipboardProcedure);
        driver.waitIdle();
    }
    state.SetLabel(std::to_string(count) + " entries");
}

void BM_ClipboardListOpens(benchmark::State& state) {
    clipboardList(state, Narrowed::No);
}

void BM_ClipboardListSavedOnly(benchmark::State& state) {
    clipboardList(state, Narrowed::SavedOnly);
}

void BM_ClipboardListQuery(benchmark::State& state) {
    clipboardList(state, Narrowed::Query);
}

} // namespace

BENCHMARK(BM_ClipboardListOpens)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipboardListSavedOnly)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipboardListQuery)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
