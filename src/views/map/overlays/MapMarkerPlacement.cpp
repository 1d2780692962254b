/*
 * Decides which pictures and labels show, and puts them on the screen. Changes set
 * _showAndHideOwed or request a polish, and both lead to updateContent, which limits the decision
 * by showHideDelay but goes through the markers' places on each pass. The decision comes first in
 * a pass, so it judges overlaps by the places that the pass before left.
 */
#include "platform/Clock.h"
#include "views/map/overlays/MapMarkerOverlayBase.h"

#include <algorithm>
#include <cmath>

namespace fq {

void MapMarkerOverlayBase::setHideOverlappingImages(bool hide)
{
    _hideOverlappingImages = hide;
    _showAndHideOwed = true;
    updateContent();
}

void MapMarkerOverlayBase::setHideTextForOverlappingImages(bool hide)
{
    _hideTextForOverlappingImages = hide;
    _showAndHideOwed = true;
    updateContent();
}

void MapMarkerOverlayBase::zoomChanged(double zoom)
{
    MapOverlay::zoomChanged(zoom);
    // Overlaps were judged by the places before the zoom, so they need a second look.
    if (_hideOverlappingImages || _hideTextForOverlappingImages) {
        _showAndHideOwed = true;
        polish();
    }
}

void MapMarkerOverlayBase::markerLocationChanged()
{
    if (isVisible())
        polish();
}

void MapMarkerOverlayBase::updateContent()
{
    // Takes over the base's flag and clears it, so a change during the wait stays owed until the
    // next decision.
    _showAndHideOwed |= std::exchange(mapChange, false);
    const double now = Clock::instance().now();
    // With a last decision at 1000, a delay of 500 and a time of 1200, the wait is 300. The timer
    // gets 301, because at exactly 1500 the wait would be 0, which does not pass the test below.
    const double wait = showHideLastTime + showHideDelay - now;
    // The device's clock may have been set back.
    if (wait < 0 || now < showHideLastTime) {
        showHideLastTime = now;
        _showAndHideOwed = false;
        _lateShowAndHide.stop();
        showAndHide();
    } else if (_showAndHideOwed && !_lateShowAndHide.isRunning()) {
        // Or a new label would stay hidden until the map next moves.
        _lateShowAndHide.startOnce(wait + 1, [this] { update(); });
    }
    for (const MapMarkerPtr& marker : _markers)
        updateMarker(*marker);
}

void MapMarkerOverlayBase::updateMarker(MapMarker& marker)
{
    const PointPtr location = marker.location();
    if (!map() || !marker.image || !location)
        return;
    if (hideImagesAtZero)
        marker.image->setVisible(location->distance > 0);

    const auto own = imageCenterOverrides.find(typeid(marker));
    const QPointF center =
        own == imageCenterOverrides.end() ? QPointF(imageCenterX, imageCenterY) : own->second;
    // A place at (200.3, 100), a center of (10, 20) and a scale of 0.5 give (195.3, 90), rounded
    // to (195, 90).
    const QPointF exact = map()->locationToScreenXY(*location) - center * imageScale;
    // On whole pixels, to be sharp. A hidden picture moves too, since its place decides when it shows again.
    const QPointF corner(std::round(exact.x()), std::round(exact.y()));
    marker.image->setPosition(corner);
    marker.image->setScale(imageScale);
    if (marker.text) {
        marker.text->setPosition(corner + center * imageScale + QPointF(textDX, textDY));
        marker.text->setRotation(textRotate);
    }
}

void MapMarkerOverlayBase::showAndHide()
{
    std::vector<QRectF> accepted;
    for (const MapMarkerPtr& marker : _markers) {
        if (!marker->image)
            continue;
        bool imageShows = marker->showIcon;
        bool textShows = marker->text && showText && MapMarker::showText;
        if (imageShows && (_hideOverlappingImages || (_hideTextForOverlappingImages && textShows))) {
            const QRectF rect(marker->image->position(), marker->image->size() * marker->image->scale());
            if (std::ranges::none_of(accepted, [&](const QRectF& other) { return other.intersects(rect); })) {
                // Only accepted pictures block later ones: if A overlaps B and B overlaps C, but A
                // and C are apart, C keeps its picture and label.
                accepted.push_back(rect);
            } else {
                imageShows = !_hideOverlappingImages;
                textShows = false;
            }
        }
        marker->image->setVisible(imageShows);
        if (marker->text)
            marker->text->setVisible(textShows);
    }
}

} // namespace fq
