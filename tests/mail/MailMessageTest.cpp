/*
 * Checks the object that a program fills before sending a mail. Its setters trim and shape their
 * input, the Add methods turn recipient texts into lists, and Send passes the fields as MailParams
 * to an exchange function given by the caller. The exchanges here are lambdas, so no mail server
 * is needed. Send turns the number an exchange returns into its result, and MailErrorText gives
 * the words for such a result.
 */
#include "mail/MailMessage.h"
#include "mail/MailError.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(MailMessage, StartValues) {
    MailMessage mail;
    EXPECT_EQ(mail.Priority, 3);
    EXPECT_EQ(mail.ServerMode, 1);
    EXPECT_EQ(mail.MessageType, 6);
    EXPECT_TRUE(mail.ToAdr.empty());
    EXPECT_TRUE(mail.UserName.empty());
}

TEST(MailMessage, FromIsQuotedNameAndAddressUnlessKeptAsIs) {
    MailMessage mail;
    mail.SetFrom("Jo Doe  ", "jo@x.org  ");
    EXPECT_EQ(mail.From, "\"Jo Doe\" <jo@x.org>");
    // Without an address the name stands alone and gets no quotes.
    mail.SetFrom("Jo Doe  ", "");
    EXPECT_EQ(mail.From, "Jo Doe");
    // The last argument takes the first text exactly as given, outer blanks included, and leaves
    // the address out.
    mail.SetFrom("  as it is  ", "jo@x.org", true);
    EXPECT_EQ(mail.From, "  as it is  ");
}

TEST(MailMessage, TextsKeepTheirBufferWidthButAddressesStayWhole) {
    MailMessage mail;
    std::string longText(150, 'a');
    longText += std::string(60, 'e') + "é"; // the cut falls inside é
    mail.SetSubject(longText);
    EXPECT_EQ(mail.Subject.size(), 199u);
    // At 242 characters this is longer than what is kept of a subject. It must stay whole all the
    // same, because a shortened address would name another mailbox.
    std::string longAddress = std::string(230, 'x') + "@example.org";
    mail.AddTo("", longAddress);
    mail.SetReturnPath(longAddress);
    EXPECT_EQ(mail.ToAdr.at(0).Email, longAddress);
    EXPECT_EQ(mail.ReturnPath, longAddress);
}

TEST(MailMessage, RecipientListsGiveOneEntryPerAddress) {
    MailMessage mail;
    mail.AddTo("Jo", "jo@x.org");
    mail.AddTo("Team", "a@x.org; b@x.org");
    // An address of blanks adds no entry, so the list ends with three: one from the first call and
    // two from the second.
    mail.AddTo("Nobody", "   ");
    // The same list is given as name and as address. The names then come from the list itself, so
    // the second entry is called Dee.
    mail.AddCC("c@x.org, Dee <d@x.org>", "c@x.org, Dee <d@x.org>");
    mail.AddBCC("e@x.org");
    ASSERT_EQ(mail.ToAdr.size(), 3u);
    EXPECT_EQ(mail.ToAdr[0].Name, "Jo");
    EXPECT_EQ(mail.ToAdr[1].Email, "a@x.org");
    EXPECT_EQ(mail.ToAdr[1].Name, "") << "one name cannot stand for several addresses";
    EXPECT_EQ(mail.ToAdr[2].Email, "b@x.org");
    ASSERT_EQ(mail.CcAdr.size(), 2u);
    EXPECT_EQ(mail.CcAdr[1].Name, "Dee");
    EXPECT_EQ(mail.CcAdr[1].Email, "d@x.org");
    ASSERT_EQ(mail.BccAdr.size(), 1u);
    EXPECT_EQ(mail.BccAdr[0].Name, "");
}

TEST(MailMessage, AttachmentsNeedAName) {
    MailMessage mail;
    // Blanks alone count as no name and add nothing; from a real name the trailing blanks are cut.
    mail.AddAttachment("  ", MailAttachmentTypeFile);
    mail.AddAttachment("a.txt ", MailAttachmentTypeFile);
    ASSERT_EQ(mail.Attachments.size(), 1u);
    EXPECT_EQ(mail.Attachments[0].FileName, "a.txt");
}

