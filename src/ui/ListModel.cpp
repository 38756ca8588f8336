/*
 * Serves a browse's rows to Qt's table view, reading each value from the browse when the view asks
 * for it. The model copies the format but only points to the browse, which must live as long as it
 * is set here. It remembers the row count last announced to Qt, so RowsChanged has to be called
 * after the browse's rows change. Format, pictures and columns share one index.
 */
#include "ui/ListModel.h"

#include "ui/BrowseClass.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <algorithm>

namespace ui {

namespace {
QString qt(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
} // namespace

ListModel::ListModel(QObject* parent) : QAbstractTableModel(parent) {}

void ListModel::SetFormat(const ListFormat& format) {
    beginResetModel();
    format_ = format;
    // The pictures are parsed once per format, one for each column in the same order, because
    // data() runs for every cell drawn.
    pictures_.clear();
    for (const ListColumn& column : format_.columns)
        pictures_.push_back(
            runtime::Picture::parse(column.picture.empty() ? ListFormat::DefaultPicture : column.picture));
    endResetModel();
}

void ListModel::SetBrowse(const BrowseClass* browse) {
    beginResetModel();
    browse_ = browse;
    rows_ = browse_ ? int(browse_->Records()) : 0;
    endResetModel();
}

void ListModel::SetIcon(int index, const QIcon& icon) {
    // The icon is stored even when there are no rows; the signal needs at least one row to name a
    // valid range.
    icons_[index] = icon;
    if (rows_ > 0)
        emit dataChanged(this->index(0, 0), this->index(rows_ - 1, columnCount() - 1), {Qt::DecorationRole});
}

void ListModel::SetHeaderMark(int column, std::string_view token, bool underline) {
    const int before = mark_.column;
    mark_ = HeaderMark{column, std::string(token), underline};
    // The range covers the old and the new marked column and leaves out -1. Moving the mark from 3
    // to 1 announces 1 to 3, and setting it on 2 for the first time announces only 2. With no mark
    // before or after, low is -1 and nothing is sent.
    const int low = std::min(before < 0 ? column : before, column < 0 ? before : column);
    const int high = std::max(before, column);
    if (low >= 0)
        emit headerDataChanged(Qt::Horizontal, low, high);
}

void ListModel::RowsChanged() {
    const int rows = browse_ ? int(browse_->Records()) : 0;
    // Qt wants a change of count told between the begin and end calls, with rows_ changed in
    // between. Growing from 5 to 8 rows inserts 5 to 7; shrinking removes rows at the end.
    if (rows > rows_) {
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        beginRemoveRows({}, rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    }
    // Rows that stay may hold other records now, so the whole table is announced as changed.
    if (rows_ > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

int ListModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : rows_;
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(format_.columns.size());
}

QVariant ListModel::Colour(int value) {
    // An empty variant leaves the choice of colour to the view's palette. Otherwise the low byte
    // is red: 255 is pure red and 16711680 pure blue.
    if (value < 0)
        return {};
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

Qt::Alignment ListModel::Alignment(char justification) {
    switch (justification) {
    case 'R':
    // Decimal justification is drawn as right justification.
    case 'D':
        return Qt::AlignRight | Qt::AlignVCenter;
    case 'C':
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    // Asks the browse and not rows_, since the browse may already hold fewer rows than Qt was last
    // told.
    if (!index.isValid() || !browse_ || index.row() >= int(browse_->Records()) ||
        index.column() >= int(format_.columns.size()))
        return {};
    const ListColumn& column = format_.columns[std::size_t(index.column())];
    const ListRow& row = browse_->Page()[std::size_t(index.row())].queue;
    switch (role) {
    case Qt::DisplayRole:
        return qt(row.field(column.field).show(pictures_[std::size_t(index.column())]));
    case Qt::DecorationRole:
        // An index for which no icon was set leaves the cell without one.
        if (column.icon)
            if (auto found = icons_.find(row.icon(column)); found != icons_.end())
                return found->second;
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Alignment(column.justification));
    case Qt::ForegroundRole:
        return Colour(row.colours(column)[0]);
    case Qt::BackgroundRole:
        return Colour(row.colours(column)[1]);
    case SelectedTextRole:
        return Colour(row.colours(column)[2]);
    case SelectedBackgroundRole:
        return Colour(row.colours(column)[3]);
    case IndentRole:
        return column.indent;
    case UnderlineRole:
        return column.underline;
    case BorderRole:
        return column.border;
    default:
        return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= int(format_.columns.size()))
        return {};
    const ListColumn& column = format_.columns[std::size_t(section)];
    const bool marked = section == mark_.column;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Alignment(column.headerJustification));
    if (role == Qt::FontRole && marked && mark_.underline) {
        QFont font;
        font.setUnderline(true);
        return font;
    }
    if (role != Qt::DisplayRole)
        return {};
    const std::string header = marked ? mark_.token + column.header : column.header;
    if (format_.groups.empty())
        return qt(header);
    // A group's header stands on a line of its own over its first column.
    std::string over;
    // The group's other columns get an empty first line, which keeps all column headers on the
    // second line.
    if (column.group >= 0 && format_.groups[std::size_t(column.group)].first == section)
        over = format_.groups[std::size_t(column.group)].header;
    return qt(over + "\n" + header);
}

} // namespace ui
