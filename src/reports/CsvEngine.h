#pragma once
// The one piece that reads and writes comma-separated files for the imports and exports of tasks, contacts and
// to-do items. Callers build a line field by field and hand it over, or take the next line and then its fields one
// by one; which fields, in which order and with which display picture is theirs to decide. The engine also owns the
// file dialogs and the file error messages. Each import or export keeps an engine of its own, so two running at
// once never share a line.
//
// The dialect: fields separated by "," (no blank after it), lines ended by CR LF. The picture's type letter (its
// second character) decides how a value goes out: S text between double quotes with inner quotes doubled; N the
// bare number; any other letter the value formatted with the picture, between double quotes, a date with its year
// in four digits whatever the picture (read back, a two-digit year is placed in 1950-2049). A quoted value keeps
// its line breaks and tabs as they are, so reading gives it back whole: a line break inside a quoted field does not
// end the line being read, as long as the field closes on a later line as a field closes (its quote followed by a
// comma or the line's end). One that does not had a stray opening quote: its line is read alone, the field taking
// the rest of it, the line is marked, and the lines after it are read as lines of their own. So is a field whose
// text on its first line is nothing but quotes (a run of quotes is no text that goes on over a line break: taken
// so, a line of them would swallow the next one that ends in a quote). Empty lines in a file
// are passed over.
//
// A file to import is read through once as it opens, on a worker thread while the window's thread waits (so the
// scheduler goes on): it is refused, with the number of the line, when a line is longer than MaxLineBytes (a
// quoted field over several lines counts them all), has more than MaxFields fields, holds a NUL or is text of no
// known encoding. No line held or taken apart is then ever larger than that. An import asks for strict quoting
// (CSVStrictQuoting): the file is then refused as well when a quoted field never closes, when text other than the
// comma (or blanks ending the line) follows a closing quote, or when a quote stands inside a field that does not
// begin with one; such a refusal says "Line n, column c: what. Nothing was imported." under the caption the import
// gave.

#include "reports/CsvTextFile.h"
#include "runtime/PictureSettings.h"
#include "ui/Dialogs.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace reports {

enum class CsvFieldKind { None = 0, Quoted = 1, Unquoted = 2 };

class CsvEngine {
public:
    static constexpr std::size_t MaxPicture = 30;
    static constexpr std::size_t MaxLineBytes = CsvTextFile::MaxLineBytes;
    static constexpr std::size_t MaxFields = 1024;
    static constexpr std::string_view ExportTitle = "Export File";
    static constexpr std::string_view ImportTitle = "Import File";
    static constexpr std::string_view ExportFilter = "Export Files|*.CSV;*.csv|All Files|*.*";
    static constexpr std::string_view ImportFilter = "Import Files|*.CSV;*.csv|All Files|*.*";
    static constexpr std::string_view EmptyFileText = "That file is empty!  Please pick another file.";
    static constexpr std::string_view EmptyFileTitle = "Attention!";

    explicit CsvEngine(ui::Dialogs& dialogs);

    std::string CSVFileName;

    // Writing. A blank name asks for one with the save dialog; false when cancelled or failed (reported).
    bool CSVCreateExportFile(std::string_view name);
    void CSVStartLine();
    // A text value; in header-name mode the text is a field label.
    void CSVAddField(std::string_view value, bool headerName, std::string_view picture);
    // A number (a date or time for those pictures).
    void CSVAddField(double value, bool headerName, std::string_view picture);
    // False when the user gave up after a write error (Abort).
    bool CSVWriteLine();
    void CSVCloseExportFile();

