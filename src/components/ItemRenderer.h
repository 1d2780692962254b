#pragma once

#include "components/LayoutItem.h"
#include "components/ListModel.h"

namespace fq {

/// Draws one row of a list control, which makes only as many as are in view and hands them other data as
/// it scrolls. Its implicit height is the height of the row.
class ItemRenderer : public fq::LayoutItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool selected MEMBER _selected NOTIFY rowStateChanged)
    Q_PROPERTY(bool pressed MEMBER _pressed NOTIFY rowStateChanged)
    Q_PROPERTY(bool checkable MEMBER _checkable NOTIFY rowStateChanged)

public:
    virtual RowPtr data() const = 0;
    virtual void setData(const RowPtr& data) = 0;
    virtual void setLabelField(const QByteArray& /*field*/) {}
    /// What a screen reader says for the row.
    virtual QString accessibleName() const = 0;

    /// `checkable`: the list lets several rows be selected.
    void setRowState(bool selected, bool pressed, bool checkable)
    {
        const std::tuple state(selected, pressed, checkable);
        if (auto held = std::tie(_selected, _pressed, _checkable); held != state) {
            held = state;
            emit rowStateChanged();
        }
    }

signals:
    void rowStateChanged();

private:
    bool _selected = false;
    bool _pressed = false;
    bool _checkable = false;
};

using RendererClass = ItemClass<ItemRenderer>;

} // namespace fq
