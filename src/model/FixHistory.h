#pragma once

#include <array>
#include <optional>

namespace fq {

/// Values in a row that agree with each other and not with the one held: once there are enough of them,
/// they outvote it. A glitch, however often it comes, is one voice among true values.
class Ballots {
public:
    /// Values in a row that make a new one stand.
    static constexpr int Votes = 3;

    /// Counts a value that differs from the one held. A ballot that disagrees with the one before, by more
    /// than `leeway`, starts the count afresh, and a repeated stamp is no new voice. True once the last
    /// `Votes` of them agree.
    bool cast(double stamp, double value, double leeway);
    void clear() { _cast = 0; }
    /// Ballots in a row so far: 1 after one that started the count afresh.
    int count() const { return _cast; }

private:
    struct Ballot {
        double stamp, value;
    };
    std::array<Ballot, Votes> _ballots{};
    int _cast = 0;
};

/// What one tracker has shown of itself, against which its next fix is judged.
///
/// Neither the tracker's clock nor this device's is right for sure: a server may write local time as UTC, a
/// phone may run minutes slow and be set right, daylight saving may step either. So a stamp is only compared
/// with the tracker's own earlier stamps and this device's uptime when they came, which never jumps: a
/// steady offset between the two is a fact about the clocks, a stamp that leaps from it is a glitch, and a
/// few fixes in a row that agree on a new offset outvote the old one.
class FixHistory {
public:
    static constexpr int Votes = Ballots::Votes;
    /// Milliseconds by which a stamp may stray from the offset before it counts as a leap: what a fix may
    /// spend on its way, with the trackers that report every few minutes. Times told by a fix may stray as
    /// much from what the others told.
    static constexpr double Leeway = 5 * 60 * 1000;

    /// A distance along the course, and the stamp of the fix that told it.
    struct Place {
        double distance, stamp;
    };

    /// Milliseconds by which the tracker's stamps run ahead of this device's uptime; none before its first
    /// recorded fix. The largest of the recent fixes', which spent least on the way.
    std::optional<double> offset() const;
    /// The tracker's clock at that uptime; before any fix, the wall clock's `now` stands in for it.
    double trackerTime(double uptime, double now) const
    {
        const std::optional<double> ahead = offset();
        return ahead ? uptime + *ahead : now;
    }
    /// When a fix stamped by the tracker was made, by the wall clock as it reads `now`, at that uptime.
    double wallTime(double stamp, double uptime, double now) const
    {
        return now - (trackerTime(uptime, now) - stamp);
    }

    /// Takes a recorded fix's offset among the recent ones, and ends any vote.
    void keep(double stamp, double offset, double arrival);
    /// Counts a fix whose stamp does not fit the offset, or that is older than a fix recorded. Once the last
    /// `Votes` of them agree with each other, gives by how much the tracker's clock has stepped, and takes
    /// their offset as its own: the recorded fixes stamped after them are outvoted, and those before them
    /// tell how the clock stood. A glitch ahead is thus a step of about 0.
    std::optional<double> vote(double stamp, double offset, double arrival, std::optional<double> distance);
    /// Whether a refusal may be logged at that uptime: once a minute, as a tracker that has gone wrong
    /// keeps sending.
    bool mayLog(double uptime);
    /// Where the first of the fixes that won the last vote put the athlete, when it told a distance.
    const std::optional<Place>& firstVoter() const { return _firstVoter; }

    /// Moves the stamps held by a step of the tracker's clock.
    void shift(double step);

    /// A time that runs on, one second a second, from a moment on the tracker's clock: the start of a leg,
    /// or the moment that the fixes' own figures for it imply. Each fix's moment is believed when it fits
    /// the one held, and a few in a row that agree outvote it.
    struct Running {
        std::optional<double> since;
        Ballots ballots;

        /// Takes the moment that a fix stamped `stamp` implies, unless it is one voice against the held one.
        void judge(double stamp, double moment);
        /// Forgets the moment held, as from a clock that has been outvoted.
        void forget();
    };
    Running total, swim, bike, run;

    /// The last recorded fix that told a distance: its stamp, 0 before any, and when it came on this
    /// device's uptime. The athlete was no farther than shown then.
    double distanceStamp = 0;
    double distanceArrival = 0;

    /// Where the athlete was shown before a run of fixes far behind moved him back, and the stamp of the fix
    /// that put him there; or where the first of the fixes that outvoted the tracker's clock put him: fixes
    /// that carry on from there are still within reach.
    std::optional<Place> movedFrom;
    /// Set when the clock has stepped: the moments fed until then are taken again from the next fix applied.
    bool retakeMoments = false;

    /// The fixes in a row that put the athlete far behind where it is shown: how many, the stamp of the
    /// first, and the distance and stamp of the last.
    int behindCount = 0;
    double behindSince = 0;
    double behindDistance = 0;
    double behindLast = 0;

private:
    /// The recent fixes whose offsets count: those that came in the minute up to the last, however rarely
    /// they come, but always the last `Votes`, so that one fix after a silence is not taken for a step. An
    /// offset that a lag, a glitch or a small step has left behind is forgotten by then.
    static constexpr int Window = 12;
    static constexpr double WindowSpan = 60 * 1000;

    struct Kept {
        double stamp, offset, arrival;
    };
    /// The kept fixes that still count.
    template <class Each>
    void eachRecent(Each each) const;

    std::array<Kept, Window> _kept{};
    int _count = 0;
    int _next = 0;
    Ballots _clockBallots;
    double _firstStamp = 0;
    std::optional<Place> _firstVoter;
    std::optional<double> _logged;
};

} // namespace fq
