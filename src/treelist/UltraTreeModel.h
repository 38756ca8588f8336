#pragma once
// The tree's queue as Qt's tree model: each queue row a node whose parent is the nearest row above it on a lower
// level, its cells the list format's columns (text through the column's picture, colours, icon). A closed node
// whose children are not in the queue still tells the view it has children, so the view offers to open it.

#include "ui/ListFormat.h"
#include "ui/ListRow.h"

#include <QAbstractItemModel>
#include <QIcon>

#include <vector>

namespace treelist {

class UltraTreeModel : public QAbstractItemModel {
public:
    UltraTreeModel(const std::vector<ui::ListRow>& rows, QObject* parent = nullptr);

    void SetFormat(const ui::ListFormat& format);
    // Which row field holds the level; the icons by number (from 1).
    void SetLevelField(int field) { levelField_ = field; }
    void SetIcons(std::vector<QIcon> icons) { icons_ = std::move(icons); }
    // The queue changed: the nodes are worked out again.
    void Rebuild();

    // Queue rows (from 1) and indexes.
    QModelIndex IndexOfRow(int row, int column = 0) const;
    int RowOfIndex(const QModelIndex& index) const;
    // The row's children are in the queue.
    bool ShowsChildren(int row) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int level(std::size_t row) const;

    const std::vector<ui::ListRow>& rows_;
    ui::ListFormat format_;
    int levelField_ = 0;
    std::vector<QIcon> icons_;
    // For each queue row (from 0): its parent row (-1: a top node) and its place among its parent's children.
    std::vector<int> parent_;
    std::vector<int> place_;
    std::vector<std::vector<int>> children_; // index 0 for the top, row + 1 for a row
};

} // namespace treelist
