#pragma once

#include "race-server/Race.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <mutex>
#include <optional>

namespace fq::demo {

struct Document {
    QByteArray body;
    QByteArray contentType;
};

/// Everything that the server serves, without a socket, and the truth behind it for tests to compare with.
/// The same options and times always give the same bytes. Safe on any thread; times are ms since 1970.
class RaceSite {
public:
    static constexpr int Triathlon = Race::Triathlon;
    static constexpr int Run = Race::Run;
    static constexpr int StageRace = Race::StageRace;

    /// Links in the documents begin with `baseUrl`, which has no closing slash.
    RaceSite(RaceOptions options, double startedAt, QString baseUrl);

    /// The document at a path (without a query) at that time, if there is one.
    std::optional<Document> get(const QString& path, double now) const;

    double startedAt() const { return _startedAt; }

    // These throw `std::out_of_range` for a race or a tracker that does not exist.
    const Race& race(int raceId) const;
    const std::vector<Entrant>& entrants(int raceId) const { return race(raceId).entrants; }
    Progress progress(int raceId, const QString& imei, double now) const;
    /// The place that many miles along the first stage.
    Place pointAt(int raceId, double distance) const
    {
        return race(raceId).today().course.atDistance(distance);
    }
    double courseLength(int raceId) const { return race(raceId).today().course.length(); }

private:
    std::optional<QByteArray> siteFile(const QString& path, double now) const;
    std::optional<QByteArray> raceFile(const Race& race, const QString& path, double now) const;
    std::optional<QByteArray> stageFile(const Stage& stage, const QString& path, double now) const;

    /// Made on first use: most tests need one race, or none.
    struct LazyRace {
        std::once_flag made;
        std::optional<Race> race;
    };

    RaceOptions _options;
    double _startedAt;
    QString _baseUrl;
    mutable std::array<LazyRace, 3> _races;
};

} // namespace fq::demo
