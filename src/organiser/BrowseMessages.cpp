#include "organiser/BrowseMessages.h"

#include "common/ProgramServices.h"
#include "data/ThreadFiles.h"
#include "lists/XploreEvents.h"
#include "mail/SendEmail.h"
#include "organiser/UpdateMessages.h"
#include "runtime/FixedText.h"
#include "ui/Dialogs.h"
#include "ui/ProcedureRegistry.h"
#include "ui/RaisedWindows.h"

namespace organiser {

namespace {
ui::ProcedureRegistration registration(BrowseMessagesProcedure, &ui::WindowProcedure<BrowseMessages>);

constexpr int MinimumWidth = 355;
constexpr int MinimumHeight = 176;
// Tab order to key: "E-mail ID", "E-mail To (Contact)", "Subject", "Last Date Sent".
constexpr int TabKeys[MessageOrders] = {data::MESSAGES::KeyEmailID, data::MESSAGES::KeyContact,
                                        data::MESSAGES::KeySubject, data::MESSAGES::KeyLastDateSent};

data::MESSAGES& message() {
    return data::ThreadFiles().record<data::MESSAGES>();
}

} // namespace

MessageQueuer& MessageQueuing() {
    static MessageQueuer queuer;
    return queuer;
}

// The sort orders are added key by key in the order of TabKeys; a header sort overrides the tab.
BrowseMessages::BrowseMessages() : ListWindow(std::string(BrowseMessagesProcedure), MessageOrders) {}

BrowseMessages::~BrowseMessages() = default;

ui::Level BrowseMessages::Init() {
    if (!engine::PasswordGranted())
        return ui::Level::Fatal;
    if (ui::Level level = StartList(); level != ui::Level::Benign)
        return level;
    data::QvFileSet& files = data::ThreadFiles();
    if (files.Relate<data::MESSAGES>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    FilesOpened();

    if (!OpenList(form_, browse_, files.File<data::MESSAGES>(), MinimumWidth, MinimumHeight))
        return ui::Level::Fatal;
    FollowTabs(form_.Sheet, form_.List, &xplore_);
    xplore_.Init(*this, browse_, *form_.List, lists::SortMark::Underline);
    xplore_.AddField({"M_:EmailID", "E-mail ID", true, ui::LocatorKind::Step});
    xplore_.AddField({"M_:EmailTo", "E-mail to", true, ui::LocatorKind::Step});
    xplore_.AddField({"M_:EmailToName", "E-mail to name", true, ui::LocatorKind::Step});
    xplore_.AddField({"M_:Subject", "Subject", true, ui::LocatorKind::Step});
    xplore_.AddField({"M_:LastDateSent", "Last date sent", true, ui::LocatorKind::Step});
    xplore_.AddField({"M_:CC", "CC", true, ui::LocatorKind::Step});
    xplore_.AddField({"M_:BCC", "BCC", true, ui::LocatorKind::Step});
    xplore_.AddField({"M_:Attachment", "Attachment", true, ui::LocatorKind::Step});
    xplore_.AddField({"M_:ContactID", "M_:ContactID", false});

    const ui::StepKind kinds[MessageOrders] = {ui::StepKind::Long, ui::StepKind::Long, ui::StepKind::String,
                                               ui::StepKind::Long};
    for (int n = 0; n < MessageOrders; ++n) {
        browse_.AddSortOrder(TabKeys[n], kinds[n]);
        browse_.AddLocator(ui::LocatorKind::Step);
    }
    xplore_.AddAllColumnSortOrders();

    browse_.SetAskProcedure(UpdateMessagesNumber);
    browse_.SetUpdateControls(form_.NewButton, form_.EditButton, form_.DeleteButton);
    browse_.SetCopyControl(form_.CopyButton);
    OfferSelect(browse_, form_.SelectButton);
    if (Request() == ui::SelectRecord)
        form_.SendButton->hide();
    SetCancelControl(form_.CloseButton);
    Select(form_.List);
    return ui::Level::Benign;
}

ui::Level BrowseMessages::Kill() {
    // A message chosen from the pick list goes to the Send Email step being edited.
    if (Request() == ui::SelectRecord && Response() == ui::RequestCompleted)
        HandMessageToStep(data::ThreadGlobals().GLO.ScriptWizardMode == 1);
    return ListWindow::Kill();
}

void BrowseMessages::CloseFiles() {
    data::ThreadFiles().Relate<data::MESSAGES>().Close();
}

int BrowseMessages::Run(int number, int request) {
    if (number != UpdateMessagesNumber)
        return ui::RequestCancelled;
    return ui::CallForm<UpdateMessages>(request, 0);
}

void BrowseMessages::sendHighlighted() {
    if (browse_.Records() == 0)
        return;
    browse_.UpdateViewRecord();
    if (message().EmailID == 0 || !MessageQueuing())
        return;
    MessageQueuing()(message().EmailID, Thread());
    runtime::setText(data::ThreadGlobals().MailProgressText, engine::MailProgressSending);
}

// A queued send has run: the list shows its new "Last Date Sent", and a send that failed says so.
void BrowseMessages::takeSendResult(bool sent, std::int32_t emailId) {
    Reset(true);
    if (sent)
        return;
    data::MESSAGES& m = message();
    m.EmailID = emailId;
    const bool found =
        data::ThreadFiles().Access<data::MESSAGES>().Fetch(data::MESSAGES::KeyEmailID) == runtime::Level::Benign;
    // The answer comes when the server gives it, while the user may be typing elsewhere: the box comes up as the
    // scheduler's own do, on top without the keyboard.
    const ui::RaisedByProgram raised;
    ui::dialogs().message(std::string(NotSentText) +
                              (found ? std::string(runtime::clip(runtime::text(m.EmailTo))) : std::to_string(emailId)),
                          NotSentTitle);
}

ui::Level BrowseMessages::TakeEvent() {
    if (Event() == MessageSentEvent || Event() == MessageNotSentEvent)
        takeSendResult(Event() == MessageSentEvent, Keycode());
    return ListWindow::TakeEvent();
}

ui::Level BrowseMessages::TakeAccepted() {
    if (Field() == form_.SendButton)
        sendHighlighted();
    return ListWindow::TakeAccepted();
}

} // namespace organiser
