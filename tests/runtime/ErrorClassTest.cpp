/*
 * Drives the error class through a display that records what it is shown and replies with prepared
 * answers. File, field, procedure and error are set beforehand, a throw puts them into the
 * message's text, and the shown list holds title and text joined by a colon.
 */
#include "StorageFixture.h"

using namespace storagetest;
using namespace runtime;

TEST(ErrorClass, SubstitutesEveryNameAndShowsTheTitle) {
    ErrorClass errors;
    ScriptedDisplay display;
    errors.SetDisplay(&display);
    errors.SetFile("Schedule [Schedule]");
    errors.SetErrors({ErrorCode::RecordNotFound});
    EXPECT_EQ(errors.Throw(Msg::DeleteError), Level::Notify);
    // The driver's text and its code 11 now stand where the first message had Record Not Found
    // (35); the file name set above still holds.
    errors.SetErrors({ErrorCode::DriverError, 11, "database disk image is malformed"});
    errors.Throw(Msg::LogoutError);
    errors.SetField("Priority");
    errors.ThrowMessage(Msg::FieldOutOfRange, "1 and 10");
    errors.ThrowMessage(Msg::ProcedureNotDefined, "Script:Text:SearchAndReplace");
    EXPECT_EQ(display.shown,
              (std::vector<std::string>{
                  "Record was not deleted: An error (Record Not Found (35)) was experienced when deleting a record "
                  "from the Schedule [Schedule] file.",
                  "Transaction cancelled: Error: (database disk image is malformed (11)) attempting to frame the "
                  "transaction on Schedule [Schedule].",
                  "Range Error: The value of Priority must be between 1 and 10.",
                  "Procedure not defined: The Procedure Script:Text:SearchAndReplace has not been defined."}));
}

TEST(ErrorClass, QuestionsAnswerTheButtonChosen) {
    ErrorClass errors;
    ScriptedDisplay display;
    errors.SetDisplay(&display);
    // Used up in order, one for each question, so the third question finds none left.
    display.answers = {Button::Yes, Button::No};
    EXPECT_EQ(errors.Message(Msg::ConfirmDelete), Button::Yes);
    EXPECT_EQ(errors.Message(Msg::RetryDelete), Button::No);
    EXPECT_EQ(errors.Message(Msg::ConfirmDelete), Button::No); // the default when nobody answers
    // An unknown number gives 0 and shows nothing, hence three messages below and not four.
    EXPECT_EQ(errors.Message(12345), 0);
    EXPECT_EQ(display.shown.size(), 3u);
}

TEST(ErrorClass, MessagesCanBeAddedAndReplaced) {
    ErrorClass errors;
    ScriptedDisplay display;
    errors.SetDisplay(&display);
    // The % after %Message is plain text and stays, which gives hello% below.
    errors.AddMessage(500, {"Own", "%Procedure says %Message%", Icon::Information, Button::Ok, Button::Ok});
    errors.SetProcedureName("Main");
    errors.ThrowMessage(500, "hello");
    ASSERT_NE(errors.Find(500), nullptr);
    EXPECT_EQ(display.shown.back(), "Own: Main says hello%");
}
