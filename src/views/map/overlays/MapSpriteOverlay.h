#pragma once

#include "views/map/overlays/MapOverlay.h"
#include "views/map/overlays/MapSprite.h"

namespace fq {

/// An overlay that draws lines. It answers a small pan by moving its drawing, and anything else by building
/// the drawing again.
class MapSpriteOverlay : public fq::MapOverlay {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool dropShadow MEMBER dropShadow NOTIFY lookChanged)

public:
    MapSpriteOverlay();

    void zoomChanged(double zoom) override;
    const MapSprite& sprite() const { return _sprite; }

    bool dropShadow = false;
    double maxScrollChange = 5000; ///< The longest pan, in pixels, for which the drawing is only moved.

signals:
    void lookChanged();

protected:
    void addStyles() override;
    void styleChanged() override;
    void updateContent() override;
    void geometryChange(const QRectF& now, const QRectF& before) override;

    void forceUpdate();
    virtual void buildSprite(MapSprite& /*graphics*/) {}
    /// All that can come into view before the drawing is built again.
    QRectF reach() const;

    GpsPoint anchor; ///< A fixed place, whose way across the screen measures a pan.
    MapSprite::Shadow shadow;

private:
    MapSprite _sprite{this};
    double _baseZoom = -1; ///< -1 forces a rebuild.
    double _baseScale = 0; ///< A pinch changes the scale before it changes the zoom.
    double _baseX = -1;
    double _baseY = -1;
};

} // namespace fq
