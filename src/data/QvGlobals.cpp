/*
 * Gives the global data its starting values and holds the one shared object. The constructor sets
 * the values that are not blank or zero, and clearOnLoad later resets only a chosen group of
 * variables.
 */
#include "data/QvGlobals.h"

#include "runtime/FixedText.h"

namespace data {

using runtime::setCText;
using runtime::setText;

namespace {

// The fields are taken by reference so that setText receives whole arrays with their declared
// widths.
template <class... Fields> void clearTexts(Fields&... fields) {
    (setText(fields, ""), ...);
}

} // namespace

QvGlobals::QvGlobals() {
    // The files named by variables get their default names here, so they can be opened before the
    // program sets others.
    setText(GLO.ExportName, EXPORT::Facts.physicalName);
    setText(GLO.ScheduleWorkFilename, SCHEDULEWORKFILE::Facts.physicalName);
    setText(GLO.SyncScheduleFilename, SYNCSCHEDULE::Facts.physicalName);
    setText(GLO.SyncScriptingFilename, SYNCSCRIPTING::Facts.physicalName);
    setText(GLO.SyncTodoFilename, SYNCTODO::Facts.physicalName);
    setText(GLO.AutoClipboardMode, InitialAutoClipboardMode);
    setText(GLO.QVFilename, InitialQVFilename);
    MaxClipboardEntries = InitialMaxClipboardEntries;
    setText(TMP.DateSelect, InitialReportSelect);
    setText(TMP.CategorySelect, InitialReportSelect);
    // Five bytes just hold the four letters of open and the closing zero.
    setCText(lpOperation, InitialOperation);
}

// Leaves the constructor's values, such as the file names and MaxClipboardEntries, as they are.
void QvGlobals::clearOnLoad() {
    clearTexts(GLO.User, GLO.AlarmFile, GLO.Category, GLO.DateFormat, GLO.DateToUse, GLO.Description, GLO.Message,
               GLO.PrimeTaskType, GLO.ReplyPath, Email.Host, Email.Organization, Email.Sender, Email.SenderName,
               GlobalFilter, GlobalOrder, ININame, MailProgressText, News.Host, News.Organization, News.Password,
               News.Sender, News.SenderName, News.User, OriginalPath, ProductName, ReportTitle, SavePath,
               TMP.CategorySelected, TMP.OrderSelect, UserID, UserName, VersionNumber);
    GlobalRequest = 0;
    GlobalResponse = 0;
    VCRRequest = 0;
}

QvGlobals& globals() {
    static QvGlobals theGlobals;
    return theGlobals;
}

} // namespace data
