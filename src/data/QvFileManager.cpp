/*
 * Supplies what each data file adds to the class library's file manager: defaults for a new
 * record, field checks, a display name and the names under which expressions reach its fields and
 * memos. The general template serves files with nothing special, and explicit specializations
 * replace PrimeFields or ValidateField for single record types. Several defaults are copied from
 * the parent's current record in the same QvFileSet, so that record has to be in its buffer before
 * priming. The instantiations at the end produce the code that the header declares extern.
 */
#include "data/QvFileManager.h"

#include "data/QvFileSet.h"
#include "runtime/FixedText.h"

namespace data {

using runtime::setText;
using runtime::text;

namespace {

// The to-do priority is field 2 in record order and runs from 1 to 10.
constexpr int PriorityField = 2;
// Both bounds are themselves valid. PriorityRange repeats them as text for the message, so the
// three have to change together.
constexpr BYTE LowestPriority = 1;
constexpr BYTE HighestPriority = 10;
constexpr std::string_view PriorityRange = "1 and 10";

// Both string kinds end up as Text. The switch has no default, so a field type added later would
// also be bound as Text until it gets a case here.
runtime::ExpressionBindings::Binding::Type bindingType(runtime::FieldType type) {
    using Type = runtime::ExpressionBindings::Binding::Type;
    switch (type) {
    case runtime::FieldType::Byte:
        return Type::Byte;
    case runtime::FieldType::Short:
        return Type::Short;
    case runtime::FieldType::UShort:
        return Type::UShort;
    case runtime::FieldType::Long:
        return Type::Long;
    case runtime::FieldType::ULong:
        return Type::ULong;
    case runtime::FieldType::String:
    case runtime::FieldType::CString:
        break;
    }
    return Type::Text;
}

// The range check of a to-do priority: the field is named as the message shows it.
int checkPriority(runtime::FileManager& manager, BYTE priority, std::string_view fieldName) {
    // 1 and 10 pass; 0 and 11 go on to the message.
    if (priority >= LowestPriority && priority <= HighestPriority)
        return runtime::Level::Benign;
    // Set before ThrowMessage, so that the message raised there can show this field.
    manager.Errors().SetField(std::string(fieldName));
    return manager.ThrowMessage(runtime::Msg::FieldOutOfRange, std::string(PriorityRange));
}

} // namespace

template <class Record> void QvFileManager<Record>::PrimeFields() {}

// The class declares the override for every record type, so files without checks of their own need
// this plain forward to the base.
template <class Record> int QvFileManager<Record>::ValidateField(int n) {
    return FileManager::ValidateField(n);
}

template <class Record> std::string QvFileManager<Record>::DisplayName() const {
    const std::string_view name = Record::Facts.displayName;
    return name.empty() ? FileManager::DisplayName() : std::string(name);
}

// Hands over addresses in this manager's record buffer and of its memos, not values read from
// them.
template <class Record> void QvFileManager<Record>::BindFields(runtime::ExpressionBindings& bindings) const {
    const runtime::FileDeclaration& declaration = Declaration();
    // Offsets count bytes from the start of the record, hence the byte pointer: a field with
    // offset 8 and size 4 covers bytes 8 to 11.
    const auto* bytes = static_cast<const unsigned char*>(File().record());
    for (const runtime::FieldDecl& field : declaration.fields)
        bindings.bindField(declaration.fullName(field.name), bindingType(field.type), bytes + field.offset, field.size);
    // One index picks both the declared name and the memo itself, so the two have to be in the
    // same order.
    for (std::size_t i = 0; i < declaration.memos.size(); ++i)
        bindings.bind(declaration.fullName(declaration.memos[i].name), &File().memo(i));
}

template <> void QvFileManager<SCHEDULE>::PrimeFields() {
    SCHEDULE& task = record();
    setText(task.User, text(files_.globals().GLO.User));
    task.Disabled = 1;
    // One clock reading gives both values, so date and time cannot come from different sides of
    // midnight.
    const runtime::Moment now = files_.clock().now();
    task.LastChangeDate = now.date;
    task.LastChangeTime = now.time;
}

template <> void QvFileManager<QVUSD>::PrimeFields() {
    record().Disabled = 1;
}

template <> void QvFileManager<HOLIDAYS>::PrimeFields() {
    // Today comes from the clock given to the file set, so a substituted clock also governs this
    // default.
    record().HolidayDate = files_.clock().today();
    setText(record().HolidayType, HOLIDAYS::TypeAnnual);
}

template <> void QvFileManager<CONTACT>::PrimeFields() {
    setText(record().DefaultContact, CONTACT::DefaultContactNone);
}

template <> void QvFileManager<SCRIPTING>::PrimeFields() {
    // Ties the new line to the task now in this set's SCHEDULE buffer. If another task is read
    // into it first, the line belongs to that one.
    record().ID = files_.record<SCHEDULE>().ID;
}

template <> void QvFileManager<SYNCSCRIPTING>::PrimeFields() {
    // The ID is taken from SCHEDULE here too, not from SYNCSCHEDULE.
    record().ID = files_.record<SCHEDULE>().ID;
}

template <> void QvFileManager<SCRIPTTEMPLATEDETAILS>::PrimeFields() {
    // Wiz_ID is the field that relates a detail to its template, so the template has to be the
    // current record.
    record().Wiz_ID = files_.record<SCRIPTTEMPLATES>().Wiz_ID;
}

template <> void QvFileManager<SYSHOTKEYS>::PrimeFields() {
    SYSHOTKEYS& hotKey = record();
    // Not the task that happens to be in the SCHEDULE buffer: deleting the hot key deletes its task.
    hotKey.ID = 0;
    setText(hotKey.HotKey, SYSHOTKEYS::HotKeyPrimed);
    hotKey.Active = 1;
    setText(hotKey.Action, SYSHOTKEYS::ActionText);
    setText(hotKey.TextType, SYSHOTKEYS::TextTypeType);
}

template <> void QvFileManager<MESSAGES>::PrimeFields() {
    setText(record().MailType, MESSAGES::MailTypeEmail);
}

template <> void QvFileManager<MSGLINK>::PrimeFields() {
    // The category is copied as text. MSGLINK takes part in no relation of
    // QvFileSet::addRelations, so a later change in the task is not cascaded to it.
    setText(record().Category, text(files_.record<SCHEDULE>().Category));
}

template <> void QvFileManager<CONTACTDETAILS>::PrimeFields() {
    record().ClientID = files_.record<CONTACT>().ClientID;
}

template <> int QvFileManager<TODO>::ValidateField(int n) {
    // The base check comes first, and any result but Benign ends the validation before the
    // priority is looked at.
    if (int level = FileManager::ValidateField(n); level != runtime::Level::Benign)
        return level;
    // With n = 2 and Priority 0 the range message is thrown; with n = 3 the result is Benign
    // whatever the priority.
    return n == PriorityField ? checkPriority(*this, record().Priority, "Priority") : runtime::Level::Benign;
}

template <> int QvFileManager<SYNCTODO>::ValidateField(int n) {
    if (int level = FileManager::ValidateField(n); level != runtime::Level::Benign)
        return level;
    return n == PriorityField ? checkPriority(*this, record().Priority, "STdo:Priority") : runtime::Level::Benign;
}

// A new record type needs a line here as well as the extern one in the header; without this one
// the linker finds no code for its members. Its specializations have to be declared before the
// instantiation.
template class QvFileManager<SCHEDULE>;
template class QvFileManager<SCRIPTING>;
template class QvFileManager<QVUSD>;
template class QvFileManager<QVSCD>;
template class QvFileManager<CATEGORIES>;
template class QvFileManager<HOLIDAYS>;
template class QvFileManager<TODO>;
template class QvFileManager<CONTACT>;
template class QvFileManager<CONTACTCATEGORIES>;
template class QvFileManager<CONTACTDETAILS>;
template class QvFileManager<MESSAGES>;
template class QvFileManager<CLIPBOARD>;
template class QvFileManager<CLIPBOARDCATEGORIES>;
template class QvFileManager<SYSHOTKEYS>;
template class QvFileManager<USERS>;
template class QvFileManager<CONFIGURATION>;
template class QvFileManager<FAVORITES>;
template class QvFileManager<SCRIPTTEMPLATES>;
template class QvFileManager<SCRIPTTEMPLATEDETAILS>;
template class QvFileManager<SCHEDULEWORKFILE>;
template class QvFileManager<SYNCSCHEDULE>;
template class QvFileManager<SYNCSCRIPTING>;
template class QvFileManager<SYNCTODO>;
template class QvFileManager<MSGLINK>;
template class QvFileManager<ACTIONS>;
template class QvFileManager<COMMANDS>;
template class QvFileManager<EXPORT>;
template class QvFileManager<QV_LOG>;

} // namespace data
