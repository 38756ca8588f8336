#include "reports/CsvEngine.h"

#include "runtime/Picture.h"

#include <cctype>

namespace reports {

namespace {

constexpr std::string_view Blanks = " ";

std::string_view trimRight(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

std::string_view pictureOf(std::string_view picture) {
    return trimRight(picture.substr(0, std::min(picture.size(), CsvEngine::MaxPicture)));
}

void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// Whether the line, read from its first field with the rules of CSVNextField, ends inside a quoted field.
bool endsInsideQuotes(std::string_view line) {
    std::size_t pos = 0;
    while (pos < line.size()) {
        if (line.find_first_not_of(Blanks, pos) == std::string_view::npos)
            return false;
        if (line[pos] == '"') {
            std::size_t i = pos + 1;
            while (true) {
                i = line.find('"', i);
                if (i == std::string_view::npos)
                    return true;
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    i += 2;
                    continue;
                }
                break;
            }
            pos = i + 2;
        } else {
            const std::size_t comma = line.find(',', pos);
            if (comma == std::string_view::npos)
                return false;
            pos = comma + 1;
        }
    }
    return false;
}

} // namespace

CsvEngine::CsvEngine(ui::Dialogs& dialogs) : dialogs_(dialogs) {}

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

void CsvEngine::CSVStartLine() {
    line_.clear();
    position_ = 0;
    firstField_ = true;
}

void CsvEngine::put(std::string_view text) {
    if (!firstField_)
        line_ += ',';
    line_ += text;
    firstField_ = false;
}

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
        appendQuoted(out, runtime::Picture::parse(pictureOf(picture)).format(text));
    }
    put(out);
}

void CsvEngine::CSVAddField(double value, bool headerName, std::string_view picture) {
    switch (TypeLetter(picture)) {
    case 'S':
    case 'N':
        CSVAddField(runtime::plainNumber(value), headerName, picture);
        break;
    default: {
        std::string out;
        appendQuoted(out, runtime::Picture::parse(pictureOf(picture)).format(value));
        put(out);
    }
    }
}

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

std::int64_t CsvEngine::openOnce(const std::string& name, bool givenName) {
    CSVFileName = name;
    if (!file_.openRead(CSVFileName)) {
        showError("Cannot OPEN ");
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
        if (!file_.openRead(CSVFileName)) {
            showError("Cannot OPEN ");
            return 0;
        }
        if (file_.size() != 0)
            return file_.size();
        file_.close();
        dialogs_.message(EmptyFileText, EmptyFileTitle, ui::Icon::Exclamation);
    }
}

std::int64_t CsvEngine::CSVReadLine() {
    line_.clear();
    position_ = 0;
    unclosed_ = false;
    std::int64_t taken = 0;
    std::string part;
    std::int64_t bytes = 0;
    // Empty lines and lines of blanks hold no field: they are passed over, not taken as the end.
    while (true) {
        if (!file_.readLine(part, bytes))
            return 0;
        taken += bytes;
        if (part.find_first_not_of(Blanks) != std::string::npos)
            break;
    }
    lineNumber_ = file_.lineNumber();
    line_ = std::move(part);
    while (endsInsideQuotes(line_)) {
        const std::string_view end = file_.lineEnd();
        if (end.empty() || !file_.readLine(part, bytes)) {
            unclosed_ = true;
            break;
        }
        line_ += end;
        line_ += part;
        taken += bytes;
    }
    return taken;
}

void CsvEngine::SetLine(std::string line) {
    line_ = std::move(line);
    position_ = 0;
    unclosed_ = endsInsideQuotes(line_);
}

CsvFieldKind CsvEngine::CSVNextField() {
    deformatted_ = false;
    field_.clear();
    if (position_ == std::string::npos || position_ >= line_.size() ||
        line_.find_first_not_of(Blanks, position_) == std::string::npos) {
        position_ = std::string::npos;
        return CsvFieldKind::None;
    }
    if (line_[position_] == '"') {
        std::size_t i = position_ + 1;
        while (true) {
            i = line_.find('"', i);
            if (i == std::string::npos)
                break;
            if (i + 1 < line_.size() && line_[i + 1] == '"') {
                i += 2;
                continue;
            }
            break;
        }
        const std::size_t start = position_ + 1;
        std::string_view raw = i == std::string::npos ? std::string_view(line_).substr(start)
                                                      : std::string_view(line_).substr(start, i - start);
        position_ = i == std::string::npos ? std::string::npos : i + 2;
        field_.reserve(raw.size());
        for (std::size_t k = 0; k < raw.size(); ++k) {
            field_ += raw[k];
            if (raw[k] == '"' && k + 1 < raw.size() && raw[k + 1] == '"')
                ++k;
        }
        return CsvFieldKind::Quoted;
    }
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

void CsvEngine::CSVDeformatField(std::string_view picture) {
    if (deformatted_)
        return;
    const char letter = TypeLetter(picture);
    if (letter != 'S' && letter != 'N')
        field_ = runtime::plainNumber(runtime::Picture::parse(pictureOf(picture)).deformat(field_));
    deformatted_ = true;
}

void CsvEngine::CSVRewind(bool readAhead) {
    file_.rewind(readAhead);
}

void CsvEngine::CSVCloseImportFile() {
    file_.close();
}

} // namespace reports
