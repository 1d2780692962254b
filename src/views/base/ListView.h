#pragma once

#include "components/BetterList.h"
#include "platform/Timer.h"
#include "views/base/ListViewItem.h"

#include <QColor>

namespace fq {

/// A screen with a searchable list. Its rows are a list that it is given, or rows that it adds itself.
/// A tap on a row pushes a detail screen when there is one, and otherwise selects the row.
class ListView : public fq::BaseView {
    Q_OBJECT
    QML_NAMED_ELEMENT(ListScreen)
    QML_UNCREATABLE("Screens are made by their navigator")
    Q_PROPERTY(std::shared_ptr<fq::AbstractList> dataProvider READ dataProvider NOTIFY dataProviderChanged)
    Q_PROPERTY(fq::RowPtr selectedItem READ selectedItem NOTIFY selectedItemChanged)
    Q_PROPERTY(bool searchable READ isSearchable NOTIFY filterChanged)
    Q_PROPERTY(bool sourceEmpty READ isSourceEmpty NOTIFY dataProviderChanged)
    Q_PROPERTY(QString filterPrompt MEMBER filterPrompt NOTIFY lookChanged)
    Q_PROPERTY(bool allowMultipleSelection MEMBER allowMultipleSelection NOTIFY lookChanged)
    Q_PROPERTY(QString scrollSnappingMode MEMBER scrollSnappingMode NOTIFY lookChanged)
    Q_PROPERTY(QString comingSoonMessage MEMBER comingSoonMessage NOTIFY lookChanged)
    Q_PROPERTY(QColor comingSoonMessageColor MEMBER comingSoonMessageColor NOTIFY lookChanged)
    Q_PROPERTY(QColor busyIndicatorSymbolColor MEMBER busyIndicatorSymbolColor NOTIFY lookChanged)
    Q_PROPERTY(bool busyWhileEmpty MEMBER busyWhileEmpty NOTIFY lookChanged)

public:
    static constexpr EventType<> SelectedItemChanged{"selectedItemChanged"};

    using FilterFunction = std::function<bool(const QObject& row, const QString& text)>;

    ListView();

    void dispose() override;

    const std::shared_ptr<AbstractList>& dataProvider() const { return _dataProvider; }
    /// None leaves the rows on show until there is a new source.
    void setDataProvider(std::shared_ptr<AbstractList> source);

    void addItem(ListViewItem::Fields fields);
    void addItemAtTop(ListViewItem::Fields fields);
    /// Only the screen's own rows.
    void removeAllItems(bool disposeItems = false);
    void reloadData();

    /// The fields are searched by word start. The function serves when there are none.
    const QByteArrayList& filterFields() const { return _filterFields; }
    void setFilterFields(const QByteArrayList& fields);
    const FilterFunction& filterFunction() const { return _filterFunction; }
    void setFilterFunction(FilterFunction function);

    /// The row tapped last, unless that tap pushed a screen.
    const RowPtr& selectedItem() const { return _selectedItem; }
    std::vector<RowPtr> selectedItems() const;
    /// Sends no event.
    void clearSelection();

    void setListLayout(BetterList::Layout layout);
    void setItemRenderer(RendererClass rendererClass);
    void setLabelField(const QByteArray& field);
    void setDetailClass(ScreenClass screenClass) { _detailClass = std::move(screenClass); }

    /// None until the screen is complete.
    BetterList* list() const { return _list; }

    Q_INVOKABLE void filter(const QString& text);
    Q_INVOKABLE void searchEnterHandler();

    // Once the screen is complete, write these as properties so that its layout follows.
    QString filterPrompt;
    bool allowMultipleSelection = false;
    QString scrollSnappingMode = "none";
    QString comingSoonMessage; ///< Shown while there are no rows.
    QColor comingSoonMessageColor = QRgb(0xF0F0F0);
    QColor busyIndicatorSymbolColor = QRgb(0); ///< Black would not show, so it stands for the accent.
    bool busyWhileEmpty = false;

signals:
    void dataProviderChanged();
    void selectedItemChanged();
    void filterChanged();
    void lookChanged();

protected:
    void createChildren() override;
    void creationCompleteHandler() override;
    void updateHandler() override { reloadData(); }
    virtual void changingHandler(const IndexChangeEvent& event);
    virtual void changeHandler(const IndexChangeEvent& event);

    /// The screen's own rows; none until it adds the first.
    ListPtr<ListViewItem> itemsDataProvider;

private:
    bool isSearchable() const { return !_filterFields.isEmpty() || _filterFunction; }
    bool isSourceEmpty() const;
    void insertItem(bool atTop, ListViewItem::Fields fields);
    void remakeShownRows();
    ListViewItem::Fields detailFor(const RowPtr& row) const;

    BetterList* _list = nullptr;
    std::shared_ptr<AbstractList> _dataProvider;
    Subscription _sourceChanges;
    QByteArrayList _filterFields;
    FilterFunction _filterFunction;
    RowPtr _selectedItem;
    BetterList::Layout _listLayout = BetterList::Layout::Vertical;
    RendererClass _itemRenderer;
    QByteArray _labelField;
    ScreenClass _detailClass;
    Timer _highlightTimer;
};

} // namespace fq
