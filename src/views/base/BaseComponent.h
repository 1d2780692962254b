#pragma once

#include "components/EventItem.h"
#include "platform/Numbers.h"
#include "platform/Timer.h"

namespace fq {

/// The base of the items that draw themselves: the map's overlays and the elevation profile.
///
/// It copies registered styles onto the `Q_PROPERTY`s of the same names, and can call `update` at intervals.
/// Its styles are those of the theme's style `styleName`, overridden by any given with `setStyle`.
class BaseComponent : public fq::EventItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString styleName READ styleName WRITE setStyleName NOTIFY styleNameChanged)
    Q_PROPERTY(double updateDelay READ updateDelay WRITE setUpdateDelay NOTIFY updateDelayChanged)

public:
    using EventItem::EventItem;

    /// Registers and copies the styles. A layout does this for the items it declares. Only the first call
    /// counts.
    void complete();

    const QString& styleName() const { return _styleName; }
    void setStyleName(const QString& name);
    /// Invalid when the style is not defined.
    QVariant getStyle(const QString& name) const;
    void setStyle(const QString& name, const QVariant& value);

    /// Milliseconds between calls of `update` while the item has a parent. Not above 0 means never.
    double updateDelay() const { return _updateDelay; }
    void setUpdateDelay(double delay);

    /// The periodic hook. It hides `QQuickItem::update`, which asks for a new scene graph node.
    virtual void update() {}

signals:
    void styleNameChanged();
    void updateDelayChanged();

protected:
    /// Overrides call their base first.
    virtual void creationCompleteHandler() { loadStyles(); }
    virtual void addStyles() {}
    /// Copies the styles again and asks for a redraw, which Qt grants with `updatePolish`.
    virtual void styleChanged();

    void addStyleName(const QString& name) { _styleNames.append(name); }
    void addStyleNames(const QStringList& names) { _styleNames.append(names); }
    QVariant getStyleWithDefault(const QString& name, const QVariant& fallback) const;
    void loadStyles();

    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

    Timer updateTimer;

private:
    void evaluateTimer();

    bool _completed = false;
    QString _styleName;
    QStringList _styleNames;
    QVariantMap _ownStyles;
    double _updateDelay = Numbers::NaN;
};

} // namespace fq
