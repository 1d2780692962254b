/*
 * Follows today's athletes through their trackers. One request polls the athletes document, which
 * brings newcomers into the race, while a repeating timer asks for each athlete's own tracker
 * document. The timer and newly added athletes put devices into one queue, from which fetchDevices
 * keeps a limited number of requests under way. Fixes that DeviceFix admits are applied to the
 * athletes, and then the stage and the listeners are told. The race must be set before start(),
 * which otherwise neither asks for athletes nor listens for new ones.
 */
#include "model/feeds/TriGpsLoader.h"

#include "model/ConfigValues.h"
#include "model/Tour.h"
#include "model/feeds/DeviceFix.h"
#include "platform/Numbers.h"
#include "utilities/general/Conversions.h"
#include "utilities/general/ListUtils.h"
#include "utilities/xml/XmlUtil.h"

#include <QSet>

#include <cmath>

namespace fq {
namespace {

/// Milliseconds. A configured delay of 0 would otherwise pile requests up faster than they are answered.
constexpr double MinTickInterval = ConfigValues::Floor::Device * 1000;

/// Empty unless it is all decimal digits: the race finds athletes by its number, and it goes into a URL.
QStringView deviceId(const XmlElement& rider)
{
    // A missing element, an id that is too long and one with any other character, such as "12a4",
    // all give an empty view, which callers take as "skip this rider". Only the digits 0 to 9
    // count, not those of other scripts.
    const auto element = rider.child(u"imei");
    const QStringView id = element ? element->text().trimmed() : QStringView();
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    return id.size() <= Athlete::MaxBibLength && std::ranges::all_of(id, isDigit) ? id : QStringView();
}

/// None for a rider without a name.
AthletePtr makeAthlete(const XmlElement& rider, QStringView id, Course& course)
{
    const auto name = rider.child(u"name");
    if (!name)
        return nullptr;
    auto athlete = std::make_shared<Athlete>();
    athlete->setName(XmlUtil::toBoundedString(name->text()));
    // The id is also the bib, because tracker documents are matched to athletes through
    // getAthleteByBib.
    athlete->imei = athlete->bib = id.toString();
    athlete->category = XmlUtil::getChildString(rider, u"category");
    // Without a route there is no start to place the athlete at yet.
    if (course.route())
        DeviceFix::placeAtStart(*athlete, course);
    return athlete;
}

} // namespace

TriGpsLoader::TriGpsLoader()
{
    const ConfigValues defaults;
    athletesTemplate = ConfigValues::serverDataRoot() + defaults.athletesTemplate;
    imeiTemplate = ConfigValues::serverDataRoot() + defaults.imeiTemplate;
}

void TriGpsLoader::start()
{
    loadAthletes();
    imeiTimer.startRepeating(tickInterval(), [this] { imeiTimerFired(); });
    if (const StagePtr stage = todaysStage()) {
        // A newcomer's tracker is asked for at once instead of at the next tick. The subscription
        // lasts until reset() or the next start() replaces it.
        _athleteAdded = stage->addEventListener(Stagey::AthleteAdded, [this](const StageyEvent& event) {
            if (event.athlete)
                loadGpsForImei(event.athlete->imei);
        });
    }
}

// Does not itself empty the queue or drop the subscription and the device versions; reset() does
// that.
void TriGpsLoader::stop()
{
    pause();
    imeiTimer.stop();
}

void TriGpsLoader::reset()
{
    LoaderBase::reset();
    imeiTimer.stop();
    _athleteAdded = {};
    _made = 0;
    _dueDevices.clear();
    // Cleared together with the count of fetches: an answer from before the reset then no longer
    // finds its device here and does not take the count below 0.
    _askedDevices.clear();
    _deviceFetches = 0;
    _deviceVersions.clear();
}

void TriGpsLoader::loadAthletes()
{
    if (athletesTemplate.isEmpty() || !tour())
        return;
    const auto read = [this](const XmlElement& xml, const Token&) { athletesSuccessCallbackWithData(xml); };
    const auto fail = [this](const Token&) { athletesErrorCallback(); };
    // The feed is back, though with nothing new.
    const auto unchanged = [this](const Token&) {
        if (const TourPtr race = tour())
            race->setAthletesFailing(false);
    };
    // The delay and its ceiling are equal, so repeated failures do not stretch the interval.
    loadString(stringFromTemplateAndTour(athletesTemplate, tour()), {.retry = RetryForever,
                                                                     .delay = athletesDelay,
                                                                     .maxDelay = athletesDelay,
                                                                     .successSelector = read,
                                                                     .errorSelector = fail,
                                                                     .maxBytes = AnswerSize::Athletes,
                                                                     .unchangedSelector = unchanged});
}

// A device stays in _askedDevices from the moment it is queued until its answer, so a slow tracker
// has one request at a time however many ticks pass meanwhile.
void TriGpsLoader::loadGpsForImei(const QString& imei)
{
    if (imeiTemplate.isEmpty() || !tour() || _askedDevices.contains(imei))
        return;
    _askedDevices.insert(imei);
    _dueDevices.push_back(imei);
    fetchDevices();
}

void TriGpsLoader::fetchDevices()
{
    constexpr QStringView Placeholder = u"$IMEI$";
    // Devices beyond the limit wait in order of arrival. Each answer frees a place and calls this
    // method again, so the queue drains without waiting for a tick.
    while (_deviceFetches < MaxDeviceFetches && !_dueDevices.empty()) {
        const QString imei = _dueDevices.front();
        _dueDevices.pop_front();
        QString url = stringFromTemplateAndTour(imeiTemplate, tour());
        // Only the first placeholder is replaced; an address without one is used as it stands.
        if (const auto place = url.indexOf(Placeholder); place >= 0)
            url.replace(place, Placeholder.size(), imei);
        // The map and the request share one KnownVersion, so the next fetch for this device is
        // given the same object. The reference itself holds only until the hash is changed.
        std::shared_ptr<KnownVersion>& known = _deviceVersions[imei];
        if (!known)
            known = std::make_shared<KnownVersion>();
        const auto read = [this](const XmlElement& xml, const Token&) { imeiSuccessCallbackWithData(xml); };
        const auto answered = [this, imei, alive = lifetime()] {
            // The loader may be gone when the answer comes, so its lifetime is tested before any
            // member is touched.
            if (alive.expired() || !_askedDevices.remove(imei))
                return;
            --_deviceFetches;
            fetchDevices();
        };
        // Counted before the request goes out, so that the decrement in the callback always has
        // its matching increment.
        ++_deviceFetches;
        loadString(url, {.successSelector = read,
                         .timeout = fixTimeout(),
                         .maxBytes = AnswerSize::Fix,
                         .known = known,
                         .whenAnswered = answered,
                         .kind = {u"riders", u"a tracker's document"}});
    }
}

void TriGpsLoader::imeiTimerFired()
{
    const StagePtr stage = todaysStage();
    if (!stage)
        return;
    // Only the devices followed now are worth remembering.
    QHash<QString, std::shared_ptr<KnownVersion>> followed;
    for (const AthletePtr& athlete : *stage->athletes) {
        if (const auto known = _deviceVersions.find(athlete->imei); known != _deviceVersions.end())
            followed.insert(athlete->imei, *known);
        loadGpsForImei(athlete->imei);
    }
    // Drops the versions of devices whose athletes are no longer in the stage.
    _deviceVersions.swap(followed);
}

void TriGpsLoader::athletesSuccessCallbackWithData(const XmlElement& xml)
{
    const TourPtr race = tour();
    if (race)
        race->setAthletesFailing(false);
    // Without a race there is no stage either, so race is not null below this check.
    const StagePtr stage = todaysStage();
    if (!stage)
        return;

    std::vector<AthletePtr> newcomers;
    QSet<double> listed; // A device named twice would leave a second athlete that no fix ever reaches.
    for (const XmlElement& rider : xml.children(u"rider")) {
        // Ids are compared as numbers, so "07" and "7" are one device. The newcomers join the race
        // only after the loop, which is why looking in the race alone would miss a repeat within
        // this document.
        const QStringView id = deviceId(rider);
        if (id.isEmpty() || race->getAthleteByBib(id) || listed.contains(Numbers::fromText(id))
            || !mayMake(rider))
            continue;
        if (AthletePtr athlete = makeAthlete(rider, id, stage->course)) {
            listed.insert(Numbers::fromText(id));
            newcomers.push_back(std::move(athlete));
            ++_made;
        }
    }
    if (newcomers.empty())
        return;
    // Taken beforehand, since whatever reacts to athletesLoaded may destroy the loader; the event
    // is then not sent.
    const auto alive = lifetime();
    race->athletesLoaded(newcomers);
    if (!alive.expired())
        dispatchEvent(AthletesLoaded);
}

void TriGpsLoader::athletesErrorCallback()
{
    if (const TourPtr race = tour())
        race->setAthletesFailing(true);
}

void TriGpsLoader::imeiSuccessCallbackWithData(const XmlElement& xml)
{
    const TourPtr race = tour();
    const StagePtr stage = todaysStage();
    const auto riders = xml.children(u"rider");
    // Fixes are not applied until the course has a route.
    if (!stage || !stage->course.route() || riders.empty())
        return;

    const auto alive = lifetime();
    const bool create = createAthletesFromGps;
    ObservableList<Athlete> updated;
    for (const XmlElement& rider : riders) {
        const QStringView id = deviceId(rider);
        if (id.isEmpty())
            continue;
        AthletePtr athlete = race->getAthleteByBib(id);
        // An athlete made here stays in the race even if the fix is then refused.
        if (!athlete && create && mayMake(rider)) {
            athlete = makeAthlete(rider, id, stage->course);
            if (athlete) {
                race->athletes->append(athlete);
                ++_made;
            }
        }
        if (!athlete || !DeviceFix::admit(rider, *athlete, *stage))
            continue;
        // Holds every athlete whose fix was admitted, also one who has not started. For that one
        // apply gives false, and no Updated event is sent.
        updated.append(athlete);
        if (DeviceFix::apply(rider, *athlete, *stage))
            athlete->dispatchEvent(AthleteEvent(athlete, Athlete::Updated));
    }
    ListUtils::sortByField(updated, "fullName");
    // Called even when no fix was admitted, with an empty list.
    stage->athleteGpsLoaded(updated);
    if (!alive.expired())
        dispatchEvent(GpsLoaded);
}

StagePtr TriGpsLoader::todaysStage() const
{
    return tour() ? tour()->todaysStage() : nullptr;
}

// imeiDelay is in seconds and the result in milliseconds; a delay of 0 gives MinTickInterval.
double TriGpsLoader::tickInterval() const
{
    return std::max(MinTickInterval, Conversions::secondsToMilliseconds(imeiDelay));
}

/// Two ticks, so that a slow answer is not given up before the next tick wants it; never past the time that
/// every other fetch gets, so that a slow tracker is not waited on for minutes.
double TriGpsLoader::fixTimeout() const
{
    // Rounded up to whole seconds: a tick of 7,250 ms doubles to 14.5 s and gives 15, unless
    // DefaultTimeout is lower.
    return std::min(HttpClient::DefaultTimeout,
                    std::ceil(Conversions::millisecondsToSeconds(2 * tickInterval())));
}

// Limits the athletes made from either document. Once MaxAthletes have been made, only favorites
// are still added, and they count too; _made goes back to 0 only in reset().
bool TriGpsLoader::mayMake(const XmlElement& rider) const
{
    if (_made < MaxAthletes)
        return true;
    const auto name = rider.child(u"name");
    // The name is bounded just as in makeAthlete, so the favorite is looked up by the name that
    // the athlete would be given.
    return name && Athlete::isFavorite(XmlUtil::toBoundedString(name->text()));
}

} // namespace fq
