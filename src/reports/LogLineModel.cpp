/*
 * Keeps a list view in step with an index that grows: IndexMore pulls in chunks and announces what
 * changed, while data() fetches a line's text when the view asks. rows_ is the count the view has
 * been told of, so it changes only between a begin and an end call. The cache has to lose a row
 * whose text may have changed before the view is told to read it again.
 */
#include "reports/LogLineModel.h"

#include <algorithm>
#include <limits>

namespace reports {

LogLineModel::LogLineModel(LogLineIndex& index, QObject* parent) : QAbstractListModel(parent), index_(index) {}

int LogLineModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

QVariant LogLineModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_)
        return {};
    if (const auto found = cache_.find(index.row()); found != cache_.end())
        return found->second;
    // A full cache is emptied at once, since nothing records which entries are oldest.
    if (cache_.size() >= CacheSize)
        cache_.clear();
    const QString line = QString::fromStdString(index_.Line(std::size_t(index.row())));
    cache_.emplace(index.row(), line);
    return line;
}

void LogLineModel::IndexMore(std::size_t chunkBytes, std::chrono::nanoseconds budget) {
    const auto until = std::chrono::steady_clock::now() + budget;
    bool changed = false;
    do
        changed |= index_.IndexMore(chunkBytes);
    while (!index_.AtEnd() && std::chrono::steady_clock::now() < until);
    if (!changed)
        return;
    const int rows = int(std::min<std::size_t>(index_.LineCount(), std::numeric_limits<int>::max()));
    if (index_.Generation() != generation_) {
        // Another file, or the same one cut or rewritten: none of the rows shown holds any more.
        beginResetModel();
        generation_ = index_.Generation();
        cache_.clear();
        rows_ = rows;
        endResetModel();
        return;
    }
    // The last row may have been a line still being written.
    if (rows_ > 0) {
        // Erased before the signal, because a view may call data() while dataChanged is being
        // emitted.
        cache_.erase(rows_ - 1);
        emit dataChanged(this->index(rows_ - 1), this->index(rows_ - 1));
    }
    if (rows > rows_) {
        // Growing from 10 rows to 13 announces rows 10 to 12.
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    }
}

} // namespace reports
