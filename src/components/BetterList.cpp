/*
 * Keeps the list's rows, selection and renderer class, and tells the QML layout of changes through
 * signals. Taps come back through `rowClicked`, which sends `Changing`, stores the selection, then
 * sends `Change`.
 */
#include "components/BetterList.h"

#include "utilities/general/ArrayUtils.h"

namespace fq {

BetterList::BetterList(QQuickItem* parent) : LayoutItem(parent)
{
    connect(&_model, &ListModel::rowsInserted, this, &BetterList::countChanged);
    connect(&_model, &ListModel::rowsRemoved, this, &BetterList::countChanged);
}

BetterList::~BetterList()
{
    // The base destructor does this too, but by then `_model` and the other members are gone, and
    // bindings could still read them.
    dropLayouts();
}

void BetterList::setFirstVisibleRow(int row)
{
    // Comes before the signal, so that its listeners find the anchor already moved.
    _model.setAnchor(row);
    assign(this, _firstVisibleRow, row, &BetterList::firstVisibleRowChanged);
}

void BetterList::setItemRenderer(RendererClass rendererClass)
{
    _rendererClass = std::move(rendererClass);
    // Function objects can't be compared, so every call redraws.
    reload();
}

void BetterList::setLabelField(const QByteArray& field)
{
    assign(this, _labelField, field, &BetterList::rowsInvalidated);
}

ItemPtr<ItemRenderer> BetterList::makeRenderer(QObject& owner) const
{
    ItemPtr<ItemRenderer> renderer = _rendererClass ? _rendererClass(owner) : nullptr;
    if (renderer && !_labelField.isEmpty())
        renderer->setLabelField(_labelField);
    return renderer;
}

void BetterList::setSelectedItems(std::vector<RowPtr> rows)
{
    assign(this, _selectedItems, std::move(rows), &BetterList::selectionChanged);
}

bool BetterList::isSelected(const RowPtr& row) const
{
    return std::ranges::find(_selectedItems, row) != _selectedItems.end();
}

void BetterList::rowClicked(int index)
{
    const RowPtr row = _model.rowAt(index);
    // Starting from nothing makes a single selection replace the old one. With several allowed and
    // A, B selected, a tap on A leaves B. No row at `index` clears the selection.
    std::vector<RowPtr> selection = row && _allowMultipleSelection ? _selectedItems : std::vector<RowPtr>();
    if (row && !ArrayUtils::remove(selection, row))
        selection.push_back(row);
    if (selection == _selectedItems || !dispatchEvent(IndexChangeEvent(Changing, index, true)))
        return;
    setSelectedItems(std::move(selection));
    dispatchEvent(IndexChangeEvent(Change, index));
}

void BetterList::createChildren()
{
    loadLayout("components/BetterListLayout.qml");
}

} // namespace fq
