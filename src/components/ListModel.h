#pragma once

#include "platform/ObservableList.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace fq {

using RowPtr = std::shared_ptr<QObject>;

/// Shows an observable list to Qt's views, whole or filtered.
///
/// It never resets, because a view would then remake all its rows and jump to the top. It changes the
/// number of rows, and then tells the view that what they hold has changed.
class ListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using Filter = std::function<bool(const QObject&)>;

    const std::shared_ptr<AbstractList>& source() const { return _source; }
    /// Starts without a filter.
    void setSource(std::shared_ptr<AbstractList> source);
    /// An empty filter lets every row pass.
    void setFilter(Filter filter);

    /// The row at the top of the view, which stays there when the source is reordered or grows.
    void setAnchor(int row) { _anchor = row; }
    /// None outside the list.
    RowPtr rowAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    /// The one role, "entry", is a weak pointer to the row, so that QML's garbage keeps nothing alive.
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return {{Qt::UserRole, "entry"}}; }

signals:
    /// Other rows are shown, so the view should go back to its beginning.
    void restarted();

private:
    void sourceChanged(const ListChange& change);
    void refresh(const RowPtr& keepInPlace);
    void insert(int index, const std::vector<RowPtr>& rows);
    void remove(int index, int count);

    std::shared_ptr<AbstractList> _source;
    Filter _filter;
    std::vector<RowPtr> _rows;
    int _anchor = 0;
    Subscription _changes;
};

} // namespace fq
