/*
 * Presents the flat queue of rows as a hierarchy for a Qt view. Rebuild derives parents, places
 * and child lists from the row levels, and the index functions then answer from those tables
 * without searching the queue. An index carries its queue row, counted from 1, as internal id, so
 * 0 can stand for the invisible root. The queue is held by reference: it must outlive the model,
 * and Rebuild must follow a change to it before the view asks again.
 */
#include "treelist/UltraTreeModel.h"

#include "ui/ListModel.h"

#include <cstdlib>

namespace treelist {

UltraTreeModel::UltraTreeModel(const std::vector<ui::ListRow>& rows, QObject* parent)
    : QAbstractItemModel(parent), rows_(rows) {}

void UltraTreeModel::SetFormat(const ui::ListFormat& format) {
    beginResetModel();
    format_ = format;
    endResetModel();
}

int UltraTreeModel::level(std::size_t row) const {
    // The sign marks a closed node and the size is the depth, so -2 and 2 are both level 2.
    return std::abs(int(rows_[row].field(levelField_).number));
}

void UltraTreeModel::Rebuild() {
    beginResetModel();
    const std::size_t count = rows_.size();
    parent_.assign(count, -1);
    place_.assign(count, 0);
    children_.assign(count + 1, {});
    // Levels 1, 2, 3, 2 give parent_ -1, 0, 1, 0 and place_ 0, 0, 0, 1. The fourth row first drops
    // the third and second from the stack, as they are not above it in level, and becomes the
    // second child of the first.
    std::vector<int> open; // the rows above that may still take children, nearest last
    for (std::size_t row = 0; row < count; ++row) {
        const int mine = level(row);
        while (!open.empty() && level(std::size_t(open.back())) >= mine)
            open.pop_back();
        const int above = open.empty() ? -1 : open.back();
        parent_[row] = above;
        std::vector<int>& siblings = children_[std::size_t(above + 1)];
        place_[row] = int(siblings.size());
        siblings.push_back(int(row));
        open.push_back(int(row));
    }
    endResetModel();
}

QModelIndex UltraTreeModel::IndexOfRow(int row, int column) const {
    if (row < 1 || row > int(parent_.size()))
        return {};
    // The place and id must be the same as index() makes for this node, or Qt would treat them as
    // different nodes.
    return createIndex(place_[std::size_t(row - 1)], column, quintptr(row));
}

int UltraTreeModel::RowOfIndex(const QModelIndex& index) const {
    return index.isValid() ? int(index.internalId()) : 0;
}

bool UltraTreeModel::ShowsChildren(int row) const {
    return row >= 1 && row <= int(parent_.size()) && !children_[std::size_t(row)].empty();
}

QModelIndex UltraTreeModel::index(int row, int column, const QModelIndex& parent) const {
    // An invalid parent gives owner 0, whose list holds the top nodes. Before the first Rebuild
    // children_ is empty, so the size test returns no index.
    const int owner = RowOfIndex(parent);
    if (owner < 0 || std::size_t(owner) >= children_.size())
        return {};
    const std::vector<int>& list = children_[std::size_t(owner)];
    if (row < 0 || row >= int(list.size()) || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column, quintptr(list[std::size_t(row)] + 1));
}

QModelIndex UltraTreeModel::parent(const QModelIndex& child) const {
    const int row = RowOfIndex(child);
    if (row < 1 || row > int(parent_.size()))
        return {};
    const int above = parent_[std::size_t(row - 1)];
    // The stored parent counts from 0 and IndexOfRow from 1. The result is in column 0, the column
    // that carries children.
    return above < 0 ? QModelIndex() : IndexOfRow(above + 1);
}

int UltraTreeModel::rowCount(const QModelIndex& parent) const {
    // By Qt's convention children hang on the first column alone; other columns report none.
    if (parent.column() > 0)
        return 0;
    const int owner = RowOfIndex(parent);
    if (std::size_t(owner) >= children_.size())
        return 0;
    return int(children_[std::size_t(owner)].size());
}

int UltraTreeModel::columnCount(const QModelIndex&) const {
    return int(format_.columns.size());
}

bool UltraTreeModel::hasChildren(const QModelIndex& parent) const {
    const int row = RowOfIndex(parent);
    // Row 0 is the root, which has children as soon as there is a row at all.
    if (row == 0)
        return !parent_.empty();
    if (parent.column() > 0)
        return false;
    // A closed node keeps its children out of the queue until it is opened.
    return ShowsChildren(row) || rows_[std::size_t(row - 1)].field(levelField_).number < 0;
}

QVariant UltraTreeModel::data(const QModelIndex& index, int role) const {
    const int row = RowOfIndex(index);
    // The size test is on the queue itself, so an index from before it shrank yields an empty
    // value instead of reading past the end.
    if (row < 1 || row > int(rows_.size()) || index.column() >= columnCount())
        return {};
    const ui::ListColumn& column = format_.columns[std::size_t(index.column())];
    const ui::ListRow& values = rows_[std::size_t(row - 1)];
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(values.show(column));
    case Qt::DecorationRole: {
        // Icon numbers count from 1; 0 or a number beyond the list draws no icon.
        const int icon = values.icon(column);
        if (icon >= 1 && icon <= int(icons_.size()))
            return icons_[std::size_t(icon - 1)];
        return {};
    }
    case Qt::ForegroundRole:
        return ui::ListModel::Colour(values.colours(column)[0]);
    case Qt::BackgroundRole:
        return ui::ListModel::Colour(values.colours(column)[1]);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(ui::ListModel::Alignment(column.justification));
    default:
        return {};
    }
}

QVariant UltraTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    return QString::fromStdString(format_.columns[std::size_t(section)].header);
}

} // namespace treelist
