/*
 * Brings the whole profile up to date in one polish pass. A single geometry, worked out from the
 * course and the item's size, feeds the annotations, the backdrop and the mile markers in turn.
 * The annotations go first because layoutSubviews() also copies the geometry into members, such as
 * profileRect, that the later steps read. Items and scale texts are kept between passes and
 * reused.
 */
#include "views/profile/StageProfileView.h"

#include "components/Layouts.h"
#include "utilities/general/StringUtils.h"
#include "views/Formatters.h"

#include <QFont>

namespace fq::profile {
namespace {

constexpr QPointF ElevationOffset(14, -2);
constexpr double ElevationAlphaFactor = 3;
constexpr double MileMarkerGap = 3;

// Callers pair places with items by index, so layoutAnnots() must keep both the order and the
// number of the places.
AnnotationPlaces placesFor(const ProfileGeometry& geometry, const std::vector<AnnotationItems*>& items)
{
    AnnotationPlaces places;
    std::ranges::transform(items, std::back_inserter(places), &AnnotationItems::request);
    layoutAnnots(geometry, places);
    return places;
}

} // namespace

void StageProfileView::updatePolish()
{
    if (!_route || !isVisible() || height() <= 0)
        return;
    const ProfileGeometry geometry(_stagey->course, size(), profilePercentHeight);
    layoutSubviews(geometry);
    drawBackdrop(geometry);
    updateMileMarkers(geometry);
}

/// The items of the first `limit` annotations. Any others' are hidden.
template <class Annotation>
std::vector<AnnotationItems*> StageProfileView::itemsFor(const ObservableList<Annotation>& list, int limit)
{
    // These pointers lead into _items, which therefore has to keep its elements in place while
    // more are added. try_emplace() builds items only for an annotation that has none yet.
    std::vector<AnnotationItems*> items;
    for (const auto& annotation : list) {
        if (std::ssize(items) < limit)
            items.push_back(&_items.try_emplace(annotation.get(), *annotation, *this).first->second);
        else if (const auto found = _items.find(annotation.get()); found != _items.end())
            found->second.hide();
        else
            break;
    }
    return items;
}

void StageProfileView::layoutSubviews(const ProfileGeometry& geometry)
{
    profileRect = geometry.profileRect;
    baseElevation = geometry.baseElevation;
    maxElevation = geometry.maxElevation;
    elevationRange = geometry.elevationRange;
    drawLabels = geometry.drawLabels;
    shortLabels = geometry.shortLabels;
    drawRiders = _stagey->isLive();
    drawMarkers = true;

    // Markers and riders are laid out apart, each with the full limit, so neither group takes
    // places from the other. fadeCovered() can then alter only the markers' places, as the riders'
    // are const.
    const int limit = annotationLimit(geometry);
    const auto markerItems = itemsFor(markers, limit);
    const auto riderItems = itemsFor(riders, drawRiders ? limit : 0);
    AnnotationPlaces markerPlaces = placesFor(geometry, markerItems);
    const AnnotationPlaces riderPlaces = placesFor(geometry, riderItems);
    fadeCovered(markerPlaces, riderPlaces);

    const AnnotationItems::Look look{drawLabels, shortLabels, textColor(), lineColor()};
    for (std::size_t i = 0; i < markerItems.size(); ++i)
        markerItems[i]->show(markerPlaces[i], look);
    for (std::size_t i = 0; i < riderItems.size(); ++i)
        riderItems[i]->show(riderPlaces[i], look);
}

void StageProfileView::drawBackdrop(const ProfileGeometry& geometry)
{
    // Read before the legs are coloured, because colorFor() falls back on it.
    PROFILE_COLOR = getStyleWithDefault("profileColor", PROFILE_COLOR).value<QColor>();
    ProfileBackdrop::Drawing drawing;
    for (const LegShape& leg : geometry.silhouette())
        drawing.legs.emplace_back(leg.outline, colorFor(leg.type));

    // With elevation switched off the grid is empty, and resizeTexts() then removes the labels
    // left from before.
    const auto grid = drawElevation ? geometry.grid() : std::vector<GridLine>();
    resizeTexts(_elevations, grid.size());
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const auto& [elevation, y, strength] = grid[i];
        // A strength of 1 gives a line an alpha of 0.1 and its label an opacity of 0.3, or 0.15
        // and 0.45 in black mode.
        const double alpha = strength * (blackMode ? 0.15 : 0.1);
        QColor color = lineColor();
        color.setAlphaF(static_cast<float>(alpha));
        drawing.lines.emplace_back(QRectF(profileRect.left(), y, profileRect.width(), 1), color);

        QQuickItem& label = *_elevations.items[i];
        label.setProperty("text", Formatters::formatElevation(elevation, StringUtils::metric, true));
        label.setPosition(QPointF(0, y) + ElevationOffset);
        label.setOpacity(alpha * ElevationAlphaFactor);
        const QPointF middle = label.position() + label.boundingRect().center();
        // The ground is taken at the label's middle, so its text and position have to be set by
        // now. As y grows downwards, a middle with a larger y than the ground lies on the
        // silhouette.
        const double ground = geometry.distanceToY(geometry.xToDistance(middle.x()));
        label.setProperty("onSilhouette", blackMode && geometry.hasLength() && middle.y() > ground);
    }
    _backdrop.setSize(size());
    _backdrop.setDrawing(std::move(drawing));
}

