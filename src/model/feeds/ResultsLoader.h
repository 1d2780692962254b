#pragma once

#include "model/LoaderBase.h"
#include "model/Results.h"

namespace fq {

/// Polls a stage's results. An answer with the time stamp already held counts as a failed attempt.
class ResultsLoader : public LoaderBase {
public:
    void loadResults(const StagePtr& stage) { poll(getResultsURL(stage), stage); }
    QString getResultsURL(const StagePtr& stage) const;
    void reset() override;

    /// Append one row for each element, up to `limit`, also where the race does not know the athlete or team.
    void populateTimeResults(Results::Rows& rows, const std::vector<XmlElement>& elements, int limit) const;
    void populateTeamResults(Results::Rows& rows, const std::vector<XmlElement>& elements, int limit) const;

    QString resultsTemplate;
    int maxResults = 500;

protected:
    DocumentKind documentKind() const override { return {u"results", u"a stage's results"}; }
    void loadFromXMLWithData(const XmlElement& xml, const Token& data) override;
};

/// Polls the overall standings, and writes each athlete's and team's position, time and gap.
class StandingsLoader : public ResultsLoader {
public:
    void loadStandings() { poll(getStandingsURL()); }
    QString getStandingsURL() const;
    void reset() override;

    QString standingsTemplate;

protected:
    DocumentKind documentKind() const override { return {u"results", u"the standings"}; }
    void loadFromXMLWithData(const XmlElement& xml, const Token& data) override;
};

} // namespace fq
