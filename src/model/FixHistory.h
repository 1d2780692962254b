#pragma once

#include <array>
#include <optional>

namespace fq {

/// What one tracker has shown of itself, against which its next fix is judged.
///
/// Neither the tracker's clock nor this device's is right for sure: a server may write local time as UTC, a
/// phone may run minutes slow, daylight saving may step either. So a stamp is never compared with this
/// device's clock, only with the tracker's own earlier stamps and when they came: a steady offset between
/// the two clocks is a fact about the clocks, a stamp that leaps from it is a glitch, and a few fixes in a
/// row that agree on a new offset outvote the old one.
class FixHistory {
public:
    /// Fixes in a row that make a new offset stand.
    static constexpr int Votes = 3;
    /// Milliseconds by which a stamp may stray from the offset before it counts as a leap: what a fix may
    /// spend on its way, with the trackers that report every few minutes.
    static constexpr double Leeway = 5 * 60 * 1000;

    /// Milliseconds by which the tracker's stamps run ahead of this device's clock, negative when behind;
    /// none before its first recorded fix. The largest of its recent fixes, which spent least on the way.
    std::optional<double> offset() const;
    /// The tracker's clock now, or this device's before the first fix.
    double trackerTime(double now) const { return now + offset().value_or(0); }
    /// When a fix stamped by the tracker was made, by this device's clock.
    double deviceTime(double stamp) const { return stamp - offset().value_or(0); }

    /// Takes a recorded fix's offset among the recent ones, and ends any vote.
    void keep(double offset);
    /// Counts a fix whose stamp does not fit the offset. Once the last `Votes` of them agree with each other,
    /// gives by how much the tracker's clock has stepped, and takes their offset as its own.
    std::optional<double> vote(double stamp, double offset);

    /// The last recorded fix: when it came by this device's clock (0 before any), and the athlete's times
    /// once it was applied, from which the race clock runs on.
    double arrival = 0;
    double totalTime = 0, swimTime = 0, bikeTime = 0, runTime = 0;
    /// The stamp of the last recorded fix that told a distance, 0 before any: the athlete was no farther
    /// than shown then.
    double distanceStamp = 0;

    /// The fixes in a row that put the athlete far behind where it is shown: how many, the stamp of the
    /// first, and the distance and stamp of the last.
    int behindCount = 0;
    double behindSince = 0;
    double behindDistance = 0;
    double behindLast = 0;

    /// Moves the stamps held by a step of the tracker's clock.
    void shift(double step);

private:
    /// A minute of fixes at the usual interval: an offset that the phone's clock has left behind, when it
    /// was set, is forgotten by then.
    static constexpr int Window = 12;

    std::array<double, Window> _offsets{};
    int _kept = 0;
    int _next = 0;

    struct Ballot {
        double stamp, offset;
    };
    std::array<Ballot, Votes> _ballots{};
    int _cast = 0;
};

} // namespace fq
