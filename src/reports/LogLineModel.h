#pragma once
// The list model of the event-log viewer: one row per line of the log's index, each read from the file when the
// list shows it (the last few hundred kept), so the list costs the same for ten lines and for millions.

#include "reports/LogLineIndex.h"

#include <QAbstractListModel>

#include <unordered_map>

namespace reports {

class LogLineModel final : public QAbstractListModel {
public:
    LogLineModel(LogLineIndex& index, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Indexes more of the file and shows what it added: new rows, and the last row again when it grew.
    void IndexMore(std::size_t maxBytes);

private:
    static constexpr std::size_t CacheSize = 512;

    LogLineIndex& index_;
    int rows_ = 0;
    mutable std::unordered_map<int, QString> cache_;
};

} // namespace reports