TEST(MailMessage, NoToRecipientAnswers15WithoutCallingTheExchange) {
    MailMessage mail;
    mail.AddCC("c@x.org", "c@x.org");
    mail.AddBCC("b@x.org");
    int calls = 0;
    // The comma expression counts the call and then returns 0, which stands for sent. Cc and Bcc
    // entries do not make up for a missing To entry, so Send must answer before the exchange runs.
    EXPECT_EQ(mail.Send([&](const MailParams&) { return ++calls, 0; }), MailNoRecipients);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(mail.MailErrorText(MailNoRecipients), "No recipiens specified");
}

TEST(MailMessage, SendHandsEveryFieldToTheExchangeAndResetsTheCounters) {
    MailMessage mail;
    mail.SetMailHost("mail.x.org");
    mail.SetSubject("Hi");
    mail.AddTo("Jo", "jo@x.org");
    mail.SetMessageText("Body   ", MailMessageTypeText);
    MailParams seen;
    auto exchange = [&](const MailParams& p) {
        // Copies the fields to be compared, so that they can be checked after Send has returned.
        seen.MailHost = p.MailHost;
        seen.Subject = p.Subject;
        seen.ToAdr = p.ToAdr;
        seen.MessageText = p.MessageText;
        // The parameters point to the counters through which an exchange reports its progress.
        // Values other than zero are stored so that the checks below prove that Send sets them
        // back.
        p.BytesTotal->store(10);
        p.BytesProcessed->store(10);
        return 0;
    };
    EXPECT_EQ(mail.Send(exchange), MailSent);
    EXPECT_EQ(seen.MailHost, "mail.x.org");
    EXPECT_EQ(seen.Subject, "Hi");
    EXPECT_EQ(seen.ToAdr.at(0).Email, "jo@x.org");
    EXPECT_EQ(seen.MessageText, "Body");
    EXPECT_EQ(mail.BytesTotal, 0u);
    EXPECT_EQ(mail.BytesProcessed, 0u);
}

TEST(MailMessage, ResultsAbove1000CountAsSent) {
    MailMessage mail;
    mail.AddTo("", "jo@x.org");
    // The limit itself is not included: 1001 counts as sent, while 1000 comes back unchanged.
    const std::pair<int, int> cases[] = {{1001, MailSent}, {1000, 1000}, {9, MailServerError}, {0, MailSent}};
    for (auto [library, result] : cases)
        EXPECT_EQ(mail.Send([&](const MailParams&) { return library; }), result) << library;
}

TEST(MailMessage, ErrorTexts) {
    // 9 is left out, the number that Send reports as MailServerError, because its text depends on
    // the server's answer and is checked on an object below. Numbers without a text of their own,
    // such as 0, 16 and -1, fall back to "Unknown error".
    const std::pair<int, const char*> cases[] = {
        {1, "Bad arguments from form"},
        {2, "Unable to open temporary mailfile for read"},
        {3, "Failed to start sockets"},
        {4, "Failed to resolve host"},
        {5, "Failed to obtain socket handle"},
        {6, "Failed to connect. Mail Server not found!"},
        {7, "Failed to send"},
        {8, "Failed to receive"},
        {10, "Failed to resolve the host IP name"},
        {11, "Out of memory"},
        {12, "Failed to open temporary file"},
        {13, "Unknown error"},
        {14, "User Cancel"},
        {15, "No recipiens specified"},
        {0, "Unknown error"},
        {16, "Unknown error"},
        {-1, "Unknown error"},
    };
    for (auto [code, text] : cases)
        EXPECT_EQ(MailErrorText(code), text) << code;
    MailMessage mail;
    mail.ServerErrorMessage = "550 5.1.1 No such user   ";
    // The free function knows only the number. The member can add the server's own message,
    // without its trailing blanks, after a CR.
    EXPECT_EQ(mail.MailErrorText(MailServerError), "Mail Server Error:\r550 5.1.1 No such user");
}

TEST(MailMessage, EachObjectStartsEmptyAfterKill) {
    MailMessage mail;
    mail.AddTo("", "jo@x.org");
    mail.AddAttachment("a", MailAttachmentTypeFile);
    mail.SetSubject("s");
    // Kill empties the object in place; the lists and the subject filled above must be gone from
    // this same object.
    mail.Kill();
    EXPECT_TRUE(mail.ToAdr.empty());
    EXPECT_TRUE(mail.Attachments.empty());
    EXPECT_TRUE(mail.Subject.empty());
}
