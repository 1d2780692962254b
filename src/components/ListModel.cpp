/*
 * Mirrors a source list into `_rows` and reports the differences to Qt's views as inserted,
 * removed and changed rows. Without a filter, additions and removals are passed straight on; other
 * changes rebuild the rows in `refresh`. A new source or filter is rebuilt too, and emits
 * `restarted` if the rows differ.
 */
#include "components/ListModel.h"

namespace fq {

void ListModel::setSource(std::shared_ptr<AbstractList> source)
{
    _source = std::move(source);
    _changes = {};
    if (_source)
        _changes = _source->addEventListener(AbstractList::Changed,
                                             [this](const ListChange& change) { sourceChanged(change); });
    // This also loads the rows of the new source, or empties the model when there is none.
    setFilter({});
}

void ListModel::setFilter(Filter filter)
{
    _filter = std::move(filter);
    const std::vector<RowPtr> before = _rows;
    refresh(nullptr);
    if (_rows != before)
        emit restarted();
}

RowPtr ListModel::rowAt(int row) const
{
    return row >= 0 && row < rowCount() ? _rows[row] : nullptr;
}

int ListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(_rows.size());
}

QVariant ListModel::data(const QModelIndex& index, int /*role*/) const
{
    return QVariant::fromValue(std::weak_ptr(rowAt(index.row())));
}

void ListModel::sourceChanged(const ListChange& change)
{
    // With a filter, the source's indices do not match `_rows`, so even an addition needs a
    // rebuild. An anchor of 0 keeps nothing in place, so a view at the top shows what arrives
    // there.
    if (!_filter && change.kind == ListChange::Add)
        insert(change.index, change.items);
    else if (!_filter && change.kind == ListChange::Remove)
        remove(change.index, static_cast<int>(change.items.size()));
    else
        refresh(_anchor > 0 ? rowAt(_anchor) : nullptr);
}

void ListModel::refresh(const RowPtr& keepInPlace)
{
    std::vector<RowPtr> rows;
    for (int i = 0; _source && i < _source->size(); ++i) {
        if (RowPtr row = _source->objectAt(i); !_filter || _filter(*row))
            rows.push_back(std::move(row));
    }

    // A view holds still when rows come or go above those it shows.
    if (const auto kept = std::ranges::find(rows, keepInPlace); kept != rows.end()) {
        // If the kept row was at 5 and is now at 8, three empty rows go in at the top and push it
        // to 8. If it is now at 3, the first two rows are removed.
        const int shift = static_cast<int>(kept - rows.begin()) - _anchor;
        _anchor += shift;
        shift > 0 ? insert(0, std::vector<RowPtr>(shift)) : remove(0, -shift);
    }
    // The end takes up the remaining difference: 13 rows after the shift, with 12 wanted, lose the
    // last one.
    const int growth = static_cast<int>(rows.size()) - rowCount();
    growth > 0 ? insert(rowCount(), std::vector<RowPtr>(growth)) : remove(rowCount() + growth, -growth);

    // Until this swap, inserted rows are null and the others may be out of date, so the whole
    // range is announced as changed.
    _rows.swap(rows);
    if (!_rows.empty())
        emit dataChanged(index(0), index(rowCount() - 1));
}

void ListModel::insert(int index, const std::vector<RowPtr>& rows)
{
    beginInsertRows({}, index, index + static_cast<int>(rows.size()) - 1);
    _rows.insert(_rows.begin() + index, rows.begin(), rows.end());
    endInsertRows();
}

void ListModel::remove(int index, int count)
{
    if (count == 0)
        return;
    beginRemoveRows({}, index, index + count - 1);
    _rows.erase(_rows.begin() + index, _rows.begin() + index + count);
    endRemoveRows();
}

} // namespace fq
