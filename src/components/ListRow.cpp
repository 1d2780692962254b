/*
 * Keeps a renderer in step with the row that Qt's list view currently assigns. `remakeRenderer`
 * replaces it, `handData` passes on a new entry or takes it away while pooled, and `handState`
 * passes on selection and press. Changes arrive through the signals connected in
 * `componentComplete`, which needs the list to be set by then.
 */
#include "components/ListRow.h"

#include "model/IDisposable.h"

namespace fq {

void ListRow::setEntry(const QVariant& entry)
{
    _entry = entry;
    emit entryChanged();
}

void ListRow::componentComplete()
{
    QQuickItem::componentComplete();
    connect(_list, &BetterList::rowsInvalidated, this, &ListRow::remakeRenderer);
    connect(_list, &BetterList::selectionChanged, this, &ListRow::handState);
    connect(this, &ListRow::pressedChanged, this, &ListRow::handState);
    connect(this, &ListRow::entryChanged, this, &ListRow::handData);
    // A renderer may have let go of its data while the list was hidden.
    connect(this, &ListRow::visibleChanged, this, [this] {
        if (isVisible())
            handData();
    });
    remakeRenderer();
}

void ListRow::remakeRenderer()
{
    discardRenderer();
    _renderer = _list->makeRenderer(*this);
    if (!_renderer)
        return;
    const auto followHeight = [this] { setImplicitHeight(_renderer->implicitHeight()); };
    // The renderer gets its place and data before `complete` makes its children, and its height is
    // read after that, when the layout exists.
    _renderer->fill(*this);
    handData();
    _renderer->complete();
    followHeight();
    connect(_renderer.get(), &QQuickItem::implicitHeightChanged, this, followHeight);
}

void ListRow::discardRenderer()
{
    if (!_renderer)
        return;
    // Disconnected first, so that height changes during the teardown no longer reach this row.
    _renderer->disconnect(this);
    _renderer->setData(nullptr);
    if (auto* disposable = dynamic_cast<IDisposable*>(_renderer.get()))
        disposable->dispose();
    _renderer.reset();
}

void ListRow::handData()
{
    if (!_renderer)
        return;
    _renderer->setVisible(!_pooled);
    // Data that is already shown is not set again, as this also runs when the row becomes visible.
    if (const RowPtr data = _pooled ? nullptr : row(); data != _renderer->data())
        _renderer->setData(data);
    assign(this, _accessibleName, _pooled ? QString() : _renderer->accessibleName(), &ListRow::shownChanged);
    handState();
}

void ListRow::handState()
{
    // `_list` turns null by itself when the list is destroyed before its rows.
    if (!_renderer || !_list)
        return;
    assign(this, _selected, _list->isSelected(row()), &ListRow::shownChanged);
    _renderer->setRowState(_selected, _pressed, _list->allowMultipleSelection());
}

} // namespace fq
