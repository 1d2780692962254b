/*
 * Empties, shares and disposes sets of results; `useDataFrom()` copies pointers, so both sets then
 * hold the same rows.
 */
#include "model/Results.h"

#include "model/Stagey.h"

namespace fq {

void Result::dispose()
{
    athlete = nullptr;
    team = nullptr;
    type.clear();
}

Results::Results(Stagey* stage) : stage(stage) {}

Results::~Results() = default;

void Results::clearData()
{
    stage = nullptr;
    timestamp = 0;
    gcLeaders.clear();
    teamLeaders.clear();
}

void Results::useDataFrom(const Results& other)
{
    stage = other.stage;
    timestamp = other.timestamp;
    gcLeaders = other.gcLeaders;
    teamLeaders = other.teamLeaders;
}

void Results::dispose()
{
    // Before `clearData()`, which drops the pointers. A row shared with another set is emptied
    // there too.
    for (const Rows* rows : {&gcLeaders, &teamLeaders}) {
        for (const auto& row : *rows)
            row->dispose();
    }
    clearData();
}

} // namespace fq
