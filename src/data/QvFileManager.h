#pragma once
// The file manager of one data file (Access:SCHEDULE and so on): the class library's manager with this file's
// defaults for a new record, its field checks, the name error messages call it by, and the names under which
// expressions reach its fields and memos.

#include "data/QvRecords.h"
#include "runtime/ExpressionBindings.h"
#include "runtime/FileManager.h"

#include <string>

namespace data {

class QvFileSet;

template <class Record> class QvFileManager final : public runtime::FileManager {
public:
    explicit QvFileManager(QvFileSet& files) : files_(files) {}

    Record& record() const { return *static_cast<Record*>(File().record()); }

    // The defaults of a new record; the auto-number is given after them.
    void PrimeFields() override;
    int ValidateField(int n) override;
    std::string DisplayName() const override;
    // Every field under its full name ("SCH:Date"), then every memo ("SCH:Message").
    void BindFields(runtime::ExpressionBindings& bindings) const;

private:
    QvFileSet& files_;
};

// The files with defaults of their own.
template <> void QvFileManager<SCHEDULE>::PrimeFields();
template <> void QvFileManager<QVUSD>::PrimeFields();
template <> void QvFileManager<HOLIDAYS>::PrimeFields();
template <> void QvFileManager<CONTACT>::PrimeFields();
template <> void QvFileManager<SCRIPTING>::PrimeFields();
template <> void QvFileManager<SYNCSCRIPTING>::PrimeFields();
template <> void QvFileManager<SCRIPTTEMPLATEDETAILS>::PrimeFields();
template <> void QvFileManager<SYSHOTKEYS>::PrimeFields();
template <> void QvFileManager<MESSAGES>::PrimeFields();
template <> void QvFileManager<MSGLINK>::PrimeFields();
template <> void QvFileManager<CONTACTDETAILS>::PrimeFields();
// The files with field checks of their own.
template <> int QvFileManager<TODO>::ValidateField(int n);
template <> int QvFileManager<SYNCTODO>::ValidateField(int n);

// One manager class per file, all instantiated with the managers.
extern template class QvFileManager<SCHEDULE>;
extern template class QvFileManager<SCRIPTING>;
extern template class QvFileManager<QVUSD>;
extern template class QvFileManager<QVSCD>;
extern template class QvFileManager<CATEGORIES>;
extern template class QvFileManager<HOLIDAYS>;
extern template class QvFileManager<TODO>;
extern template class QvFileManager<CONTACT>;
extern template class QvFileManager<CONTACTCATEGORIES>;
extern template class QvFileManager<CONTACTDETAILS>;
extern template class QvFileManager<MESSAGES>;
extern template class QvFileManager<CLIPBOARD>;
extern template class QvFileManager<CLIPBOARDCATEGORIES>;
extern template class QvFileManager<SYSHOTKEYS>;
extern template class QvFileManager<USERS>;
extern template class QvFileManager<CONFIGURATION>;
extern template class QvFileManager<FAVORITES>;
extern template class QvFileManager<SCRIPTTEMPLATES>;
extern template class QvFileManager<SCRIPTTEMPLATEDETAILS>;
extern template class QvFileManager<SCHEDULEWORKFILE>;
extern template class QvFileManager<SYNCSCHEDULE>;
extern template class QvFileManager<SYNCSCRIPTING>;
extern template class QvFileManager<SYNCTODO>;
extern template class QvFileManager<MSGLINK>;
extern template class QvFileManager<ACTIONS>;
extern template class QvFileManager<COMMANDS>;
extern template class QvFileManager<EXPORT>;
extern template class QvFileManager<QV_LOG>;

} // namespace data
