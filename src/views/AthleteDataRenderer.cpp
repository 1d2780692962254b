/*
 * Fills one athlete's page of figures and keeps it current while it shows. The list hands in the
 * athlete through setData, setAthlete subscribes to its events, and from then on an Updated event
 * redraws the whole page while a TimeUpdated tick redraws just the times. Drawing needs both an
 * athlete and the layout's boxes, which may arrive in either order, so setAthlete and
 * createChildren both call updateData, which returns early until the two are there.
 */
#include "views/AthleteDataRenderer.h"

#include "utilities/general/DateUtils.h"
#include "views/DataBox.h"
#include "views/Formatters.h"

#include <QLocale>

#include <array>

namespace fq {
namespace {

constexpr double Dimmed = 0.5;

/// One leg's boxes on the page, and the athlete's figures that fill them.
struct Leg {
    int state;
    const char* timeBox;
    const char* speedBox;
    double Athlete::*time;
    double Athlete::*speed;
};

// box() dereferences the pointer it finds under a name, so each name here has to exist as a
// DataBox in the layout.
constexpr std::array Legs{
    Leg{Athlete::State_SWIM, "swimTime", "swimSpeed", &Athlete::swimTime, &Athlete::swimSpeed},
    Leg{Athlete::State_BIKE, "bikeTime", "bikeSpeed", &Athlete::bikeTime, &Athlete::bikeSpeed},
    Leg{Athlete::State_RUN, "runTime", "runSpeed", &Athlete::runTime, &Athlete::runSpeed},
};

QString timeText(double ms)
{
    return Formatters::formatTimeEx(ms, ":", ":", "");
}

/// Runners go by pace.
QString speedText(double mph, int state)
{
    return state == Athlete::State_RUN ? Formatters::formatRunSpeed(mph, false)
                                       : Formatters::formatSpeed(mph, false);
}

/// By this device's clock as it reads now, which the user sees: a tracker's own may be set hours off.
QString fixTimeText(const Athlete& athlete)
{
    // Zero means that there is no fix yet. The C locale keeps AM and PM in English whatever the
    // device's language, as in "3:05 PM".
    const double made = athlete.lastFixTime();
    return made == 0 ? "-" : QLocale::c().toString(DateUtils::fromMillis(made).toLocalTime(), u"h:mm AP");
}

} // namespace

void AthleteDataRenderer::setData(const RowPtr& data)
{
    // The list hands the data over again when the page comes into view.
    setAthlete(isVisible() ? std::dynamic_pointer_cast<Athlete>(data) : nullptr);
}

QString AthleteDataRenderer::accessibleName() const
{
    return _athlete ? _athlete->fullName().trimmed() : QString();
}

void AthleteDataRenderer::setAthlete(const AthletePtr& athlete)
{
    if (athlete == _athlete)
        return;
    // Dropping the old subscriptions first keeps the previous athlete's events from redrawing this
    // page. It also means that the listeners below run with an athlete set, which waiting()
    // dereferences.
    _updates.clear();
    _athlete = athlete;
    if (athlete) {
        _updates << athlete->addEventListener(Athlete::Updated, [this] { updateData(); });
        _updates << athlete->addEventListener(Athlete::TimeUpdated, [this] {
            updateTimeData();
            if (waiting()) {
                ++_waitSteps;
                emit waitStepsChanged();
            }
        });
        updateData();
    }
    emit athleteChanged();
}

void AthleteDataRenderer::updateData()
{
    if (!_athlete || _boxes.isEmpty())
        return;
    const Athlete& athlete = *_athlete;
    const GpsState& gps = *athlete.gpsState();
    part("athleteName")->setProperty("text", accessibleName());
    updateTimeData();
    const bool underWay = athlete.state != Athlete::State_START && athlete.state != Athlete::State_FINISH;
    box("currentDistance")
        .setValue(underWay ? Formatters::formatDistance(athlete.currentDistance, false) : "-");
    box("currentSpeed").setValue(underWay ? speedText(gps.speed(), athlete.state) : "-");
    for (const Leg& leg : Legs)
        box(leg.speedBox).setValue(athlete.*leg.speed == 0 ? "-" : speedText(athlete.*leg.speed, leg.state));
    setAlphaForState(athlete.state);

    // The button appears once there is elapsed time but can be pressed on the bike and the run
    // alone, so a swimmer's page shows it disabled.
    QQuickItem* etaButton = part("etaButton");
    etaButton->setEnabled(athlete.state == Athlete::State_BIKE || athlete.state == Athlete::State_RUN);
    etaButton->setVisible(athlete.totalTime() > 0);
    part("activityView")->setVisible(waiting());
}

void AthleteDataRenderer::updateTimeData()
{
    if (!_athlete || _boxes.isEmpty())
        return;
    // Read again at every tick, so that it follows the phone's clock when that is set.
    part("updateTime")->setProperty("text", QString("Updated: " + fixTimeText(*_athlete)));
    box("totalTime").setValue(timeText(_athlete->totalTime()));
    for (const Leg& leg : Legs) {
        const double time = *_athlete.*leg.time;
        box(leg.timeBox).setValue(time == 0 ? "-" : timeText(time));
    }
}

void AthleteDataRenderer::setAlphaForState(int state)
{
    if (_boxes.isEmpty())
        return;
    // On the bike, for instance, the two bike boxes stay at 1, the swim and run boxes drop to 0.5,
    // and the current figures stay at 1. After the finish it turns round: all six leg boxes are at
    // 1 and the two current ones at 0.5. Before the start no leg matches, so all six are dim.
    const bool finished = state == Athlete::State_FINISH;
    for (const Leg& leg : Legs) {
        for (const char* name : {leg.timeBox, leg.speedBox})
            box(name).setTextAlpha(finished || state == leg.state ? 1 : Dimmed);
    }
    for (const char* name : {"currentDistance", "currentSpeed"})
        box(name).setTextAlpha(finished ? Dimmed : 1);
}

void AthleteDataRenderer::etaClickHandler()
{
    dispatchEvent(AthleteEvent(_athlete, ETA_REQUESTED, true));
}

void AthleteDataRenderer::createChildren()
{
    for (DataBox* found : loadLayout("views/AthleteDataLayout.qml").findChildren<DataBox*>())
        _boxes.insert(found->objectName(), found);
    updateData();
}

void AthleteDataRenderer::itemChange(ItemChange change, const ItemChangeData& value)
{
    ItemRenderer::itemChange(change, value);
    // A page that is hidden or taken out of its parent lets go of its athlete, which ends the
    // subscriptions; setData accepts one again once the page is visible.
    if ((change == ItemVisibleHasChanged && !value.boolValue)
        || (change == ItemParentHasChanged && !value.item))
        setData(nullptr);
}

} // namespace fq
