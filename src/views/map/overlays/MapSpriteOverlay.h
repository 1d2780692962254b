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
    /// Gives whether the layer now holds the drawing for the map as it is. One that is built elsewhere
    /// comes later, through `drawingArrived`; until then the layer keeps what it had.
    virtual bool buildSprite(MapSprite& /*graphics*/) { return true; }
    /// Whether a pan by this many pixels, at the zoom that the drawing was asked for, only moves it.
    virtual bool keepsDrawing(QPointF shift) const;
    /// The layer now holds a drawing made with the anchor at that point of the screen and the map at that
    /// scale, which is placed over the map as it is now.
    void drawingArrived(QPointF anchorAt, double scale);
    /// Where the anchor is now.
    QPointF anchorOnScreen() const;
    /// All that can come into view before the drawing is built again.
    QRectF reach() const { return reach(maxScrollChange); }
    /// The overlay and that many pixels round it, with room for the thickness of the lines.
    QRectF reach(double margin) const;
    MapSprite& layer() { return _sprite; }

    GpsPoint anchor; ///< A fixed place, whose way across the screen measures a pan.
    MapSprite::Shadow shadow;

private:
    void placeDrawing();

    MapSprite _sprite{this};
    QPointF _drawnAnchor; ///< Where the anchor was when the drawing in the layer was made.
    double _drawnScale = 0;
    double _baseZoom = -1; ///< -1 forces a rebuild.
    double _baseScale = 0; ///< A pinch changes the scale before it changes the zoom.
    double _baseX = -1;
    double _baseY = -1;
};

} // namespace fq