void StageProfileView::updateMileMarkers(const ProfileGeometry& geometry)
{
    const std::vector<DistanceLabel> labels = geometry.mileMarkers();
    resizeTexts(_mileMarkers, labels.size());
    // From the right, so that a label that would run into the course's length is the one to give way.
    double taken = std::numeric_limits<double>::infinity();
    for (std::size_t i = labels.size(); i-- > 0;) {
        QQuickItem& label = *_mileMarkers.items[i];
        label.setProperty("text", labels[i].text);
        // Set after the text, since the width that centres the label may change with it.
        label.setPosition({labels[i].x - label.width() / 2, profileRect.bottom() - 1});
        // If the label to the right starts at 200, one that ends at 195 stays, as 198 is within
        // 200, and one that ends at 199 is hidden. A hidden label leaves `taken` alone, so the
        // next is measured against the last one shown.
        label.setVisible(label.x() + label.width() + MileMarkerGap <= taken);
        if (label.isVisible())
            taken = label.x();
    }
}

void StageProfileView::resizeTexts(Texts& texts, std::size_t count)
{
    QVariantMap look = getStyle("profileDistanceText").toMap();
    // The colour becomes part of the look before the comparison, so a switch of black mode
    // restyles the old labels too when the style names no colour.
    look.insert("color", look.value("color", textColor()));
    // Only new labels, or a new look, need a font: a redraw for a fix that moves athletes needs none.
    const std::size_t styled = look == texts.look ? std::min(count, texts.items.size()) : 0;
    // The old size had to be read before this. Going from 4 labels to 6 with the same look styles
    // only the last two, while a new look styles all six.
    texts.items.resize(count);
    for (std::size_t i = styled; i < count; ++i) {
        auto& text = texts.items[i];
        if (!text)
            text = Layouts::instance().make("views/profile/ProfileScaleText.qml", *this, *this);
        auto font = text->property("font").value<QFont>();
        // Without a size or weight in the style, the label keeps the one it has.
        font.setPixelSize(look.value("fontSize", font.pixelSize()).toInt());
        font.setWeight(static_cast<QFont::Weight>(look.value("fontWeight", int{font.weight()}).toInt()));
        text->setProperty("font", font);
        text->setProperty("color", look.value("color"));
    }
    texts.look = std::move(look);
}

QColor StageProfileView::colorFor(const QString& legType) const
{
    if (legType == CourseSegment::Type_Swim)
        return swimColor;
    if (legType == CourseSegment::Type_Bike)
        return bikeColor;
    // Legs of any other type take the profile's general colour.
    return legType == CourseSegment::Type_Run ? runColor : PROFILE_COLOR;
}

QColor StageProfileView::textColor() const
{
    return blackMode ? Qt::white : Qt::black;
}

QColor StageProfileView::lineColor() const
{
    // Leader lines use this as it is, while the grid puts its own alpha on it.
    return blackMode ? QColor(0xCCCCCC) : QColor(0x444444);
}

} // namespace fq::profile
