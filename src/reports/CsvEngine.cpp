/*
 * Writes and reads CSV files line by line, converting values through display pictures. An export
 * creates the file, then repeats CSVStartLine, CSVAddField and CSVWriteLine, and closes it. An
 * import opens the file, which first reads it through once in checkLines and rewinds it, so a
 * refused file hands out no line; the caller then repeats CSVReadLine and takes fields with
 * CSVNextField until it returns None. line_, position_ and field_ carry the current line between
 * calls, and pending_ holds lines read ahead in search of a closing quote.
 */
#include "reports/CsvEngine.h"

#include "common/LogicalThreadCall.h"
#include "runtime/FullYearDates.h"
#include "runtime/Picture.h"

#include <cctype>

namespace reports {

namespace {

constexpr std::string_view Blanks = " ";

// Cuts trailing spaces, not tabs. The result is a view into the caller's text and must not outlive
// it.
std::string_view trimRight(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// The cut to MaxPicture comes before the trim, so anything beyond that length is ignored.
std::string_view pictureOf(std::string_view picture) {
    return trimRight(picture.substr(0, std::min(picture.size(), CsvEngine::MaxPicture)));
}

// Quotes inside the text are doubled, which closingQuote and CSVNextField undo: a"b is written as
// "a""b".
void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// The first double quote from pos that closes a quoted field: one not doubled. npos when the text holds none.
std::size_t closingQuote(std::string_view text, std::size_t pos) {
    // A doubled quote is stepped over as a pair. In a""b",c from 0 the pair at 1 moves pos to 3,
    // and the quote at 4, followed by a comma, is the one returned.
    while ((pos = text.find('"', pos)) != std::string_view::npos) {
        if (pos + 1 < text.size() && text[pos + 1] == '"') {
            pos += 2;
            continue;
        }
        return pos;
    }
    return std::string_view::npos;
}

} // namespace

// How the fields of one line of the file end, read with the rules of CSVNextField. inside: the line begins in a
// quoted field opened on a line before it. Such a field must close as the writer closes one, its quote followed
// by a comma or the end of the line; any other character there means its opening quote was a stray one.
CsvEngine::QuoteState CsvEngine::Scan(std::string_view line, bool inside, std::size_t* openedAt) {
    std::size_t pos = 0;
    // The line starts within the field's text, so the search begins at 0 with no opening quote to
    // step over.
    if (inside) {
        const std::size_t close = closingQuote(line, 0);
        if (close == std::string_view::npos)
            return QuoteState::Open;
        if (close + 1 < line.size() && line[close + 1] != ',' &&
            line.find_first_not_of(Blanks, close + 1) != std::string_view::npos)
            return QuoteState::Stray;
        // Steps over the quote and the comma. After a quote at the end of the line this lies past
        // the end, and the loop below does not run.
        pos = close + 2;
    }
    while (pos < line.size()) {
        if (line.find_first_not_of(Blanks, pos) == std::string_view::npos)
            return QuoteState::Closed;
        if (line[pos] == '"') {
            const std::size_t close = closingQuote(line, pos + 1);
            if (close == std::string_view::npos) {
                if (openedAt)
                    *openedAt = pos;
                return QuoteState::Open;
            }
            // The same step as in CSVNextField. The two must move alike, or a line would be joined
            // by other field borders than it is later split by.
            pos = close + 2;
        } else {
            const std::size_t comma = line.find(',', pos);
            if (comma == std::string_view::npos)
                return QuoteState::Closed;
            pos = comma + 1;
        }
    }
    return QuoteState::Closed;
}

// Stricter than Scan: it also objects to a quote within an unquoted field and to text after a
// closing quote. An empty result means no fault, and column, counted from 1, is written just when
// there is one. For a,b"c the first field passes and the second holds a quote, so column becomes
// 2.
std::string_view CsvEngine::QuotingFault(std::string_view line, std::size_t* column) {
    std::size_t field = 1;
    auto fault = [&](std::string_view what) {
        if (column)
            *column = field;
        return what;
    };
    for (std::size_t pos = 0; pos < line.size(); ++field) {
        if (line.find_first_not_of(Blanks, pos) == std::string_view::npos)
            return {};
        if (line[pos] == '"') {
            const std::size_t close = closingQuote(line, pos + 1);
            if (close == std::string_view::npos)
                return fault(UnclosedQuoteText);
            if (close + 1 == line.size() || line[close + 1] == ',') {
                pos = close + 2;
                continue;
            }
            // Blanks after the last closing quote are accepted as the end of the line.
            return line.find_first_not_of(Blanks, close + 1) == std::string_view::npos ? std::string_view{}
                                                                                       : fault(TextAfterQuoteText);
        }
        // The minimum turns "no comma" into the end of the line, so the last field is checked like
        // those before it.
        const std::size_t comma = std::min(line.find(',', pos), line.size());
        if (line.substr(pos, comma - pos).find('"') != std::string_view::npos)
            return fault(QuoteInFieldText);
        pos = comma + 1;
    }
    return {};
}

CsvEngine::CsvEngine(ui::Dialogs& dialogs) : dialogs_(dialogs), fullYears_(runtime::FullYearSettings()) {}

// The letter after the first character decides how a field is treated: "@s20" gives S, "@n8" gives
// N, "@d17" gives d. A picture of fewer than two characters gives a space, which the callers'
// switches send to the branch for formatted values. The first character is not checked here.
char CsvEngine::TypeLetter(std::string_view picture) {
    const std::string_view trimmed = pictureOf(picture);
    if (trimmed.size() < 2)
        return ' ';
    const char letter = trimmed[1];
    if (letter == 's' || letter == 'S')
        return 'S';
    if (letter == 'n' || letter == 'N')
        return 'N';
    return letter;
}

bool CsvEngine::IsText(std::string_view picture) {
    return TypeLetter(picture) == 'S';
}

bool CsvEngine::IsNumber(std::string_view picture) {
    return TypeLetter(picture) == 'N';
}

int CsvEngine::showFileError(std::string_view caption, int buttons, int defaultButton) {
    const CsvTextFile::Failure& failure = file_.failure();
    return dialogs_.message("Error #" + std::to_string(failure.code) + " - " + failure.text,
                            std::string(caption) + CSVFileName, ui::Icon::Exclamation, buttons, defaultButton);
}

void CsvEngine::showError(std::string_view caption) {
    showFileError(caption, ui::button::Ok, 0);
}

// refusal_ is filled by refuse when a line fails the check. If it is empty, the file object's own
// failure is shown, which also covers lines refused for their length or number of fields.
void CsvEngine::showOpenFailure() {
    if (refusal_.empty())
        showError("Cannot OPEN ");
    else
        dialogs_.message(refusal_, refusalCaption_, ui::Icon::Exclamation);
}

// A blank name asks the user, and a cancelled dialog returns false without a message. The chosen
// name stays in CSVFileName and is offered in the next dialog.
bool CsvEngine::CSVCreateExportFile(std::string_view name) {
    if (!trimRight(name).empty()) {
        CSVFileName = std::string(trimRight(name));
    } else {
        ui::FileRequest request{.title = std::string(ExportTitle),
                                .file = CSVFileName,
                                .filter = std::string(ExportFilter),
                                .mode = ui::FileMode::Save,
                                .keepFolder = true};
        const std::optional<std::string> chosen = dialogs_.chooseFile(request);
        if (!chosen || chosen->empty())
            return false;
        CSVFileName = *chosen;
    }
    bool lockFailed = false;
    if (!file_.create(CSVFileName, lockFailed)) {
        showError(lockFailed ? "Cannot OPEN " : "Cannot CREATE ");
        return false;
    }
    return true;
}

// Must come before the first field of each line, or the new fields are added behind the old ones.
void CsvEngine::CSVStartLine() {
    line_.clear();
    position_ = 0;
    firstField_ = true;
}

void CsvEngine::put(std::string_view text) {
    // A flag is needed because an empty line_ does not prove that no field was added: an empty
    // number followed by the text x must give ,"x" with its leading comma.
    if (!firstField_)
        line_ += ',';
    line_ += text;
    firstField_ = false;
}

// Text pictures give a quoted field and number pictures a bare one without leading spaces, so an
// empty number adds nothing between its commas. Other pictures, such as dates, are formatted first
// and then quoted.
void CsvEngine::CSVAddField(std::string_view value, bool headerName, std::string_view picture) {
    std::string_view text = trimRight(value);
    std::string out;
    switch (TypeLetter(picture)) {
    case 'S':
        if (headerName && text.find('[') != std::string_view::npos) {
            // An array element's label becomes one clean name: X[1,2] -> X_1_2.
            std::string name(text);
            for (char& c : name) {
                if (c == ',' || c == '[')
                    c = '_';
                else if (c == ']')
                    c = ' ';
            }
            // The closing bracket has become a space, which the trim removes: X[1,2] turns into
            // "X_1_2 " and then X_1_2.
            appendQuoted(out, trimRight(name));
        } else {
            appendQuoted(out, text);
        }
        break;
    case 'N':
        // A bare number; a text under a number picture that would break the line goes out quoted.
        if (text.find_first_of(",\"\r\n") != std::string_view::npos)
            appendQuoted(out, text);
        else
            out.assign(text.substr(std::min(text.size(), text.find_first_not_of(' '))));
        break;
    default:
        appendQuoted(out, runtime::FormatFullYears(text, pictureOf(picture), fullYears_));
    }
    put(out);
}

// Text and number pictures go through the text overload as a plain number; the others are
// formatted straight from the value.
void CsvEngine::CSVAddField(double value, bool headerName, std::string_view picture) {
    switch (TypeLetter(picture)) {
    case 'S':
    case 'N':
        CSVAddField(runtime::plainNumber(value), headerName, picture);
        break;
    default: {
        std::string out;
        appendQuoted(out, runtime::FormatFullYears(value, pictureOf(picture), fullYears_));
        put(out);
    }
    }
}

// False means that the user gave up after a failed write. line_ is left as it is, since
// CSVStartLine empties it.
bool CsvEngine::CSVWriteLine() {
    if (file_.append(line_))
        return true;
    // The block holding the line stays held: Retry writes it again.
    while (showFileError("Cannot ADD to ", ui::button::Retry | ui::button::Cancel, ui::button::Cancel) ==
           ui::button::Retry)
        if (file_.flush())
            return true;
    return false;
}

void CsvEngine::CSVCloseExportFile() {
    if (!file_.closeWrite())
        showError("Cannot CLOSE ");
}

bool CsvEngine::openChecked(const std::string& name) {
    // A refusal kept from an earlier file would hide the real reason if this one cannot be opened.
    refusal_.clear();
    // Opening decides whether the file is a data file in use, on this thread; reading it through is the worker's.
    if (!file_.open(name))
        return false;
    return engine::OffLogicalThread<bool>([this] { return file_.check() && checkLines(); });
}

// Column 0 stands for "not known" and is left out of the message. The line number is that of the
// first file line when a quoted field spans several.
bool CsvEngine::refuse(std::string_view what, std::size_t column) {
    const std::string where = column == 0 ? std::string() : ", column " + std::to_string(column);
    refusal_ = "Line " + std::to_string(lineNumber_) + where + ": " + std::string(what) + std::string(NothingImported);
    return file_.refuseLine(lineNumber_, what);
}

// A trial run with the same CSVReadLine and CSVNextField the import uses, so the lines are checked
// as they will later be split.
bool CsvEngine::checkLines() {
    pending_.clear();
    while (CSVReadLine() != 0) {
        // Tested first, because CSVReadLine leaves line_ empty for such a line and the checks
        // below would find nothing wrong.
        if (tooLong_)
            return file_.refuseLine(lineNumber_, "is longer than " + std::to_string(MaxLineBytes) + " bytes");
        if (strictQuoting_) {
            // The column of the field at fault, as the type and date refusals name theirs.
            std::size_t column = 0;
            const std::string_view fault = QuotingFault(line_, &column);
            if (!fault.empty())
                return refuse(fault, column);
            if (unclosed_)
                return refuse(UnclosedQuoteText);
        }
        std::size_t fields = 0;
        std::vector<std::string> values;
        while (CSVNextField() != CsvFieldKind::None) {
            // Counted before the value is stored, so a line with too many fields is refused
            // without collecting them all.
            if (++fields > MaxFields)
                return file_.refuseLine(lineNumber_, "has more than " + std::to_string(MaxFields) + " fields");
            if (lineCheck_)
                values.push_back(field_);
        }
        std::size_t column = 0;
        if (const std::string fault = lineCheck_ ? lineCheck_(values, column) : std::string(); !fault.empty())
            return refuse(fault, column);
    }
    // Back to the start, so the caller's first CSVReadLine gives the first line again.
    CSVRewind(false);
    line_.clear();
    field_.clear();
    return true;
}

// Returns the file's size; 0 stands for a failed open as well as for an empty file. With a name
// given by the caller an empty file is closed without a message.
std::int64_t CsvEngine::openOnce(const std::string& name, bool givenName) {
    CSVFileName = name;
    if (!openChecked(CSVFileName)) {
        showOpenFailure();
        return 0;
    }
    if (file_.size() == 0) {
        file_.close();
        if (!givenName)
            dialogs_.message(EmptyFileText, EmptyFileTitle, ui::Icon::Exclamation);
        return 0;
    }
    return file_.size();
}

std::int64_t CsvEngine::CSVOpenImportFile(std::string_view name) {
    if (!trimRight(name).empty())
        return openOnce(std::string(trimRight(name)), true);
    while (true) {
        ui::FileRequest request{.title = std::string(ImportTitle),
                                .file = CSVFileName,
                                .filter = std::string(ImportFilter),
                                .mode = ui::FileMode::Open,
                                .keepFolder = true};
        const std::optional<std::string> chosen = dialogs_.chooseFile(request);
        if (!chosen || chosen->empty())
            return 0;
        CSVFileName = *chosen;
        // A file that cannot be opened or is refused ends the call. Just an empty file leads back
        // to the dialog.
        if (!openChecked(CSVFileName)) {
            showOpenFailure();
            return 0;
        }
        if (file_.size() != 0)
            return file_.size();
        file_.close();
        dialogs_.message(EmptyFileText, EmptyFileTitle, ui::Icon::Exclamation);
    }
}

bool CsvEngine::nextFileLine(FileLine& out) {
    // Lines put back come before new ones from the file, with the number, line end and byte count
    // they were first read with.
    if (!pending_.empty()) {
        out = std::move(pending_.front());
        pending_.pop_front();
        return true;
    }
    if (!file_.readLine(out.text, out.bytes))
        return false;
    out.end = std::string(file_.lineEnd());
    out.number = file_.lineNumber();
    out.tooLong = file_.tooLong();
    return true;
}

// Returns the bytes taken from the file, blank lines passed over included, or 0 at its end. A
// quoted field with line breaks makes several file lines into one line_.
std::int64_t CsvEngine::CSVReadLine() {
    line_.clear();
    position_ = 0;
    unclosed_ = false;
    tooLong_ = false;
    std::int64_t taken = 0;
    FileLine first;
    // Empty lines and lines of blanks hold no field: they are passed over, not taken as the end.
    while (true) {
        if (!nextFileLine(first))
            return 0;
        taken += first.bytes;
        if (first.tooLong || first.text.find_first_not_of(Blanks) != std::string::npos)
            break;
    }
    lineNumber_ = first.number;
    if (first.tooLong) {
        tooLong_ = true;
        return taken;
    }
    line_ = std::move(first.text);
    std::size_t openedAt = 0;
    QuoteState state = Scan(line_, false, &openedAt);
    // A quote followed by nothing but more quotes up to the end of the line does not open a field
    // over several lines: a,""" is treated as stray. A single quote at the very end, as in a,",
    // still may.
    if (state == QuoteState::Open && openedAt + 1 < line_.size() &&
        line_.find_first_not_of('"', openedAt + 1) == std::string::npos)
        state = QuoteState::Stray;
    // A quoted field open at the end of the line goes on over the lines after it, line breaks kept, as long as it
    // closes there as a field closes, and the lines joined stay within a line's length.
    std::vector<FileLine> more;
    std::string end = first.end;
    std::size_t joined = line_.size();
    // An empty line end marks a last line without a break, after which nothing can follow. If the
    // file runs out here, the state stays Open and the quote is treated as stray below.
    while (state == QuoteState::Open && !end.empty()) {
        FileLine next;
        if (!nextFileLine(next))
            break;
        // The line break counts too: 10 bytes, a two-byte break and 5 more bytes make 17.
        joined += end.size() + next.text.size();
        if (next.tooLong || joined > MaxLineBytes) {
            // No field runs on that far: the quote was a stray one.
            more.push_back(std::move(next));
            state = QuoteState::Stray;
            break;
        }
        state = Scan(next.text, true);
        end = next.end;
        more.push_back(std::move(next));
    }
    if (state == QuoteState::Closed) {
        // Runs one line behind, because the break between two parts belongs to the earlier of
        // them.
        std::string_view lineEnd = first.end;
        for (FileLine& next : more) {
            line_ += lineEnd;
            line_ += next.text;
            lineEnd = next.end;
            taken += next.bytes;
        }
        return taken;
    }
    // The field never closes as a field closes: its quote was a stray one. The line stands alone, its field taking
    // the rest of it, and the lines looked at go back to be read as lines of their own.
    unclosed_ = true;
    for (auto next = more.rbegin(); next != more.rend(); ++next)
        pending_.push_front(std::move(*next));
    return taken;
}

// Takes a line that does not come from the file. A quoted field left open is marked in unclosed_,
// but no further lines are joined to it.
void CsvEngine::SetLine(std::string line) {
    line_ = std::move(line);
    position_ = 0;
    unclosed_ = Scan(line_, false) != QuoteState::Closed;
}

CsvFieldKind CsvEngine::CSVNextField() {
    deformatted_ = false;
    field_.clear();
    // Blanks alone after the last comma are no field: "a, " gives one field, while "a,,b" gives
    // three with an empty one in the middle. npos then marks the line as used up until a new line
    // is set.
    if (position_ == std::string::npos || position_ >= line_.size() ||
        line_.find_first_not_of(Blanks, position_) == std::string::npos) {
        position_ = std::string::npos;
        return CsvFieldKind::None;
    }
    if (line_[position_] == '"') {
        const std::size_t i = closingQuote(line_, position_ + 1);
        const std::size_t start = position_ + 1;
        // Without a closing quote the field takes the rest of the line.
        std::string_view raw = i == std::string::npos ? std::string_view(line_).substr(start)
                                                      : std::string_view(line_).substr(start, i - start);
        position_ = i == std::string::npos ? std::string::npos : i + 2;
        field_.reserve(raw.size());
        // Keeps one quote of each doubled pair. From "a""b",c the raw text a""b becomes a"b, and
        // position_ already stands on c.
        for (std::size_t k = 0; k < raw.size(); ++k) {
            field_ += raw[k];
            if (raw[k] == '"' && k + 1 < raw.size() && raw[k + 1] == '"')
                ++k;
        }
        return CsvFieldKind::Quoted;
    }
    // An unquoted field is taken as it stands, with its blanks and any quotes inside it.
    const std::size_t comma = line_.find(',', position_);
    if (comma == std::string::npos) {
        field_ = line_.substr(position_);
        position_ = std::string::npos;
    } else {
        field_ = line_.substr(position_, comma - position_);
        position_ = comma + 1;
    }
    return CsvFieldKind::Unquoted;
}

// Turns a formatted value in field_ back into a plain number as text; text and number pictures
// leave it alone. The flag stops a second call from reading that number through the picture again,
// and CSVNextField clears it for the next field.
void CsvEngine::CSVDeformatField(std::string_view picture) {
    if (deformatted_)
        return;
    const char letter = TypeLetter(picture);
    if (letter != 'S' && letter != 'N')
        field_ = runtime::plainNumber(runtime::Picture::parse(pictureOf(picture)).deformat(field_));
    deformatted_ = true;
}

void CsvEngine::CSVRewind(bool readAhead) {
    // Lines still waiting from before the rewind would otherwise come ahead of the first line.
    pending_.clear();
    file_.rewind(readAhead);
}

void CsvEngine::CSVCloseImportFile() {
    // Keeps lines of this file from turning up at the start of the next one opened.
    pending_.clear();
    file_.close();
}

} // namespace reports
