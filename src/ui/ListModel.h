#pragma once
// The rows a browse holds, as a table for the list box: one Qt column per column of the list format, each cell
// its value through the column's picture, its justification, colours and icon.

#include "runtime/Picture.h"
#include "ui/ListFormat.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class BrowseClass;

class ListModel : public QAbstractTableModel {
public:
    // The selected-state colours and the indents, for the list's delegate.
    enum Role {
        SelectedTextRole = Qt::UserRole + 1,
        SelectedBackgroundRole,
        IndentRole, // dialog units
        UnderlineRole,
        BorderRole,
    };

    explicit ListModel(QObject* parent = nullptr);

    void SetFormat(const ListFormat& format);
    const ListFormat& Format() const { return format_; }
    void SetBrowse(const BrowseClass* browse);
    void SetIcon(int index, const QIcon& icon);
    // The mark drawn in one column's header (-1: none).
    void SetHeaderMark(int column, std::string_view token, bool underline);
    // The browse's rows changed.
    void RowsChanged();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A colour of the list format (red in the low byte); none for -1.
    static QVariant Colour(int value);
    static Qt::Alignment Alignment(char justification);

private:
    ListFormat format_;
    std::vector<runtime::Picture> pictures_;
    const BrowseClass* browse_ = nullptr;
    std::map<int, QIcon> icons_;
    struct HeaderMark {
        int column = -1;
        std::string token;
        bool underline = false;
    } mark_;
    int rows_ = 0;
};

} // namespace ui
