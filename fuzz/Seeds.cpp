// Writes a small document of every kind into a folder, for the fuzzer to start from.

#include "platform/Files.h"
#include "race-server/RaceSite.h"
#include "support/World.h"

#include <QStringList>

// Returns 2 for wrong usage and 1 at the first file that can't be written, leaving the earlier
// ones in place.
int main(int argc, char** argv)
{
    using namespace fq;
    if (argc != 2) {
        qCritical("Usage: fuzz-seeds FOLDER");
        return 2;
    }

    // The site is built and asked at the same fixed time, so the seeds don't depend on the day
    // they are made.
    constexpr double Now = test::ManualClock::Start;
    const demo::RaceSite site({.athletes = 5, .routePoints = 12}, Now, test::World::Server);
    QStringList paths{"/races/tours.xml", "/config.xml", "/config-stagerace.xml", "/cgi-bin/geo-ip.cgi"};
    for (const char* file : {"tour", "live/athletes", "results/standings", "params/params"})
        paths << QString("/races/1/xml/%1.xml").arg(file) << QString("/races/2/xml/%1.xml").arg(file);
    for (const char* file :
         {"tour", "teams", "stages/stage1", "plays/stage1plays", "photos/stage1photos", "videos/stage1videos",
          "tweets/tweets", "results/stage1results", "results/standings", "params/params"})
        paths << QString("/races/3/xml/%1.xml").arg(file);
    // Live tracks have a path per entrant, named by `imei`, so the list comes from the site
    // itself.
    for (const demo::Entrant& entrant : site.entrants(demo::RaceSite::Triathlon))
        paths << "/races/1/xml/live/" + entrant.imei + ".xml";

    for (const QString& path : paths) {
        // Flattens the path into one name: "/races/3/xml/tour.xml" becomes
        // "seed-races-3-xml-tour.xml". `replace` changes its string, hence the copy.
        const QString file = QString::fromLocal8Bit(argv[1]) + "/seed" + QString(path).replace(u'/', u'-');
        if (!Files::write(file, site.get(path, Now).value().body))
            return 1;
    }
}