    // Reading. The file's size in bytes, 0 when cancelled, failed or refused by the check (reported) or, for a given
    // name, empty.
    std::int64_t CSVOpenImportFile(std::string_view name);
    // The next line that is not empty: the bytes it took in the file (line ends and passed-over empty lines
    // included), 0 at the end of the file. A quoted field may run over several lines of the file.
    std::int64_t CSVReadLine();
    CsvFieldKind CSVNextField();
    // Replaces the field by its deformatted text unless the picture is text or number; once per field.
    void CSVDeformatField(std::string_view picture);
    void CSVRewind(bool readAhead);
    void CSVCloseImportFile();
    // Files opened from now on are refused for any fault of their quoting, reported under the caption.
    void CSVStrictQuoting(std::string_view caption) {
        strictQuoting_ = true;
        refusalCaption_ = caption;
    }
    // A check of the values of every line of a file as it opens, on the worker thread: what is wrong with them and
    // the column (from 1) to blame, "" when nothing is.
    using LineCheck = std::function<std::string(const std::vector<std::string>& fields, std::size_t& column)>;
    void CSVLineCheck(LineCheck check) { lineCheck_ = std::move(check); }
    // What refused the file last opened ("" when none did): "Line n[, column c]: what. Nothing was imported."
    const std::string& Refusal() const { return refusal_; }

    const std::string& Line() const { return line_; }
    void SetLine(std::string line); // reading starts again at its first field
    const std::string& Field() const { return field_; }
    // The number of the file line the current line starts on, from 1.
    int LineNumber() const { return lineNumber_; }
    // Whether a quoted field of the current line does not close on it, nor as a field closes on the lines after it
    // (a stray quote, or the file ends first): the line is then read alone.
    bool Unclosed() const { return unclosed_; }
    // Whether the current line is longer than MaxLineBytes; it is then read as no field at all.
    bool TooLong() const { return tooLong_; }

    enum class QuoteState { Closed, Open, Stray };
    // How the fields of one line of the file end; inside: the line begins in a quoted field of the lines before.
    // openedAt, when given, gets where the field left open begins (its opening quote).
    static QuoteState Scan(std::string_view line, bool inside, std::size_t* openedAt = nullptr);
    // What breaks the dialect's quoting in a whole line (its quoted fields closed): "" when nothing does. column,
    // when given, gets the number (from 1) of the field at fault.
    static std::string_view QuotingFault(std::string_view line, std::size_t* column = nullptr);
    static constexpr std::string_view UnclosedQuoteText = "A quoted field has no closing quote";
    static constexpr std::string_view TextAfterQuoteText = "text follows a closing quote";
    static constexpr std::string_view QuoteInFieldText = "a quote stands inside a field that is not quoted";
    static constexpr std::string_view NothingImported = ". Nothing was imported.";

    // 'S', 'N' or the picture's type letter as written (another letter means a formatted value); ' ' when none.
    static char TypeLetter(std::string_view picture);
    static bool IsText(std::string_view picture);
    static bool IsNumber(std::string_view picture);

private:
    void put(std::string_view text);
    void showError(std::string_view caption);
    int showFileError(std::string_view caption, int buttons, int defaultButton);
    std::int64_t openOnce(const std::string& name, bool givenName);
    // Opens the file and reads it through once (see above), off the calling logical thread.
    bool openChecked(const std::string& name);
    bool checkLines();
    bool refuse(std::string_view what, std::size_t column = 0);
    // Reports a file that could not be opened or was refused.
    void showOpenFailure();
    // A line of the file as it stands in it.
    struct FileLine {
        std::string text;
        std::int64_t bytes = 0;
        std::string end; // its line end, "" for a last line without one
        int number = 0;
        bool tooLong = false;
    };
    // The next line of the file, after the ones given back.
    bool nextFileLine(FileLine& line);

    ui::Dialogs& dialogs_;
    runtime::PictureSettings fullYears_; // how dates are written: with their four-digit years
    CsvTextFile file_;
    std::deque<FileLine> pending_; // lines looked at for a field that never closed, to be read again
    std::string line_;
    std::string field_;
    std::size_t position_ = 0; // 0-based; npos when the line has no further field
    bool firstField_ = true;
    bool deformatted_ = false;
    bool unclosed_ = false;
    bool tooLong_ = false;
    int lineNumber_ = 0;
    bool strictQuoting_ = false;
    LineCheck lineCheck_;
    std::string refusal_;
    std::string refusalCaption_;
};

} // namespace reports
