#pragma once

#include "renderers/IBaseItemRendererData.h"
#include "views/base/BaseView.h"

namespace fq {

/// A row that a list screen makes for itself.
class ListViewItem : public QObject, public IBaseItemRendererData, public IDisposable {
    Q_OBJECT
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QString icon READ icon CONSTANT)
    Q_PROPERTY(QString index READ index CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString value READ value CONSTANT)
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex NOTIFY itemIndexChanged)

public:
    /// Each of the three details, when set, takes the place of what the list screen would use for a tap.
    struct Fields {
        QString label{};
        QString icon{};
        QString index{};
        QString message{};
        QString value{};
        bool disclosure = false;
        ScreenClass detailClass{};
        ScreenData detailData{};
        std::optional<QString> detailTitle{};
    };

    explicit ListViewItem(Fields fields) : fields(std::move(fields)) {}

    QString label() const override { return fields.label; }
    QString icon() const override { return fields.icon; }
    QString message() const override { return fields.message; }
    QString value() const override { return fields.value; }
    QString index() const override { return fields.index; }
    bool disclosure() const override { return fields.disclosure; }
    void dispose() override { fields = Fields(); }

    /// The row's place in its list.
    int itemIndex() const { return _itemIndex; }
    void setItemIndex(int place) { assign(this, _itemIndex, place, &ListViewItem::itemIndexChanged); }

    Fields fields;

signals:
    void itemIndexChanged();

private:
    int _itemIndex = 0;
};

} // namespace fq
