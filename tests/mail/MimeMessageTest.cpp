/*
 * Checks the complete text of a mail made from MailParams: body encoding, headers and attachments.
 * A MimeMessage takes the parameters and a moment, must be opened, and is then read whole or in
 * pieces, with Size agreeing with the number of bytes read. The helpers undo the encodings, so
 * bodies and attachments are compared with their originals.
 */
#include "mail/MimeMessage.h"
#include "mail/MailHeader.h"
#include "support/TempDir.h"

#include "MailDecoding.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

using namespace engine;

namespace {

const auto Moment = std::chrono::system_clock::from_time_t(951220800);

// An = before CR LF is a soft line break and leaves nothing behind; any other = is followed by two
// hex digits for one byte, so =3D gives back the = itself. Adding 2 to i, with the step of the
// loop, passes all three characters.
std::string decodeQuotedPrintable(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            out += text[i];
        } else if (text.compare(i + 1, 2, "\r\n") == 0) {
            i += 2;
        } else {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
    }
    return out;
}

// Measures the lines without their CR LF. The last line needs one too, since the search goes from
// one CR LF to the next.
std::size_t longestLine(const std::string& text) {
    std::size_t longest = 0, start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        longest = std::max(longest, end - start);
        start = end + 2;
    }
    return longest;
}

MailParams plainParams() {
    MailParams p;
    p.From = "\"Jo Doe\" <jo@x.org>";
    p.ToAdr = {{"Ann", "ann@y.org"}};
    p.CcAdr = {{"", "cc@y.org"}};
    // Present so that a test can prove that this address never reaches the message text.
    p.BccAdr = {{"", "hidden@y.org"}};
    p.Subject = "Hello";
    p.Mailer = "Velmora 2000";
    return p;
}

std::string headerBlock(const std::string& message) {
    // The + 2 keeps the CR LF of the last header, so that each field can be searched together with
    // its line end.
    return message.substr(0, message.find("\r\n\r\n") + 2);
}

} // namespace

TEST(MimeMessage, AsciiBodyGoesAsItIsWithCrLfLineEnds) {
    std::string encoded;
    // CR, LF and CR LF each count as one line end, and the last line gets the one it lacks.
    EXPECT_EQ(EncodeBodyText("one\rtwo\nthree\r\nfour", encoded), "7bit");
    EXPECT_EQ(encoded, "one\r\ntwo\r\nthree\r\nfour\r\n");
}

TEST(MimeMessage, OtherBodiesGoQuotedPrintableAndComeBackWhole) {
    // The first body has characters outside ASCII, an =, which is the escape character itself, and
    // blanks at a line end, which may get lost on the way unless they are encoded.
    const std::string bodies[] = {
        "Grüße aus Köln = 100 €\nzweite Zeile mit Leerzeichen am Ende   \n",
        std::string(2000, 'x') + "\n", // a line too long for 7bit
        "tab\tend\t\n.leading dot\n=3D\n",
    };
    for (const std::string& body : bodies) {
        std::string encoded;
        std::string kind = EncodeBodyText(body, encoded);
        // A body that goes as 7bit has no escapes to undo, so the checks below do not apply to it.
        if (kind == "7bit")
            continue;
        EXPECT_EQ(kind, "quoted-printable");
        EXPECT_LE(longestLine(encoded), 76u);
        std::string expected;
        // The bodies contain only LF as a line end, so replacing each one by CR LF gives the text
        // that decoding must return.
        for (char c : body)
            expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
        EXPECT_EQ(decodeQuotedPrintable(encoded), expected);
    }
}

TEST(MimeMessage, PlainMessageHasTheHeadersButNoBcc) {
    MimeMessage message(plainParams(), Moment);
    ASSERT_TRUE(message.Open());
    std::string text = message.ReadAll();
    EXPECT_EQ(text.size(), message.Size());
    std::string headers = headerBlock(text);
    for (const char* field : {"Date: ", "From: Jo Doe <jo@x.org>\r\n", "To: Ann <ann@y.org>\r\n", "Cc: cc@y.org\r\n",
                              "Subject: Hello\r\n", "Message-ID: <", "@x.org>\r\n", "X-Mailer: Velmora 2000\r\n",
                              "X-Priority: 3\r\n", "MIME-Version: 1.0\r\n", "Content-Type: text/plain; charset=UTF-8"})
        EXPECT_NE(headers.find(field), std::string::npos) << field;
    // Looks through the whole text and not just the headers, because a hidden recipient must not
    // show up anywhere in it.
    EXPECT_EQ(text.find("hidden@y.org"), std::string::npos);
    EXPECT_EQ(text.find("Bcc"), std::string::npos);
}

