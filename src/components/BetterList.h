#pragma once

#include "components/ItemRenderer.h"
#include "platform/Property.h"

namespace fq {

/// A row of a list control is about to change its selection, or has.
class IndexChangeEvent : public Event {
public:
    IndexChangeEvent(EventType<IndexChangeEvent> type, int newIndex, bool cancelable = false)
        : Event(type.name, false, cancelable), newIndex(newIndex)
    {}

    const int newIndex; ///< Among the rows shown; below 0 for no row.
};

/// The list control: it scrolls, reuses its row renderers, disposes of those it discards, and keeps a
/// selection. Selected rows stay selected while a filter hides them.
class BetterList : public fq::LayoutItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(fq::ListModel* model READ model CONSTANT)
    Q_PROPERTY(bool paged READ isPaged NOTIFY layoutChanged)
    Q_PROPERTY(QString scrollSnappingMode MEMBER _scrollSnappingMode NOTIFY layoutChanged)
    Q_PROPERTY(bool allowMultipleSelection MEMBER _allowMultipleSelection NOTIFY selectionChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(
        int firstVisibleRow READ firstVisibleRow WRITE setFirstVisibleRow NOTIFY firstVisibleRowChanged)

public:
    /// Sent on a tap. Preventing it leaves the selection as it is.
    static constexpr EventType<IndexChangeEvent> Changing{"changing"};
    /// The user changed the selection.
    static constexpr EventType<IndexChangeEvent> Change{"change"};

    /// Rows one below the other, or pages side by side that each fill the control.
    enum class Layout { Vertical, Horizontal };

    explicit BetterList(QQuickItem* parent = nullptr);
    ~BetterList() override;

    ListModel* model() { return &_model; }
    int count() const { return _model.rowCount(); }
    /// Draws every row anew.
    void reload() { emit rowsInvalidated(); }

    bool isPaged() const { return _layout == Layout::Horizontal; }
    void setLayout(Layout layout) { assign(this, _layout, layout, &BetterList::layoutChanged); }
    int firstVisibleRow() const { return _firstVisibleRow; }
    void setFirstVisibleRow(int row);

    void setItemRenderer(RendererClass rendererClass);
    void setLabelField(const QByteArray& field);
    /// None until there is a class to make it from.
    ItemPtr<ItemRenderer> makeRenderer(QObject& owner) const;

    bool allowMultipleSelection() const { return _allowMultipleSelection; }
    const std::vector<RowPtr>& selectedItems() const { return _selectedItems; }
    /// Sends no event.
    void setSelectedItems(std::vector<RowPtr> rows);
    bool isSelected(const RowPtr& row) const;

    /// A tap: selects the row or, with multiple selection, toggles it.
    Q_INVOKABLE void rowClicked(int index);

signals:
    void layoutChanged();
    void selectionChanged();
    void countChanged();
    void firstVisibleRowChanged();
    void rowsInvalidated();

protected:
    void createChildren() override;

private:
    ListModel _model;
    Layout _layout = Layout::Vertical;
    QString _scrollSnappingMode = "none";
    int _firstVisibleRow = 0;
    RendererClass _rendererClass;
    QByteArray _labelField;
    bool _allowMultipleSelection = false;
    std::vector<RowPtr> _selectedItems;
};

} // namespace fq
