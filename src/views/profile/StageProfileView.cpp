/*
 * Keeps the annotations of the profile in step with the stage shown. Setting a stage acquires the
 * course's route and subscribes to its events: a loaded route rebuilds the markers and then the
 * riders, while a GPS or removal event adjusts the riders alone. Both end in `invalidate`, which
 * only asks for a polish, so several changes before the next frame share one layout.
 */
#include "views/profile/StageProfileView.h"

#include <QSet>

namespace fq::profile {

StageProfileView::StageProfileView(QQuickItem* parent) : BaseComponent(parent)
{
    _backdrop.setZ(-2);
    setStyleName("profile");
    connect(this, &StageProfileView::lookChanged, this, &StageProfileView::invalidate);
}

StageProfileView::~StageProfileView()
{
    // Runs only the teardown half of `setStagey`, which gives back the route acquired for the last
    // stage.
    setStagey(nullptr);
}

void StageProfileView::setStagey(StagePtr stage)
{
    if (_stagey) {
        // Goes first: should the release below raise `RouteUnloaded`, `routeUnloaded` would ask
        // for the route again.
        _subscriptions.clear();
        _route = nullptr;
        _stagey->course.releaseRoute();
        removeAllAnnotations();
        // The next stage's route may be long in coming, and this one must not pass for it.
        _backdrop.setDrawing({});
        _elevations = {};
        _mileMarkers = {};
    }
    _stagey = std::move(stage);
    if (!_stagey)
        return;

    Course& course = _stagey->course;
    // True means that the route is there already, so no event has to be waited for.
    if (course.acquireRoute())
        routeLoaded();
    // A removal counts too: after the last athlete's, no fix would ever come to take the icon away.
    _subscriptions << _stagey->addEventListener(Stagey::AthleteGpsLoaded, [this] { riderGpsLoaded(); });
    _subscriptions << _stagey->addEventListener(Stagey::AthleteRemoved, [this] { riderGpsLoaded(); });
    _subscriptions << course.addEventListener(Course::RouteLoaded, [this] { routeLoaded(); });
    _subscriptions << course.addEventListener(Course::RouteUnloaded, [this] { routeUnloaded(); });
}

void StageProfileView::geometryChange(const QRectF& now, const QRectF& before)
{
    BaseComponent::geometryChange(now, before);
    if (now.size() != before.size())
        invalidate();
}

void StageProfileView::itemChange(ItemChange change, const ItemChangeData& value)
{
    BaseComponent::itemChange(change, value);
    // Changes made while hidden asked for no layout, so it is caught up on here.
    if (change == ItemVisibleHasChanged)
        invalidate();
}

void StageProfileView::routeLoaded()
{
    _route = _stagey->course.route();
    removeAllAnnotations();
    for (const MarkerPtr& marker : *_stagey->course.markers) {
        const auto annotation = std::make_shared<CourseMarkerAnnotation>(marker);
        markers.append(annotation);
        annotations.append(annotation);
    }
    invalidate();
    // The riders were removed along with the old markers, and come back from the positions already
    // known.
    riderGpsLoaded();
}

void StageProfileView::routeUnloaded()
{
    _route = nullptr;
    removeAllAnnotations();
    _stagey->course.route(); // Asks for it again.
}

void StageProfileView::riderGpsLoaded()
{
    if (!_stagey->isLive())
        return;

    QSet<const Athlete*> annotated;
    for (const auto& rider : riders)
        annotated.insert(rider->athlete.get());
    QSet<const Athlete*> tracked;
    for (const AthletePtr& athlete : *_stagey->athletes) {
        tracked.insert(athlete.get());
        if (athlete->location()->distance > 0 && !annotated.contains(athlete.get())) {
            const auto annotation = std::make_shared<AthleteAnnotation>(athlete);
            riders.append(annotation);
            annotations.append(annotation);
        }
    }
    // Loops over a copy, as the body removes from `riders`.
    for (const auto& rider : std::vector(riders.items())) {
        if (!tracked.contains(rider->athlete.get()) || rider->location()->distance == 0) {
            // `_items` is keyed by address. An entry that outlived its annotation could be taken
            // for that of a later one made at the same address.
            _items.erase(rider.get());
            riders.remove(rider);
            annotations.remove(rider);
        }
    }
    invalidate();
}

void StageProfileView::removeAllAnnotations()
{
    _items.clear();
    markers.clear();
    riders.clear();
    annotations.clear();
}

void StageProfileView::invalidate()
{
    // Asking for a layout also asks for a frame, which a hidden profile has no use for.
    if (isVisible())
        polish();
}

} // namespace fq::profile
