/*
 * Checks the text of mail header fields: folding, encoded words, address lists, parameters, dates
 * and Base64. The helpers act as a small reader: lines splits a field, unfolded joins it again and
 * decodeWords turns encoded words back into text. The tests can thus compare what a recipient
 * would read and leave the exact places of the folds open, while expectWellFolded checks the form
 * of each line.
 */
#include "mail/MailHeader.h"

#include "MailDecoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <regex>

using namespace engine;

namespace {

// Gives the lines without their CR LF. The field must end with one, because each round looks for
// the next CR LF and goes on two characters after it.
std::vector<std::string> lines(const std::string& field) {
    EXPECT_TRUE(field.ends_with("\r\n"));
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < field.size()) {
        std::size_t end = field.find("\r\n", start);
        out.push_back(field.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

// Unfolding as a reader does it: line breaks before a blank are removed.
std::string unfolded(const std::string& field) {
    // The blank that begins a continuation line stays, as it is part of the text: "a", CR LF, " b"
    // comes back as "a b".
    std::string out;
    for (const std::string& l : lines(field))
        out += l;
    return out;
}

// Whether the bytes are whole UTF-8 characters, none cut at either end.
bool wholeCharacters(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The first byte tells the length: € begins with 0xE2 and takes 3 bytes. A byte from 0x80
        // to 0xBF only continues a character, so it gives 0 and is refused here. The length is
        // checked against the end before the loop reads the following bytes.
        std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

// The text of a value made of encoded words, as RFC 2047 says to join them.
std::string decodeWords(const std::string& value) {
    // Whatever lies between two matches is dropped, which removes the blanks that separate encoded
    // words. Plain text would be lost as well, so this suits only values made entirely of encoded
    // words.
    static const std::regex word(R"(=\?UTF-8\?B\?([A-Za-z0-9+/=]*)\?=)");
    std::string out;
    for (std::sregex_iterator it(value.begin(), value.end(), word), end; it != end; ++it) {
        EXPECT_LE(it->length(), 75);
        std::string text = mailtest::decodeBase64((*it)[1]);
        EXPECT_TRUE(wholeCharacters(text)) << "an encoded word holds whole characters only";
        out += text;
    }
    return out;
}

void expectWellFolded(const std::string& field) {
    std::vector<std::string> ls = lines(field);
    for (std::size_t i = 0; i < ls.size(); ++i) {
        // The length leaves out the CR LF, but for the first line it includes the field name.
        EXPECT_LE(ls[i].size(), 76u) << ls[i];
        if (i > 0) {
            EXPECT_EQ(ls[i][0], ' ') << "continuation line must begin with a blank";
            EXPECT_NE(ls[i].find_first_not_of(' '), std::string::npos) << "a folded line holds more than blanks";
        }
    }
}

} // namespace

TEST(MailHeader, LongAsciiSubjectFoldsBetweenWordsAndUnfoldsToTheSameText) {
    std::string subject;
    // Words 3, 10, 17 and 24 are followed by two blanks, so folding that merges or loses a blank
    // changes the unfolded text.
    for (int i = 0; i < 30; ++i)
        subject += "word" + std::to_string(i) + (i % 7 == 3 ? "  " : " ");
    subject += "end";
    std::string field = UnstructuredHeader("Subject", subject);
    expectWellFolded(field);
    EXPECT_GT(lines(field).size(), 1u);
    EXPECT_EQ(unfolded(field), "Subject: " + subject);
}

TEST(MailHeader, NonAsciiTextBecomesEncodedWordsCutBetweenCharacters) {
    // 3-byte and 4-byte characters, so a cut by bytes would land inside one.
    std::string subject = "Rappel : réunion à 10 h € ";
    // Each round adds 13 bytes, 260 in all. An encoded word of 75 characters has 63 left after its
    // =?UTF-8?B? and ?=, enough for 60 Base64 characters or 45 bytes, so several words are needed.
    for (int i = 0; i < 20; ++i)
        subject += "日本語🙂";
    std::string field = UnstructuredHeader("Subject", subject);
    expectWellFolded(field);
    std::string value = unfolded(field).substr(std::string("Subject: ").size());
    EXPECT_TRUE(std::all_of(field.begin(), field.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        << "only encoded words go on the wire";
    EXPECT_EQ(decodeWords(value), subject);
}

TEST(MailHeader, LineBreaksInAValueCannotStartAFieldOfTheirOwn) {
    std::string field = UnstructuredHeader("Subject", "Hello\r\nBcc: victim@x.org");
    // CR and LF become one blank each, hence the two blanks, and the rest stays inside the
    // subject.
    EXPECT_EQ(field, "Subject: Hello  Bcc: victim@x.org\r\n");
}

TEST(MailHeader, TextThatLooksEncodedOrHasAVeryLongWordIsEncoded) {
    // Sent as it is, this text could be taken for the start of an encoded word; encoded, it reads
    // back literally.
    EXPECT_EQ(decodeWords(unfolded(UnstructuredHeader("Subject", "=?x?="))), "=?x?=");
    // There is no blank to fold at. Encoded words can divide it, because the blanks between them
    // vanish on decoding.
    std::string longWord(1500, 'x');
    std::string field = UnstructuredHeader("Subject", longWord);
    expectWellFolded(field);
    EXPECT_EQ(decodeWords(unfolded(field)), longWord);
}

TEST(MailHeader, AddressListsFoldBetweenAddressesAndQuoteOrEncodeNames) {
    std::vector<MailAddress> list;
    for (int i = 0; i < 8; ++i)
        list.push_back({"Person Number " + std::to_string(i), "person" + std::to_string(i) + "@example.org"});
    // The comma makes quotes necessary, the next name needs encoding, and a name equal to its
    // address is left out. That last entry also ends the list, so no comma follows it.
    list.push_back({"Doe, Jo", "jo@example.org"});
    list.push_back({"Zoë Ünal", "zoe@example.org"});
    list.push_back({"same@example.org", "same@example.org"});
    std::string field = AddressHeader("To", list);
    expectWellFolded(field);
    std::string value = unfolded(field);
    EXPECT_NE(value.find("Person Number 0 <person0@example.org>,"), std::string::npos);
    EXPECT_NE(value.find("\"Doe, Jo\" <jo@example.org>,"), std::string::npos);
    EXPECT_EQ(value.find("Zoë"), std::string::npos);
    EXPECT_NE(value.find("<zoe@example.org>,"), std::string::npos);
    EXPECT_TRUE(value.ends_with(", same@example.org")) << value;
    // Searches the folded field, where an address interrupted by a line break would not be found.
    for (const MailAddress& a : list) // no address is ever split over two lines
        EXPECT_NE(field.find(a.Email), std::string::npos);
}

TEST(MailHeader, ParametersAreQuotedOrEncodedAsRfc2231) {
    EXPECT_EQ(MimeParameter("filename", "report 1.pdf"), "filename=\"report 1.pdf\"");
    EXPECT_EQ(MimeParameter("filename", "a\"b.txt"), "filename=\"a\\\"b.txt\"");
    // Ü is the two bytes C3 9C in UTF-8 and each is written as a percent code, as is the blank;
    // the asterisk after the name announces this form.
    EXPECT_EQ(MimeParameter("filename", "Übersicht 1.txt"), "filename*=UTF-8''%C3%9Cbersicht%201.txt");
}

TEST(MailHeader, DateIsRfc5322InLocalTimeWithItsOffset) {
    const char* saved = std::getenv("TZ");
    // Copied at once, since the setenv calls below may invalidate the pointer from getenv.
    std::string savedZone = saved ? saved : "";
    auto moment = std::chrono::system_clock::from_time_t(953726400); // 22 March 2000 12:00 UTC
    // The sign in TZ counts westward: CET-1 is an hour ahead of UTC, while NST+3:30 is behind it,
    // so 12:00 becomes 08:30 with -0330.
    const std::pair<const char*, const char*> cases[] = {{"UTC0", "Wed, 22 Mar 2000 12:00:00 +0000"},
                                                         {"CET-1", "Wed, 22 Mar 2000 13:00:00 +0100"},
                                                         {"NST+3:30", "Wed, 22 Mar 2000 08:30:00 -0330"}};
    for (auto [zone, expected] : cases) {
        setenv("TZ", zone, 1);
        tzset();
        EXPECT_EQ(FormatMailDate(moment), expected) << zone;
    }
    // Puts the zone back for later tests, and removes TZ if it was not set before. The checks
    // above do not stop the test, so a mismatch still leads here.
    if (saved)
        setenv("TZ", savedZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(MailHeader, Base64MatchesTheStandardVectors) {
    // The lengths 0 to 6 cover each remainder by three: one byte left over gives two =, two give
    // one, and none gives none.
    const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(EncodeBase64(in), out);
}
