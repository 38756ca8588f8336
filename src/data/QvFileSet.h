#pragma once
// The 28 data files as one logical thread uses them: for each file its record buffer (SCH:Record), its open
// instance, its file manager (Access:SCHEDULE) and its relation manager (Relate:SCHEDULE), the relation managers
// joined by the relations between the files. A logical thread reads and writes through its own set only; what
// threads share lives in the global data.

#include "data/QvFileManager.h"
#include "data/QvGlobals.h"
#include "runtime/Clock.h"
#include "runtime/DataFile.h"
#include "runtime/DriverFactory.h"
#include "runtime/RelationManager.h"

#include <memory>

namespace data {

class QvFileSet {
public:
    // Creates every file's buffer (cleared) and instance; nothing is opened.
    QvFileSet(runtime::ErrorClass& errors, const runtime::Clock& clock, QvGlobals& globals = data::globals());
    ~QvFileSet();
    QvFileSet(const QvFileSet&) = delete;
    QvFileSet& operator=(const QvFileSet&) = delete;

    template <class Record> Record& record() { return slot<Record>().record; }
    template <class Record> runtime::DataFile& File() { return *slot<Record>().file; }
    template <class Record> QvFileManager<Record>& Access() { return slot<Record>().access; }
    template <class Record> runtime::RelationManager& Relate() { return slot<Record>().relate; }

    // Every relation manager's Init in the start-up order: the file manager's settings and the relations.
    // Initialising opens nothing. Files are opened through opener (the upgrade layer) when one is given.
    void Init(runtime::FileOpener* opener = nullptr);
    // Every relation manager's Kill in the same order: each file is closed.
    void Kill();
    bool initialised() const { return initialised_; }

    void SetErrors(runtime::ErrorClass& errors);
    runtime::ErrorClass& errors() const { return *errors_; }
    const runtime::Clock& clock() const { return clock_; }
    QvGlobals& globals() const { return globals_; }

    // The file managers in the start-up order.
    std::vector<runtime::FileManager*> managers();
    // Whether any file of the set is open.
    bool anyOpen();

private:
    template <class Record> struct Slot {
        explicit Slot(QvFileSet& files) : file(runtime::makeDataFile(Record::Declaration, &record)), access(files) {
            file->clear();
        }
        Record record{};
        std::unique_ptr<runtime::DataFile> file;
        QvFileManager<Record> access;
        runtime::RelationManager relate;
    };

    template <class... Records> struct Slots : Slot<Records>... {
        explicit Slots(QvFileSet& files) : Slot<Records>(files)... {}
        template <class Use> void forEach(Use&& use) { (use(static_cast<Slot<Records>&>(*this)), ...); }
    };

    // The start-up order of the managers.
    using AllSlots = Slots<SCHEDULE, SYNCSCHEDULE, CLIPBOARDCATEGORIES, SCHEDULEWORKFILE, CATEGORIES, TODO, SCRIPTING,
                           SCRIPTTEMPLATEDETAILS, SCRIPTTEMPLATES, SYNCSCRIPTING, SYNCTODO, EXPORT, CONTACT,
                           CONTACTCATEGORIES, USERS, CLIPBOARD, QVUSD, HOLIDAYS, QV_LOG, CONTACTDETAILS, FAVORITES,
                           MESSAGES, QVSCD, CONFIGURATION, ACTIONS, COMMANDS, SYSHOTKEYS, MSGLINK>;

    template <class Record> Slot<Record>& slot() { return slots_; }
    template <class Record> void initFile(Slot<Record>& slot, runtime::FileOpener* opener);
    void addRelations();

    runtime::ErrorClass* errors_;
    const runtime::Clock& clock_;
    QvGlobals& globals_;
    AllSlots slots_;
    bool initialised_ = false;
};

} // namespace data
