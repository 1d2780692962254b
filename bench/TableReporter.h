#pragma once

#include "Targets.h"

#include <array>
#include <map>

namespace fq::bench {

/// Collects every run, and at the end prints the rows of all `Targets` as one table.
class TableReporter final : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& /*context*/) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    /// A benchmark gave up with an error. A missed target is no failure: the machine may just be busy.
    bool failed() const { return _failed; }

private:
    using Cells = std::array<std::string, 4>;

    std::optional<double> valueOf(const Figure& figure) const;
    Cells cellsOf(const Row& row) const;

    std::map<std::pair<std::string, std::string>, double> _lowest; ///< By benchmark and counter.
    bool _failed = false;
};

} // namespace fq::bench
