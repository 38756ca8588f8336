#pragma once
// The list model of the event-log viewer: one row per line of the log's index, each read from the file when the
// list shows it (the last few hundred kept), so the list costs the same for ten lines and for millions.

#include "reports/LogLineIndex.h"

#include <QAbstractListModel>

#include <chrono>
#include <cstdint>
#include <unordered_map>

namespace reports {

class LogLineModel final : public QAbstractListModel {
public:
    LogLineModel(LogLineIndex& index, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Indexes more of the file, a chunk of chunkBytes at a time for as long as the budget lasts (one chunk at least),
    // and then shows what it added: new rows, and the last row again when it grew; all rows anew when the index
    // started afresh.
    void IndexMore(std::size_t chunkBytes, std::chrono::nanoseconds budget = {});

private:
    static constexpr std::size_t CacheSize = 512;

    LogLineIndex& index_;
    int rows_ = 0;
    std::uint64_t generation_ = 0;
    mutable std::unordered_map<int, QString> cache_;
};

} // namespace reports
