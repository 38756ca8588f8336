/*
 * Sets up one logical thread's data files and joins them by their relations. Init configures the
 * file manager and relation manager of each slot, then addRelations links the relation managers
 * with keys, field pairs and rules for changes and deletes. The settings that differ between files
 * are variable templates chosen by record type, so initFile stays the same for all of them. Kill
 * shuts the relation managers down, and the destructor calls it if that has not yet happened.
 */
#include "data/QvFileSet.h"

#include "runtime/FixedText.h"

#include <type_traits>

namespace data {

namespace {

using runtime::RelationMode;
// Short names for the relations below. Each relation gives first the rule for a changed linking
// value, then the rule for a delete.
constexpr RelationMode None = RelationMode::None;
constexpr RelationMode Restrict = RelationMode::Restrict;
constexpr RelationMode Cascade = RelationMode::Cascade;

using GloVariables = QvGlobals::GloVariables;

// The files whose physical name is a global variable, read when the file is opened.
template <class Record> constexpr char (GloVariables::*NameVariable)[255] = nullptr;
// A pointer to member names the variable without tying it to one QvGlobals object. The width of
// 255 is part of the type, so a name variable of another width does not compile here.
template <> constexpr char (GloVariables::*NameVariable<SCHEDULEWORKFILE>)[255] = &GloVariables::ScheduleWorkFilename;
template <> constexpr char (GloVariables::*NameVariable<SYNCSCHEDULE>)[255] = &GloVariables::SyncScheduleFilename;
template <> constexpr char (GloVariables::*NameVariable<SYNCSCRIPTING>)[255] = &GloVariables::SyncScriptingFilename;
template <> constexpr char (GloVariables::*NameVariable<SYNCTODO>)[255] = &GloVariables::SyncTodoFilename;
template <> constexpr char (GloVariables::*NameVariable<EXPORT>)[255] = &GloVariables::ExportName;

// The files that carry a name of their own in their manager.
template <class Record> constexpr std::string_view FileNameValue{};
// These three have no name variable above, so initFile gives them this fixed name and sets no
// FileName function.
template <> constexpr std::string_view FileNameValue<MSGLINK> = "MsgLink";
template <> constexpr std::string_view FileNameValue<COMMANDS> = "Commands";
template <> constexpr std::string_view FileNameValue<ACTIONS> = "Actions";

// Every file is opened for reading and writing, shared; the event log only for reading.
template <class Record> constexpr unsigned OpenMode = runtime::OpenMode::ReadWrite | runtime::OpenMode::DenyNone;
template <> constexpr unsigned OpenMode<QV_LOG> = runtime::OpenMode::ReadOnly | runtime::OpenMode::DenyNone;

constexpr int LockRecover = 5;

} // namespace

// slots_ receives *this while the set is still being built. That works because the managers'
// constructor only stores the reference, and errors_, clock_ and globals_ are declared before
// slots_.
QvFileSet::QvFileSet(runtime::ErrorClass& errors, const runtime::Clock& clock, QvGlobals& globals)
    : errors_(&errors), clock_(clock), globals_(globals), slots_(*this) {}

QvFileSet::~QvFileSet() {
    // Skips a set that was never initialised or has already been killed.
    if (initialised_)
        Kill();
}

template <class Record> void QvFileSet::initFile(Slot<Record>& slot, runtime::FileOpener* opener) {
    QvFileManager<Record>& access = slot.access;
    access.Init(*slot.file, *errors_, opener);
    access.OpenMode = OpenMode<Record>;
    access.Create = true;
    access.LockRecover = LockRecover;
    // Decided at compile time: for a file without a name variable the lambda is left out, as it
    // would read through a null member pointer.
    if constexpr (NameVariable<Record> != nullptr) {
        // The variable is read at each call, so a name changed after Init still takes effect. The
        // lambda holds this, which relies on the set staying at its address; copying is deleted.
        access.FileName = [this] { return std::string(runtime::text(globals_.GLO.*NameVariable<Record>)); };
    }
    access.FileNameValue = std::string(FileNameValue<Record>);
    slot.relate.Init(access, true);
}

void QvFileSet::Init(runtime::FileOpener* opener) {
    // Every manager is set up before the relations are added, since a relation names its child's fields.
    slots_.forEach([&](auto& slot) { initFile(slot, opener); });
    addRelations();
    // Set last, so the destructor calls Kill only after a complete Init.
    initialised_ = true;
}

// Each link is entered from both sides: AddRelation on the parent, with the child's key and the
// field pairs, and AddParent on the child. A link that is added or removed has to be changed in
// both places.
void QvFileSet::addRelations() {
    Relate<QVUSD>().AddParent(Relate<USERS>());
    Relate<QVUSD>().AddParent(Relate<SCHEDULE>());

    Relate<CLIPBOARD>().AddParent(Relate<CLIPBOARDCATEGORIES>());

    // Renaming a user carries the new name into QVUSD, and deleting one removes those rows. The
    // user's contacts, in the next relation, are left as they are.
    Relate<USERS>().AddRelation(Relate<QVUSD>(), QVUSD::KeyUser, {{"U_:User", "US:User"}}, Cascade, Cascade);
    Relate<USERS>().AddRelation(Relate<CONTACT>(), CONTACT::KeyUserClientID, {{"U_:User", "C_:User"}}, None, None);

    // A contact category can be neither renamed nor deleted while a contact uses it.
    Relate<CONTACTCATEGORIES>().AddRelation(Relate<CONTACT>(), CONTACT::KeyCategory,
                                            {{"CC:ContactCategory", "C_:ContactCategory"}}, Restrict, Restrict);

    Relate<CONTACT>().AddRelation(Relate<CONTACTDETAILS>(), CONTACTDETAILS::K_Contact,
                                  {{"C_:ClientID", "CDT:ClientID"}}, None, Cascade);
    Relate<CONTACT>().AddRelation(Relate<QVSCD>(), QVSCD::KeyContact, {{"C_:ClientID", "SCD:ClientID"}}, Cascade,
                                  Cascade);
    Relate<CONTACT>().AddParent(Relate<USERS>());
    Relate<CONTACT>().AddParent(Relate<CONTACTCATEGORIES>());

    Relate<SCRIPTTEMPLATES>().AddRelation(Relate<SCRIPTTEMPLATEDETAILS>(), SCRIPTTEMPLATEDETAILS::K_Wiz_ID,
                                          {{"QVT:Wiz_ID", "QVD:Wiz_ID"}}, None, Cascade);

    Relate<SCRIPTTEMPLATEDETAILS>().AddParent(Relate<SCRIPTTEMPLATES>());
    Relate<SCRIPTTEMPLATEDETAILS>().AddRelation(Relate<MESSAGES>(), MESSAGES::KeyEmailID,
                                                {{"QVD:EmailID", "M_:EmailID"}}, None, None);

    Relate<SCRIPTING>().AddParent(Relate<MESSAGES>());
    Relate<SCRIPTING>().AddParent(Relate<SCHEDULE>());

    Relate<TODO>().AddParent(Relate<CATEGORIES>());

    // To-dos do not hold up a change to their category, but tasks do: the next relation restricts
    // both renaming and deleting.
    Relate<CATEGORIES>().AddRelation(Relate<TODO>(), TODO::KeyCategory, {{"CAT:Category", "TDO:Category"}}, None, None);
    Relate<CATEGORIES>().AddRelation(Relate<SCHEDULE>(), SCHEDULE::KeyCategory, {{"CAT:Category", "SCH:Category"}},
                                     Restrict, Restrict);

    // The two rules differ here: a rename is passed on to the clipboard entries, while a delete is
    // refused as long as entries use the category.
    Relate<CLIPBOARDCATEGORIES>().AddRelation(Relate<CLIPBOARD>(), CLIPBOARD::KeyCategory,
                                              {{"CLC:Category", "CLI:Category"}}, Cascade, Restrict);

    Relate<SCHEDULE>().AddRelation(Relate<QVSCD>(), QVSCD::KeyID, {{"SCH:ID", "SCD:ID"}}, Cascade, Cascade);
    Relate<SCHEDULE>().AddRelation(Relate<QVUSD>(), QVUSD::KeyID, {{"SCH:ID", "US:ID"}}, Cascade, Cascade);
    Relate<SCHEDULE>().AddParent(Relate<SYSHOTKEYS>());
    Relate<SCHEDULE>().AddRelation(Relate<SCRIPTING>(), SCRIPTING::KeyID, {{"SCH:ID", "SCR:ID"}}, None, Cascade);
    Relate<SCHEDULE>().AddParent(Relate<CATEGORIES>());

    // Deleting the hot key with ID 7 deletes task 7, whose own relations then remove its QVSCD,
    // QVUSD and SCRIPTING rows. This is why a new hot key is primed with ID 0.
    Relate<SYSHOTKEYS>().AddRelation(Relate<SCHEDULE>(), SCHEDULE::KeyID, {{"HOT:ID", "SCH:ID"}}, None, Cascade);

    Relate<QVSCD>().AddParent(Relate<CONTACT>());
    Relate<QVSCD>().AddParent(Relate<SCHEDULE>());

    Relate<MESSAGES>().AddParent(Relate<SCRIPTTEMPLATEDETAILS>());
    // A message cannot be deleted, nor its EmailID changed, while a script line refers to it.
    Relate<MESSAGES>().AddRelation(Relate<SCRIPTING>(), SCRIPTING::KeyEmail, {{"M_:EmailID", "SCR:EmailID"}}, Restrict,
                                   Restrict);

    Relate<CONTACTDETAILS>().AddParent(Relate<CONTACT>());
}

void QvFileSet::Kill() {
    slots_.forEach([](auto& slot) { slot.relate.Kill(); });
    initialised_ = false;
}

void QvFileSet::SetErrors(runtime::ErrorClass& errors) {
    // The set keeps the pointer for errors() and a later Init; the file managers were given the
    // old object in initFile, so each has to be told as well.
    errors_ = &errors;
    slots_.forEach([&](auto& slot) { slot.access.SetErrors(errors); });
}

std::vector<runtime::FileManager*> QvFileSet::managers() {
    std::vector<runtime::FileManager*> all;
    // The pointers lead into slots_ and are valid only as long as this set exists.
    slots_.forEach([&](auto& slot) { all.push_back(&slot.access); });
    return all;
}

bool QvFileSet::anyOpen() {
    bool open = false;
    // Every slot is visited, but isOpen is no longer asked once one open file is found.
    slots_.forEach([&](auto& slot) { open = open || slot.file->isOpen(); });
    return open;
}

} // namespace data
