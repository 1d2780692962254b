/*
 * Derives an athlete's name parts, state text, favourite flag and running times from what the
 * feeds and the race clock supply. The favourite flag lives in a device store under the raw name,
 * not in the object, so athletes with the same raw name share it. Running times count from moments
 * kept in the fix history, with the start times as the fallback.
 */
#include "model/Athlete.h"

#include "model/Nationalities.h"
#include "platform/Clock.h"
#include "platform/DeviceStore.h"
#include "utilities/general/StringUtils.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace fq {
namespace {

const QStringList& stateStrings()
{
    // The order must match the State enum, because a state is used as the index into this list.
    static const QStringList strings{Athlete::StateString_START, Athlete::StateString_SWIM,
                                     Athlete::StateString_BIKE, Athlete::StateString_RUN,
                                     Athlete::StateString_FINISH};
    return strings;
}

DeviceStore& favorites()
{
    return DeviceStore::named(QStringLiteral("PelomaraFavorites"));
}

} // namespace

QString Athlete::stateToStateString(int state)
{
    return stateStrings().value(state, StateString_START);
}

int Athlete::stateStringToState(const QString& text)
{
    // An unknown text gives index -1, which is raised to State_START.
    return std::max<int>(static_cast<int>(stateStrings().indexOf(text)), State_START);
}

double Athlete::stepped(double time)
{
    return std::trunc(time / TimeStep) * TimeStep;
}

void Athlete::dispose()
{
    team.reset();
    for (QString* text :
         {&_name, &_firstName, &_lastName, &_fullName, &bib, &teamCode, &nationality, &_nationalityCode})
        text->clear();
}

void Athlete::setName(const QString& rawName)
{
    _name = rawName;
    _firstName.clear();
    _lastName.clear();
    // Words in capitals build the last name until the first word that is not; from then on every
    // word goes to the first name, capitals or not. "VAN DER BERG Jan" gives three words to the
    // last name and one to the first.
    for (const QStringView word : QStringView(_name).tokenize(u' ')) {
        QString& part = _firstName.isEmpty() && StringUtils::isUpperCase(word) ? _lastName : _firstName;
        if (!part.isEmpty())
            part += u' ';
        part += StringUtils::toMixed(word);
    }
    _fullName = _firstName + u' ' + _lastName;
}

void Athlete::setNationalityCode(const QString& code)
{
    _nationalityCode = code;
    if (nationality.isEmpty())
        nationality = Nationalities::nationalityForCode(code);
}

void Athlete::setGpsState(const std::shared_ptr<GpsState>& gps)
{
    // Null is dropped, so the state made at construction is never replaced by nothing and
    // lastFixTime can use it unchecked.
    if (gps)
        assign(this, _gpsState, gps, &Athlete::locationChanged);
}

void Athlete::setLocation(const PointPtr& location)
{
    setGpsState(std::dynamic_pointer_cast<GpsState>(location));
}

bool Athlete::favorite() const
{
    return isFavorite(_name);
}

bool Athlete::isFavorite(const QString& rawName)
{
    return favorites().value(rawName) == u"true";
}

bool Athlete::setFavorite(bool favorite)
{
    if (favorite == this->favorite())
        return true;
    const bool stored = favorites().setValue(_name, favorite ? "true" : "false");
    // Sent even when storing failed, because the flag still holds until the app closes.
    const AthleteEvent event(weak_from_this().lock(), FavoriteChanged);
    dispatchEvent(event);
    emit favoriteChanged();
    return stored;
}

QString Athlete::prettyState() const
{
    return StringUtils::toMixed(stateToStateString(state));
}

void Athlete::stepTimes()
{
    setTotalTime(stepped(totalTime()));
    for (double* time : {&swimTime, &bikeTime, &runTime})
        *time = stepped(*time);
}

void Athlete::runTimes(double uptime, double now)
{
    const double at = fixes.trackerTime(uptime, now);
    // A moment of 0 means that the start is unknown, and the time already shown stands. A start
    // later than the tracker's clock gives 0, not a negative time.
    const auto run = [&](const FixHistory::Running& time, double start, double shown) {
        const double since = time.since.value_or(start);
        return since == 0 ? shown : std::max(0.0, at - since);
    };
    if (state == State_SWIM)
        swimTime = run(fixes.swim, startTimeUTC, swimTime);
    else if (state == State_BIKE)
        bikeTime = run(fixes.bike, bikeStartTimeUTC, bikeTime);
    else if (state == State_RUN)
        runTime = run(fixes.run, runStartTimeUTC, runTime);
    else
        return;
    setTotalTime(stepped(run(fixes.total, startTimeUTC, totalTime())));
}

double Athlete::lastFixTime() const
{
    const double stamp = _gpsState->timeUTC();
    const Clock& clock = Clock::instance();
    return stamp == 0 ? 0 : fixes.wallTime(stamp, static_cast<double>(clock.uptime()), clock.now());
}

double Athlete::timeToDistance() const
{
    const double since = fixes.total.since.value_or(startTimeUTC);
    if (state == State_FINISH || since == 0 || distanceTimeUTC == 0)
        return totalTime();
    // With a start at 1,000,000, a distance stamp of 1,250,000 and a total of 300,000, the result
    // is 250,000. A stamp before the start gives 0.
    return std::clamp(distanceTimeUTC - since, 0.0, totalTime());
}

} // namespace fq
