/*
 * Keeps the lowest value of each figure while the benchmarks run, then sets these values against
 * the rows of `Targets` and prints the table. `ReportRuns` fills `_lowest` under benchmark name
 * and counter, with an empty counter for the time. `Finalize` reads it once all runs are in,
 * through `valueOf` and `cellsOf`. A figure that no run delivered stays missing and gets no
 * verdict.
 */
#include "TableReporter.h"

#include <QString>

#include <algorithm>
#include <iomanip>

namespace fq::bench {
namespace {

/// Three significant digits, or all of the whole ones.
std::string text(double value)
{
    // 7.456 becomes 7.46 and 1234.6 becomes 1235, where three digits alone would give 1.23e+03.
    return (value < 100 ? QString::number(value, 'g', 3) : QString::number(value, 'f', 0)).toStdString();
}

} // namespace

void TableReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        const auto& id = run.run_name;
        // Leaves out the other parts of the run's name, such as repetitions and the kind of time,
        // so that a row can say just `profileRedraw/20000`.
        const std::string name = id.args.empty() ? id.function_name : id.function_name + '/' + id.args;
        if (run.error_occurred) {
            GetErrorStream() << name << ": " << run.error_message << '\n';
            _failed = true;
        }
        // Repetitions also bring aggregates such as the mean and the median, which must not enter
        // the minimum.
        if (run.error_occurred || run.run_type != Run::RT_Iteration)
            continue;

        // `try_emplace` leaves an earlier value alone, so 8, 6 and 7 in turn leave 6.
        const auto note = [&](const std::string& counter, double value) {
            double& lowest = _lowest.try_emplace({name, counter}, value).first->second;
            lowest = std::min(lowest, value);
        };
        // Compares the end only, as the time type can have a process time prefix.
        const bool byWallClock = id.time_type.ends_with("real_time") || id.time_type.ends_with("manual_time");
        const double seconds = byWallClock ? run.real_accumulated_time : run.cpu_accumulated_time;
        // The accumulated time is in seconds over all iterations: 0.12 s in 20 iterations is 6 ms.
        note({}, 1000 * seconds / static_cast<double>(run.iterations));
        for (const auto& [counter, value] : run.counters)
            note(counter, value);
    }
}

void TableReporter::Finalize()
{
    // With a filter, rows whose first figure was not run are dropped. Without one they stay and
    // read "not measured".
    const bool filtered = !benchmark::GetBenchmarkFilter().empty();
    std::vector<Cells> table{{"Work", "Measured", "Target", ""}};
    for (const Row& row : Targets::all()) {
        if (!filtered || valueOf(row.figure))
            table.push_back(cellsOf(row));
    }

    std::array<std::size_t, 3> widths{};
    for (const Cells& cells : table) {
        for (std::size_t i = 0; i < widths.size(); ++i)
            widths[i] = std::max(widths[i], cells[i].size());
    }
    for (const Cells& cells : table) {
        for (std::size_t i = 0; i < widths.size(); ++i)
            GetOutputStream() << std::left << std::setw(static_cast<int>(widths[i]) + 3) << cells[i];
        GetOutputStream() << cells.back() << '\n';
    }
}

std::optional<double> TableReporter::valueOf(const Figure& figure) const
{
    const auto found = _lowest.find({figure.benchmark, figure.counter});
    return found == _lowest.end() ? std::nullopt : std::optional(found->second);
}

TableReporter::Cells TableReporter::cellsOf(const Row& row) const
{
    const auto withUnit = [&](double value) { return text(value) + ' ' + row.unit; };
    const auto value = valueOf(row.figure);
    // A row without `times` has base 1, so one comparison serves both kinds of limit. With 10 ms
    // against 8 ms and a limit of 1.5, the cell reads "10 ms = 1.25 x 8 ms", and 10 is within 12.
    const auto base = row.times ? valueOf(*row.times) : 1.0;

    Cells cells{row.work, value ? withUnit(*value) : "not measured"};
    if (value && base && row.times)
        cells[1] += " = " + text(*value / *base) + " x " + withUnit(*base);
    if (row.atMost)
        cells[2] = "at most " + (row.times ? text(*row.atMost) + " x" : withUnit(*row.atMost));

    // One for each limit, and none where a figure is missing.
    std::vector<std::optional<bool>> verdicts;
    if (row.atMost)
        verdicts.push_back(value && base ? std::optional(*value <= *row.atMost * *base) : std::nullopt);
    if (row.also) {
        const auto beside = valueOf(row.also->figure);
        const auto withOwnUnit = [&](double figure) { return text(figure) + ' ' + row.also->unit; };
        cells[1] += " and " + (beside ? withOwnUnit(*beside) : "not measured");
        if (row.also->atMost) {
            cells[2] += (cells[2].empty() ? "at most " : " and at most ") + withOwnUnit(*row.also->atMost);
            verdicts.push_back(beside ? std::optional(*beside <= *row.also->atMost) : std::nullopt);
        }
    }
    // The verdict stays blank if the row has no limit or if any limited figure is missing, even
    // when the other one is over its limit.
    if (!verdicts.empty() && std::ranges::all_of(verdicts, [](auto verdict) { return verdict.has_value(); }))
        cells[3] = std::ranges::all_of(verdicts, [](auto verdict) { return *verdict; }) ? "met" : "MISSED";
    return cells;
}

} // namespace fq::bench
