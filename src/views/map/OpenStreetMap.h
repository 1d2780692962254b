#pragma once

#include "components/TileMap.h"
#include "views/map/base/MapBase.h"

namespace fq {

/// The app's map: a tile map beneath the overlays. Before it is complete it only stores what it is given.
class OpenStreetMap : public fq::MapBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString attribution READ attribution NOTIFY attributionChanged)
    /// The attribution, after a line that says so while tiles cannot be had.
    Q_PROPERTY(QString credit READ credit NOTIFY attributionChanged)

public:
    static constexpr EventType<> MapReady{"mapReady"};
    static constexpr EventType<> Resize{"resize"};

    /// Makes the tile map. A layout does this for a map that it declares. Only the first call counts.
    void complete();
    bool mapIsReady() const { return _map != nullptr; }
    TileMap* map() const { return _map.get(); }
    /// Has to be on screen whenever the tiles are.
    QString attribution() const { return _map ? _map->attribution() : QString(); }
    QString credit() const;
    static inline const QString NoTiles = QStringLiteral("Map tiles could not be loaded.");

    double MIN_ZOOM() const override { return 0; }
    double MAX_ZOOM() const override { return TileMap::MaxLevel; }
    /// Held within the limits. A fraction is stored, but the tiles show the whole level.
    void setZoom(double zoom) override;
    void setLocation(const GpsPoint& location) override;
    void setShowStreets(bool show) override;

    QPointF locationToScreenXY(const GpsPoint& location) const override;
    GpsPoint screenXYToLocation(double x, double y) const override;
    QPointF project(const GpsPoint& location) const override;
    QTransform projectionToScreen() const override;
    /// For the map's whole size less a fixed margin, whatever size is given.
    double getZoomThatFits(double minLatitude, double minLongitude, double maxLatitude, double maxLongitude,
                           double width, double height, double precision = 0) override;

signals:
    void attributionChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& now, const QRectF& before) override;

private:
    void applyMapType(bool streets);
    void mapMoved();
    void mapZoomed();

    std::unique_ptr<TileMap> _map;
    bool _settingLocation = false;
    bool _settingZoom = false;
};

} // namespace fq
