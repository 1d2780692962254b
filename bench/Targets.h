#pragma once

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

namespace fq::bench {

/// Something that a benchmark measures, at its lowest over the repetitions.
///
/// `"name"` (or `"name/argument"`) is the milliseconds of one iteration: the thread's processor time, unless
/// the benchmark has `UseRealTime` or `UseManualTime`. `{"name", "counter"}` is whatever the benchmark put
/// in `state.counters["counter"]`. A long one runs once with `->Iterations(1)->Repetitions(1)`.
struct Figure {
    Figure(std::string benchmark, std::string counter = {})
        : benchmark(std::move(benchmark)), counter(std::move(counter))
    {}
    Figure(const char* benchmark, const char* counter = "") : Figure(std::string(benchmark), counter) {}

    std::string benchmark;
    std::string counter;
};

/// A second figure that a row shows after its first, with a limit of its own.
struct Beside {
    Figure figure;
    std::optional<double> atMost{};
    std::string unit;
};

/// One line of the table. Without a limit, the figure is only reported. A row meets its target when each of
/// its figures is within its limit.
struct Row {
    std::string work;
    Figure figure;
    std::optional<double> atMost{};
    std::optional<Figure> times{}; ///< Makes the limit a multiple of this figure.
    std::string unit = "ms";
    std::optional<Beside> also{};
};

/// Adds rows to the table. Each file of benchmarks has one of these:
///
///     const Targets targets{
///         {.work = "a clock tick", .figure = "clockTick", .atMost = 4},
///         {.work = "first poll, against a bare read", .figure = "poll", .atMost = 4, .times = "bareRead"},
///         {.work = "peak memory", .figure = {"wholeDay", "peak"}, .unit = "MB"},
///         {.work = "a minute", .figure = {"minute", "load"}, .atMost = 2, .unit = "%",
///          .also = Beside{.figure = {"minute", "frames"}, .atMost = 12, .unit = "frames"}},
///     };
struct Targets {
    Targets(std::initializer_list<Row> rows) { all().insert(all().end(), rows); }
    /// For rows made in a loop.
    explicit Targets(const std::vector<Row>& rows) { all().insert(all().end(), rows.begin(), rows.end()); }

    static std::vector<Row>& all()
    {
        static std::vector<Row> rows;
        return rows;
    }
};

} // namespace fq::bench
