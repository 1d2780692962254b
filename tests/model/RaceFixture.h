#pragma once

#include "model/Sovrell.h"
#include "platform/Numbers.h"
#include "support/Fixture.h"

namespace fq::test {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::IsEmpty;

inline constexpr qint64 Second = 1000;
inline constexpr qint64 Minute = 60 * Second;
inline constexpr qint64 Hour = 60 * Minute;
inline constexpr qint64 Day = 24 * Hour;

/// What a network's login portal answers in place of every document.
inline const QByteArray LoginPage =
    "<html xmlns='http://www.w3.org/1999/xhtml'><body>Guest Wi-Fi</body></html>";

/// Test courses run north along this meridian, from this latitude.
inline constexpr double Meridian = 10;
inline constexpr double StartLatitude = 45;
inline constexpr double DegreesPerMile = 5280 / 20925524.9 * 57.2958;
/// How exactly such a course measures, in miles.
inline constexpr double Slack = 1e-6;

inline double latitudeAt(double mile)
{
    return StartLatitude + mile * DegreesPerMile;
}

inline QString tag(const QString& name, const QString& content = {})
{
    return QString("<%1>%2</%1>").arg(name, content);
}

inline QString tag(const QString& name, double number)
{
    return tag(name, Numbers::toText(number));
}

/// A flat leg between two miles of the meridian.
inline QString routeXml(const QString& type, double from, double to)
{
    const auto point = [](double mile) {
        return Numbers::toText(Meridian) + ',' + Numbers::toText(latitudeAt(mile));
    };
    return tag("route", tag("type", type) + tag("coordinates", point(from) + ' ' + point(to)));
}

/// A stage that started an hour ago; its id is its number plus 10.
inline QString stageXml(int number, const QString& more = {})
{
    return tag("stage", tag("id", number + 10) + tag("number", number)
                            + tag("startTime", ManualClock::Start - Hour) + more);
}

/// One value of each item of a list, for matching against.
template <class List, class Read>
auto each(const List& list, Read read)
{
    std::vector<std::decay_t<std::invoke_result_t<Read, decltype(**list.begin())>>> values;
    for (const auto& item : list)
        values.push_back(std::invoke(read, *item));
    return values;
}

inline AthletePtr makeAthlete(const QString& name, const QString& bib = {})
{
    auto athlete = std::make_shared<Athlete>();
    athlete->setName(name);
    athlete->bib = bib;
    return athlete;
}

/// Runs the load driver against hand-written documents of race 7.
class RaceFixture : public Fixture<> {
protected:
    ~RaceFixture() override { Sovrell::debug = false; }

    static Sovrell& driver() { return Sovrell::instance(); }
    static TourPtr race() { return driver().tour(); }
    static StagePtr stage(int index = 0) { return race()->stages->at(index); }

    static QString url(const QString& file) { return Server + "/races/7/xml/" + file; }
    void serve(const QString& file, const QString& xml) { http.serve(url(file), xml.toUtf8()); }
    int fetches(const QString& file) const { return http.count(url(file)); }

    void serveRace(const QString& stages)
    {
        serve("tour.xml", tag("tour", tag("id", 7) + tag("stages", stages)));
    }

    /// Loads what is being served, through a configuration document with these settings.
    void load(const QString& keys = {})
    {
        serve("config.xml", tag("config", tag("TOUR_ID", 7) + keys));
        driver().loadConfig(url("config.xml"));
        settle();
    }

    void loadRace(const QString& stages = stageXml(1), const QString& keys = {})
    {
        serveRace(stages);
        load(keys);
    }

    /// The seconds, counted from now, at which the file is fetched during the next ones.
    std::vector<int> fetchTimes(const QString& file, int seconds)
    {
        std::vector<int> times;
        for (int second = 1; second <= seconds; ++second) {
            const int before = fetches(file);
            advance(Second);
            times.insert(times.end(), fetches(file) - before, second);
        }
        return times;
    }

    EventLog events;
};

} // namespace fq::test
