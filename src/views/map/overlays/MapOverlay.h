#pragma once

#include "views/base/BaseComponent.h"
#include "views/map/base/IMap.h"

#include <QPointer>

namespace fq {

/// The base of everything drawn over a map: a clear item of the map's size that redraws with every change of
/// the view, and shows nothing outside its own rectangle.
class MapOverlay : public fq::BaseComponent, public IMapOverlay {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(fq::IMap* map READ map WRITE setMap NOTIFY mapReplaced)

public:
    MapOverlay();

    IMap* map() const override { return _map; }
    void setMap(IMap* map) override;
    void locationChanged(const GpsPoint& location) override;
    void zoomChanged(double zoom) override;
    void update() override;

signals:
    void mapReplaced();

protected:
    virtual void updateContent();

    /// A hidden label on top of the overlay's children, in the theme's text style of that name. It is 10
    /// pixels wider and 4 higher than whatever text it shows.
    ItemPtr<QQuickItem> createText(const QString& text, const QString& textStyle, double alpha, bool shadow);
    /// By its top-left corner, unless an alignment is "center", "right" or "bottom".
    static void positionImage(QQuickItem& image, double x, double y, const QString& hAlign,
                              const QString& vAlign);

    void updatePolish() override { updateContent(); }
    void geometryChange(const QRectF& now, const QRectF& before) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

    bool mapChange = true; ///< Since the last request for a redraw.
    bool updateContentInvalidatesOnMapChange = false;

private:
    QPointer<IMap> _map;
};

} // namespace fq