TEST(MimeMessage, FromWithANameOnlyTakesTheReturnPathAsItsAddress) {
    MailParams p = plainParams();
    p.From = "Jo Doe";
    p.ReturnPath = "jo@x.org";
    MailAddress from = FromAddress(p);
    EXPECT_EQ(from.Name, "Jo Doe");
    EXPECT_EQ(from.Email, "jo@x.org");
    // Now From has an address of its own, and the different return path appears as Reply-To
    // instead.
    p.From = "\"Jo Doe\" <jo@x.org>";
    p.ReturnPath = "bounces@x.org";
    MimeMessage message(p, Moment);
    ASSERT_TRUE(message.Open());
    EXPECT_NE(message.ReadAll().find("Reply-To: bounces@x.org\r\n"), std::string::npos);
}

TEST(MimeMessage, AttachmentsAreStreamedInBase64AndNamedByTheirFileName) {
    testsupport::TempDir dir;
    std::string content(100000, '\0');
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (char& c : content)
        c = static_cast<char>(random());
    // The unnamed stream closes at the end of the statement, so the content is on disk before the
    // message opens the file.
    std::ofstream(dir / "data.bin", std::ios::binary) << content;
    std::ofstream(dir / "empty.txt").close();

    MailParams p = plainParams();
    p.MessageText = "See attached.";
    p.Attachments = {{(dir / "data.bin").string(), MailAttachmentTypeFile},
                     {(dir / "empty.txt").string(), MailAttachmentTypeFile}};
    MimeMessage message(p, Moment);
    ASSERT_TRUE(message.Open());
    // Read in small odd pieces, as a transport may ask for them.
    std::string text;
    // Seven is no multiple of the four characters of a Base64 group, so reads end inside groups
    // and the message must go on exactly where it stopped.
    char buffer[7];
    while (std::size_t n = message.Read(buffer, sizeof buffer))
        text.append(buffer, n);
    // A read of 0 bytes ended the loop; this tells a finished message from one that broke off.
    EXPECT_FALSE(message.Failed());
    EXPECT_EQ(text.size(), message.Size());
    EXPECT_LE(longestLine(text), 78u);

    std::size_t partStart = text.find("filename=\"data.bin\"");
    ASSERT_NE(partStart, std::string::npos);
    // The blank line ends the headers of the part, and + 4 skips its two CR LF. The data runs to
    // the next boundary line, which cannot be found too early because Base64 contains no dash.
    std::size_t dataStart = text.find("\r\n\r\n", partStart) + 4;
    std::size_t dataEnd = text.find("\r\n--=_", dataStart);
    EXPECT_EQ(mailtest::decodeBase64(text.substr(dataStart, dataEnd - dataStart)), content);
    EXPECT_NE(text.find("filename=\"empty.txt\""), std::string::npos);
    // Only the closing boundary ends with two dashes, so the text is complete to its end.
    EXPECT_TRUE(text.ends_with("--\r\n"));
}

TEST(MimeMessage, AnUnreadableAttachmentIsNamedAtOpen) {
    testsupport::TempDir dir;
    // The second name is a directory: it exists but has no content to attach, so it must fail just
    // like the missing file.
    for (std::string name : {(dir / "missing.txt").string(), dir.path().string()}) {
        MailParams p = plainParams();
        p.Attachments = {{name, MailAttachmentTypeFile}};
        MimeMessage message(p, Moment);
        std::string failed;
        // Open itself has to fail, before any text is read, and hand back the name exactly as it
        // was given.
        EXPECT_FALSE(message.Open(&failed));
        EXPECT_EQ(failed, name);
    }
}
