/*
 * Turns a list of objects into markers whose pictures and labels are child items of the overlay.
 * setObjects builds the markers and then listens, and later list changes add, remove or rebuild
 * them. Additions go through addMarker and removals through removeMarker, which keep the marker
 * list, the child items and the signal connections in step. The order of the child items is also
 * the order in which takeTap looks for a hit, from the front backwards.
 */
#include "views/map/overlays/MapMarkerOverlayBase.h"

#include <algorithm>

namespace fq {
namespace {

/// A smaller picture still takes the taps on a square of this size.
constexpr QSizeF TouchSize(48, 48);

} // namespace

MapMarkerOverlayBase::~MapMarkerOverlayBase()
{
    // A list may hold markers for longer than the overlay that their items belong to.
    for (const MapMarkerPtr& marker : _markers)
        marker->dropItems();
}

void MapMarkerOverlayBase::setObjects(const std::shared_ptr<AbstractList>& objects)
{
    if (objects == _objects)
        return;
    _objectsChanged = {};
    // Markers are cleared only when a list is replaced; those added while there was none stay.
    if (_objects)
        clearMarkers();
    _objects = objects;
    if (_objects) {
        addAllObjects();
        _objectsChanged = _objects->addEventListener(
            AbstractList::Changed, [this](const ListChange& change) { objectsChanged(change); });
    }
    polish();
}

MapMarkerPtr MapMarkerOverlayBase::markerForObject(const ILocationObject* object) const
{
    // An object in the list may itself be a marker, so both are compared. Without the null check,
    // a null object would match any marker that has no location object.
    const auto found = std::ranges::find_if(_markers, [&](const MapMarkerPtr& marker) {
        return object && (marker->locationObject.get() == object || marker.get() == object);
    });
    return found == _markers.end() ? nullptr : *found;
}

bool MapMarkerOverlayBase::takeTap(QPointF pixel)
{
    // The topmost picture under the finger or, failing that, the topmost that is near it.
    const QList<QQuickItem*> items = childItems();
    // The first size is invalid and leaves a picture as large as it is; the second widens it to at
    // least 48 each way. A 20 by 30 picture centred on (100, 100) then takes taps from 76 to 124
    // on both axes. Two passes let an exact hit on a lower picture win over a near miss of a
    // higher one.
    for (const QSizeF& leastSize : {QSizeF(), TouchSize}) {
        const auto hit = std::find_if(items.rbegin(), items.rend(), [&](const QQuickItem* item) {
            const QRectF rect = item->mapRectToItem(this, item->boundingRect());
            QRectF target({}, rect.size().expandedTo(leastSize));
            target.moveCenter(rect.center());
            // Labels are children too, but imageToMarker finds no marker for them, so they take no
            // taps.
            return item->isVisible() && !rect.isEmpty() && target.contains(pixel) && imageToMarker(item);
        });
        if (hit != items.rend()) {
            markerClickedHandler(**hit);
            return true;
        }
    }
    return false;
}

void MapMarkerOverlayBase::objectsChanged(const ListChange& change)
{
    if (change.kind == ListChange::Add) {
        for (const auto& object : change.items)
            addObject(object);
    } else if (change.kind == ListChange::Remove) {
        for (const auto& object : change.items)
            removeObject(object);
    } else {
        // Any other kind of change rebuilds all markers from the list as it now stands.
        clearMarkers();
        addAllObjects();
    }
    polish();
}

void MapMarkerOverlayBase::removeObject(const std::shared_ptr<QObject>& object)
{
    // An object without a location casts to null, for which no marker is found.
    if (const MapMarkerPtr marker = markerForObject(dynamic_cast<const ILocationObject*>(object.get())))
        removeMarker(marker);
}

MapMarkerPtr MapMarkerOverlayBase::addObject(const std::shared_ptr<QObject>& object)
{
    MapMarkerPtr marker = createMapMarker(object);
    if (marker)
        addMarker(marker);
    return marker;
}

MapMarkerPtr MapMarkerOverlayBase::createMapMarker(const std::shared_ptr<QObject>& object)
{
    // An object that is not a marker gives null, and addObject then adds nothing.
    auto marker = std::dynamic_pointer_cast<MapMarker>(object);
    if (marker)
        marker->imageSource = getStyle("marker").toString();
    return marker;
}

void MapMarkerOverlayBase::addStyles()
{
    MapOverlay::addStyles();
    addStyleNames({"imageScale", "imageCenterX", "imageCenterY", "imageShadow", "textDX", "textDY",
                   "textRotate", "textShadow", "imageOverride", "imageClass"});
}

void MapMarkerOverlayBase::addMarker(const MapMarkerPtr& marker, int childPosition, int listPosition)
{
    marker->shadow = imageShadow;
    // May leave the marker without a picture. It is still listed and followed, but nothing is
    // stacked for it.
    makeImage(*marker);
    if (marker->image) {
        marker->image->setTransformOrigin(TopLeft);
        stack(*marker->image, childPosition);
    }
    if (marker->image && marker->text) {
        marker->text->setVisible(false);
        marker->text->setTransformOrigin(TopLeft);
        stack(*marker->text, childPosition);
    }
    // With three markers, 1 inserts before the second, while -1, 3 and 7 all append. The sign is
    // tested first, and the comparison is safe between signed and unsigned.
    const bool atEnd = listPosition < 0 || std::cmp_greater(listPosition, _markers.size());
    _markers.insert(atEnd ? _markers.end() : _markers.begin() + listPosition, marker);
    connect(marker.get(), &MapMarker::locationChanged, this, &MapMarkerOverlayBase::markerLocationChanged);
    _showAndHideOwed = true;
    updateMarker(*marker);
}

// Taken by value, because clearMarkers passes the list's own first element, which the erasing
// below would otherwise pull away.
void MapMarkerOverlayBase::removeMarker(MapMarkerPtr marker)
{
    marker->dropItems();
    // The marker may live on in the list of objects, and its moves must no longer reach this
    // overlay.
    marker->disconnect(this);
    if (const auto found = std::ranges::find(_markers, marker); found != _markers.end())
        _markers.erase(found);
}

void MapMarkerOverlayBase::clearMarkers()
{
    while (!_markers.empty())
        removeMarker(_markers.front());
}

MapMarkerPtr MapMarkerOverlayBase::imageToMarker(const QQuickItem* image) const
{
    const auto found =
        std::ranges::find(_markers, image, [](const MapMarkerPtr& marker) { return marker->image.get(); });
    return found == _markers.end() ? nullptr : *found;
}

void MapMarkerOverlayBase::markerClickedHandler(const QQuickItem& image)
{
    // Holding the pointer keeps the marker alive while its click handlers run, even if they remove
    // it.
    const MapMarkerPtr marker = imageToMarker(&image);
    if (!marker)
        return;
    if (marker->text)
        stack(*marker->text);
    stack(*marker->image);
    marker->imageClicked();
    markerClicked(*marker);
}

void MapMarkerOverlayBase::addAllObjects()
{
    for (int i = 0; i < _objects->size(); ++i)
        addObject(_objects->objectAt(i));
}

void MapMarkerOverlayBase::makeImage(MapMarker& marker)
{
    // Without a component the marker shows a plain picture, and a non-empty override replaces its
    // source for good. With one, the override is not used.
    if (!imageClass) {
        if (!imageOverride.isEmpty())
            marker.imageSource = imageOverride;
        marker.loadImage();
        return;
    }
    QObject* made = imageClass->create();
    if (!made)
        return;
    // Ties the object's lifetime to the marker, even if it turns out not to be an item and the
    // cast below gives no image.
    made->setParent(&marker);
    made->setProperty("locationObject",
                      QVariant::fromValue(dynamic_cast<QObject*>(marker.locationObject.get())));
    made->setProperty("marker", QVariant::fromValue<QObject*>(&marker));
    marker.image.reset(qobject_cast<QQuickItem*>(made));
}

void MapMarkerOverlayBase::stack(QQuickItem& item, int position)
{
    item.setParentItem(this);
    const QList<QQuickItem*> items = childItems();
    // A new item given position 1 among a, b, c goes before b and so ends up at index 1. A
    // position outside the list finds nothing, and the item goes to the front. The list cannot be
    // empty, as the item has just become a child.
    if (const QQuickItem* above = items.value(position); above && above != &item)
        item.stackBefore(above);
    else if (!above && items.last() != &item)
        item.stackAfter(items.last());
}

} // namespace fq
