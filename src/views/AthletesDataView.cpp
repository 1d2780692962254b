/*
 * Shows one page per athlete of the current race and works out when an athlete will reach a chosen
 * place. A page's bubbling ETA_REQUESTED event opens a menu; the choice leads straight to an
 * estimate for the transition or the finish, or by way of a location fix to one for the user's own
 * spot. The athlete, the menu indexes and the waiting flag are kept in members between these
 * steps, and setStagey clears the athlete and the flag so that no question outlives its race.
 */
#include "views/AthletesDataView.h"

#include "platform/Numbers.h"
#include "utilities/general/Conversions.h"
#include "utilities/general/StringUtils.h"
#include "views/AlertView.h"
#include "views/AthleteDataRenderer.h"

namespace fq {
namespace {

/// How close to the course the user has to stand, in miles.
constexpr double SnapTolerance = Conversions::feetToMiles(200);

} // namespace

AthletesDataView::AthletesDataView()
{
    setItemRenderer(classOf<AthleteDataRenderer>());
    setListLayout(horizontalLayout);
    scrollSnappingMode = "leadingEdge";
    comingSoonMessage = "Select an athlete in Athletes!";
}

void AthletesDataView::setStagey(const StagePtr& stage)
{
    if (stage == stagey())
        return;
    // A question about one race's athlete must not be answered from another race's course.
    _menuView.close();
    for (AlertView* alert : findChildren<AlertView*>(Qt::FindDirectChildrenOnly))
        alert->hide();
    // With the watch, the flag and the athlete dropped before the stage changes,
    // geolocationUpdateHandler can use stagey() without a check: while the flag is set, the race
    // is still the one that was asked about.
    _geo = nullptr;
    _waitingForLocation = false;
    _waitingForAthlete = nullptr;
    StageListView::setStagey(stage);
    setDataProvider(stage ? stage->athletes : nullptr);
}

void AthletesDataView::creationCompleteHandler()
{
    TodaysStageTab::creationCompleteHandler();
    subscriptions() << addEventListener(AthleteDataRenderer::ETA_REQUESTED,
                                        [this](const AthleteEvent& event) { etaRequested(event); });
}

void AthletesDataView::etaRequested(const AthleteEvent& event)
{
    _waitingForAthlete = event.athlete;
    // The distance must be above zero because the pace factor divides by the model's time for the
    // stretch already covered. Written as a negated comparison, the test turns away a NaN distance
    // too.
    if (!stagey() || !event.athlete || !(event.athlete->location()->distance > 0)) {
        AlertView::showMessage("Sorry, your athlete's GPS hasn't reported in yet!", *this);
        return;
    }
    const bool transitionAhead =
        stagey()->type == Stagey::Type_Triathlon && event.athlete->state == Athlete::State_BIKE;
    MenuView& menu = _menuView.make();
    menu.addTitle("Calculate ETA");
    _myLocationIndex = Geolocation::instance().isSupported() ? menu.addItem("To My Location") : -1;
    _transitionIndex = transitionAhead ? menu.addItem("To Transition") : -1;
    _finishIndex = menu.addItem("To Finish Line");
    _cancelIndex = menu.addItem("Cancel");
    _menuView.show([this] { menuItemSelected(); });
}

void AthletesDataView::showAlertForAthleteToPoint(const Athlete& athlete, const CoursePoint& point,
                                                  const QString& placeWords, const QString& verb)
{
    const Course& course = stagey()->course;
    const double covered = athlete.location()->distance;
    // The model knows the hills, and the time that the athlete took to get this far tells how they compare
    // with the model.
    const double paceFactor = athlete.timeToDistance() / course.estimatedTimeForSegmentFromTo(0, covered);
    // Say the model allows 25 minutes for the stretch covered and the athlete took 30: the factor
    // is 1.2, and a remaining stretch modelled at 20 minutes is announced as 24.
    const double estimate = course.estimatedTimeForSegmentFromTo(covered, point.distance) * paceFactor;

    const QString name = athlete.firstName().isEmpty() ? athlete.fullName().trimmed() : athlete.firstName();
    const QString distance = StringUtils::formatDistance(std::max(0.0, point.distance - covered), true, true);
    AlertView::showMessage(QStringLiteral("%1 is %2 %3 and should %4 %5.")
                               .arg(name, distance, placeWords, verb, createTimeString(estimate)),
                           *this);
}

QString AthletesDataView::createTimeString(double ms)
{
    // Checked before the conversion to whole minutes, since the division in the pace factor can
    // yield an infinite or NaN estimate.
    if (!StringUtils::isPossibleDuration(ms))
        return StringUtils::Impossible.toString();
    const qint64 minutes = Numbers::toInt64(Conversions::millisecondsToMinutes(ms));
    if (minutes <= 1)
        return "any minute";
    // 90 minutes gives "in about an hour and 30 minutes", 125 gives "in about 2 hours and 5
    // minutes", and exactly 120 leaves the minutes out. From 2 minutes up at least one part is
    // filled, so the joined text is never bare.
    QStringList parts;
    if (minutes >= 60)
        parts << (minutes < 120 ? "an hour" : QString::number(minutes / 60) + " hours");
    if (minutes % 60 > 0)
        parts << QString::number(minutes % 60) + " minutes";
    return "in about " + parts.join(" and ");
}

void AthletesDataView::menuItemSelected()
{
    const int choice = _menuView.buttonIndex();
    _menuView.close();
    const Course& course = stagey()->course;
    if (choice == _myLocationIndex) {
        _waitingForLocation = true;
        findLocation();
    } else if (choice == _transitionIndex) {
        if (const SegmentPtr bike = course.getSegmentByType(CourseSegment::Type_Bike))
            showAlertForAthleteToPoint(*_waitingForAthlete, *bike->finish, "from the transition area",
                                       "arrive");
    } else if (choice == _finishIndex) {
        // Without its legs, the model could not tell a triathlon's swim from its run.
        if (course.finish && (stagey()->type != Stagey::Type_Triathlon || !course.segments.empty()))
            showAlertForAthleteToPoint(*_waitingForAthlete, *course.finish->location(), "from the line",
                                       "finish");
    }
}

void AthletesDataView::findLocation()
{
    _geo = Geolocation::instance().watch(
        0, [this](const Geolocation::Fix& fix) { geolocationUpdateHandler(fix); },
        [this] {
            _geo = nullptr;
            ScreenMenu::showGpsDisabled(*this);
        });
}

void AthletesDataView::geolocationUpdateHandler(const Geolocation::Fix& fix)
{
    // One fix answers one question: the watch ends here and the flag is taken back, so a later fix
    // would find it false and do nothing.
    _geo = nullptr;
    if (!std::exchange(_waitingForLocation, false))
        return;
    if (!_waitingForAthlete || _waitingForAthlete->location()->distance == 0)
        return;
    Course& course = stagey()->course;
    const CoursePoint here(fix.longitude, fix.latitude);
    // The first search starts from the distance the athlete has covered, so where a course passes
    // the same spot twice it looks for the pass still ahead. The second, from 0, tells a place
    // already passed from one off the course.
    if (const auto point =
            course.routePointNear(here, _waitingForAthlete->location()->distance, SnapTolerance))
        showAlertForAthleteToPoint(*_waitingForAthlete, *point, "away", "pass by");
    else if (course.routePointNear(here, 0, SnapTolerance))
        AlertView::showMessage("It looks like your athlete is not passing by here again today.", *this);
    else
        AlertView::showMessage("It looks like you are not close enough to the course to get an ETA.", *this);
}

} // namespace fq
