#pragma once

#include "components/MapGestures.h"
#include "components/TileLayer.h"
#include "model/course/GpsPoint.h"
#include "platform/Settings.h"

namespace fq {

/// A map of Web Mercator tiles that can be dragged and zoomed. Every setter takes effect at once.
///
/// It rests at whole levels. Only during a zoom gesture is it between two, and its conversions follow that.
class TileMap : public QQuickItem {
    Q_OBJECT

public:
    static constexpr int MaxLevel = 19;
    static inline const QString Streets = QStringLiteral("map");
    static inline const QString Hybrid = QStringLiteral("hyb");

    TileMap();

    /// Already URL-encoded. A provider whose template needs a key shows no tiles without one.
    void setKey(const QString& key);
    const QString& mapType() const { return _view.mapType; }
    void setMapType(const QString& type);
    /// What the provider of the present map type wants shown.
    const QString& attribution() const { return source().attribution; }
    void setDraggable(bool draggable);

    int level() const { return qRound(_view.level); }
    /// A level out of range changes nothing.
    void setLevel(int level);
    GpsPoint center() const;
    void setCenter(const GpsPoint& position);

    /// From the projection's unit square to the item's pixels.
    QTransform worldToItem() const;
    QPointF positionToPixel(const GpsPoint& position) const;
    GpsPoint pixelToPosition(QPointF pixel) const;

    void saveState() { _saved = _view; }
    void restoreState();
    /// Centres the box between two corners, at the deepest level at which it keeps the margin clear.
    void bestFit(const GpsPoint& corner, const GpsPoint& opposite);

    // For the gestures.
    double exactLevel() const { return _view.level; }
    /// Goes to a level, and takes the place that was under one pixel to another.
    void shift(QPointF from, QPointF to, double level);

    double bestFitMargin = 0;
    /// From a tile that could not be had until the next one that comes.
    bool tilesFailing() const { return _tiles.loader().failing(); }

signals:
    void tilesFailingChanged();
    void moved();
    void moveEnded();
    void levelChanged();
    void resized();
    /// The user's finger has moved the view.
    void dragged();
    void tapped(QPointF pixel);

protected:
    void geometryChange(const QRectF& now, const QRectF& before) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override { _gestures.cancel(); }
    void touchEvent(QTouchEvent* event) override;
    void touchUngrabEvent() override { _gestures.cancel(); }
    void wheelEvent(QWheelEvent* event) override;

private:
    struct View {
        QPointF center; ///< On the unit square.
        double level = 0;
        QString mapType = Streets;
    };

    const TileSource& source() const;
    void jumpTo(const View& view);
    void moveTo(QPointF center, double level);
    void showTiles();

    QString _key;
    View _view;
    View _saved;
    TileLayer _tiles{this};
    MapGestures _gestures{*this};
};

} // namespace fq
