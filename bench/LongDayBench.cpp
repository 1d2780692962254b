/*
 * Runs one long simulated session and compares samples of its load, so that slow growth shows up
 * as a difference between two moments. A single `LongDay` lives through the whole run and gathers
 * the error counts itself, while the heap is sampled at five points between the phases. The
 * counters filled at the end are what the target rows look up by name, so a renamed counter needs
 * its row renamed too.
 */
#include "BigRace.h"
#include "Targets.h"

#include "support/screen/LongDay.h"

namespace fq::bench {
namespace {

const Targets targets{
    {.work = "long day: answers spoiled", .figure = {"longDay", "spoiled"}, .unit = ""},
    {.work = "long day: moves backwards", .figure = {"longDay", "backwards"}, .atMost = 0, .unit = ""},
    {.work = "long day: wrong figures after a recovery",
     .figure = {"longDay", "wrong"},
     .atMost = 0,
     .unit = ""},
    {.work = "long day: more timers", .figure = {"longDay", "timers"}, .atMost = 0, .unit = ""},
    {.work = "long day: more listeners", .figure = {"longDay", "listeners"}, .atMost = 0, .unit = ""},
    {.work = "long day: more open requests", .figure = {"longDay", "requests"}, .atMost = 0, .unit = ""},
    {.work = "long day: heap, against its first hour",
     .figure = {"longDay", "heapAfter"},
     .atMost = 1.05,
     .times = Figure{"longDay", "heapBefore"},
     .unit = "MB"},
    // A cache that is still filling grows the first figure; a leak grows these two as well.
    {.work = "long day: heap, its last six hours",
     .figure = {"longDay", "heapEvening"},
     .atMost = 1.05,
     .times = Figure{"longDay", "heapNoon"},
     .unit = "MB"},
    {.work = "long day: heap, its last 50 switches",
     .figure = {"longDay", "heapAfter"},
     .atMost = 1.05,
     .times = Figure{"longDay", "heapHalfway"},
     .unit = "MB"},
};

/// Twelve hours of the big race, with a recovery every half hour, then a hundred switches of race.
void longDay(benchmark::State& state)
{
    for (auto _ : state) {
        test::LongDay day(BigRace);
        // The first hour fills the caches and has the server make both races.
        day.switchRaceAndBack();
        day.endure(60);
        // The baseline is taken only after the warm-up, so what the caches gained in it does not
        // count as growth.
        const auto before = day.load();
        const auto endureHalfHours = [&](int count) {
            for (int halfHour = 0; halfHour < count; ++halfHour)
                day.endure(30);
        };
        // One call makes two switches, hence the step of 2: a count of 50 gives 25 round trips,
        // and an odd count would be rounded up.
        const auto switchRaces = [&](int count) {
            for (int switches = 0; switches < count; switches += 2)
                day.switchRaceAndBack();
        };
        // Ten half hours after the first hour end at hour 6, and the next twelve end at hour 12.
        endureHalfHours(10);
        const double noon = day.load().heapMegabytes;
        endureHalfHours(12);
        const double evening = day.load().heapMegabytes;
        switchRaces(50);
        const double halfway = day.load().heapMegabytes;
        switchRaces(50);
        day.endure(5);
        const auto after = day.load();

        // Converting before subtracting lets a count that fell come out negative, even if its type
        // is unsigned: 3 now against 5 then gives -2.
        const auto more = [](auto now, auto then) {
            return static_cast<double>(now) - static_cast<double>(then);
        };
        // This assignment replaces the whole set of counters.
        state.counters = {{"spoiled", day.answersSpoiled},
                          {"backwards", day.movesBackwards},
                          {"wrong", day.wrongFigures},
                          {"timers", more(after.timers, before.timers)},
                          {"listeners", more(after.listeners, before.listeners)},
                          {"requests", more(after.openRequests, before.openRequests)},
                          {"heapBefore", before.heapMegabytes},
                          {"heapNoon", noon},
                          {"heapEvening", evening},
                          {"heapHalfway", halfway},
                          {"heapAfter", after.heapMegabytes}};
    }
}
BENCHMARK(longDay)->Iterations(1)->Repetitions(1);

} // namespace
} // namespace fq::bench
