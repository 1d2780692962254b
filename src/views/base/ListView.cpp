/*
 * Runs a list screen: rows come from a source or are added here, pass through the search filter in
 * the list's model, and a tap either pushes a detail screen or selects the row. The source and the
 * settings may arrive before the list part exists, so they are stored, then applied by
 * createChildren and creationCompleteHandler. A tap goes first to changingHandler, which may
 * refuse it, then to changeHandler; both ask detailFor what the row opens.
 */
#include "views/base/ListView.h"

#include "renderers/BaseItemRenderer.h"
#include "utilities/general/ListUtils.h"
#include "utilities/general/StringUtils.h"
#include "views/base/ViewNavigator.h"

namespace fq {
namespace {

/// How long a row that pushed a screen stays highlighted, in milliseconds.
constexpr double HighlightTime = 1000;

} // namespace

ListView::ListView() : _itemRenderer(classOf<BaseItemRenderer>()) {}

void ListView::dispose()
{
    BaseView::dispose();
    removeAllItems(true);
    // Set directly, since remakeShownRows would hand the model the same source again:
    // _dataProvider is still held here.
    if (_list)
        _list->model()->setSource(nullptr);
    clearSelection();
}

void ListView::setDataProvider(std::shared_ptr<AbstractList> source)
{
    if (!assign(this, _dataProvider, std::move(source), &ListView::dataProviderChanged))
        return;
    // The old subscription goes first, so that after a change to no source the replaced one can no
    // longer signal.
    _sourceChanges = {};
    if (_dataProvider)
        _sourceChanges =
            _dataProvider->addEventListener(AbstractList::Changed, [this] { emit dataProviderChanged(); });
    remakeShownRows();
}

void ListView::addItem(ListViewItem::Fields fields)
{
    insertItem(false, std::move(fields));
}

void ListView::addItemAtTop(ListViewItem::Fields fields)
{
    insertItem(true, std::move(fields));
}

void ListView::removeAllItems(bool disposeItems)
{
    if (itemsDataProvider)
        disposeItems ? disposeAll(*itemsDataProvider) : itemsDataProvider->clear();
}

void ListView::reloadData()
{
    if (_list)
        _list->reload();
}

void ListView::setFilterFields(const QByteArrayList& fields)
{
    if (assign(this, _filterFields, fields, &ListView::filterChanged))
        remakeShownRows();
}

void ListView::setFilterFunction(FilterFunction function)
{
    // Functions cannot be compared, so each call signals and remakes the rows, unlike
    // setFilterFields.
    _filterFunction = std::move(function);
    emit filterChanged();
    remakeShownRows();
}

std::vector<RowPtr> ListView::selectedItems() const
{
    return _list ? _list->selectedItems() : std::vector<RowPtr>();
}

void ListView::clearSelection()
{
    if (_list)
        _list->setSelectedItems({});
    assign(this, _selectedItem, nullptr, &ListView::selectedItemChanged);
}

void ListView::setListLayout(BetterList::Layout layout)
{
    _listLayout = layout;
    if (_list)
        _list->setLayout(layout);
}

void ListView::setItemRenderer(RendererClass rendererClass)
{
    _itemRenderer = std::move(rendererClass);
    if (_list)
        _list->setItemRenderer(_itemRenderer);
}

void ListView::setLabelField(const QByteArray& field)
{
    _labelField = field;
    if (_list)
        _list->setLabelField(field);
}

void ListView::filter(const QString& text)
{
    if (!_list || !isSearchable())
        return;
    if (text.isEmpty()) {
        _list->model()->setFilter({});
    } else if (_filterFields.isEmpty()) {
        _list->model()->setFilter(
            [text, passes = _filterFunction](const QObject& row) { return passes(row, text); });
    } else {
        // The fields are made once per search rather than per row, and are copied into the filter
        // with the text because it outlives this call. A row passes when at least one field has a
        // word that starts with the text.
        const std::vector<ListUtils::Field> fields(_filterFields.cbegin(), _filterFields.cend());
        _list->model()->setFilter([text, fields](const QObject& row) {
            return std::ranges::any_of(fields, [&](const auto& field) {
                return StringUtils::someWordStartsWith(field.text(row), text);
            });
        });
    }
}

void ListView::searchEnterHandler()
{
    part("searchText")->setFocus(false);
}

void ListView::createChildren()
{
    BaseView::createChildren();
    loadLayout("views/base/ListViewLayout.qml", content());
    _list = part<BetterList>("list");
    _list->setLayout(_listLayout);
    _list->setLabelField(_labelField);
    _list->setItemRenderer(_itemRenderer);
    subscriptions() << _list->addEventListener(
        BetterList::Changing, [this](const IndexChangeEvent& event) { changingHandler(event); });
    subscriptions() << _list->addEventListener(
        BetterList::Change, [this](const IndexChangeEvent& event) { changeHandler(event); });
}

void ListView::creationCompleteHandler()
{
    remakeShownRows();
    BaseView::creationCompleteHandler();
}

void ListView::changingHandler(const IndexChangeEvent& event)
{
    // With no detail screen, no listener and no multiple selection, the tap is refused before the
    // row is selected.
    if (!detailFor(_list->model()->rowAt(event.newIndex)).detailClass
        && !hasEventListener(SelectedItemChanged) && !allowMultipleSelection)
        event.preventDefault();
}

void ListView::changeHandler(const IndexChangeEvent& event)
{
    if (!_dataProvider)
        return;
    const RowPtr row = _list->model()->rowAt(event.newIndex);
    if (const auto detail = detailFor(row); row && detail.detailClass && navigator()) {
        // A row that pushes a screen is only highlighted for a while: _selectedItem keeps its
        // earlier value and no SelectedItemChanged goes out.
        _highlightTimer.startOnce(HighlightTime, [this] { _list->setSelectedItems({}); });
        navigator()->pushView(detail.detailClass, detail.detailData, detail.detailTitle);
        return;
    }
    // The property signals only when the row differs, while the event below goes out even if it is
    // the same row.
    assign(this, _selectedItem, row, &ListView::selectedItemChanged);
    dispatchEvent(SelectedItemChanged);
}

bool ListView::isSourceEmpty() const
{
    return !_dataProvider || _dataProvider->isEmpty();
}

void ListView::insertItem(bool atTop, ListViewItem::Fields fields)
{
    if (!itemsDataProvider) {
        itemsDataProvider = makeList<ListViewItem>();
        setDataProvider(itemsDataProvider);
    }
    const int place = atTop ? 0 : itemsDataProvider->size();
    itemsDataProvider->insert(place, std::make_shared<ListViewItem>(std::move(fields)));
    // Renumbers from the new row down. Adding at the top of three rows sets 0 to 3; adding at the
    // bottom sets just the new row, to 3.
    for (int i = place; i < itemsDataProvider->size(); ++i)
        itemsDataProvider->at(i)->setItemIndex(i);
}

void ListView::remakeShownRows()
{
    // A source set before createChildren stops here, and creationCompleteHandler calls again to
    // show it.
    if (!_dataProvider || !_list)
        return;
    _list->model()->setSource(_dataProvider);
    // The new rows are not filtered, so the box should not claim that they are.
    part("searchText")->setProperty("text", QString());
}

// Class and data fall back separately: a row with just a title set opens _detailClass with the row
// itself as data. No row, or one of another type, starts from empty Fields.
ListViewItem::Fields ListView::detailFor(const RowPtr& row) const
{
    const auto* item = qobject_cast<const ListViewItem*>(row.get());
    ListViewItem::Fields detail = item ? item->fields : ListViewItem::Fields();
    if (!detail.detailClass)
        detail.detailClass = _detailClass;
    if (std::holds_alternative<std::monostate>(detail.detailData))
        detail.detailData = row;
    return detail;
}

} // namespace fq
