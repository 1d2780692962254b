#pragma once

#include "model/ModelEvents.h"

#include <QPointer>
#include <QString>

#include <vector>

namespace fq {

/// One row of results or standings. Its athlete or team is none when the race does not know them.
class Result {
public:
    static inline const QString ResultTypeTime = QStringLiteral("time");
    static inline const QString ResultTypePoints = QStringLiteral("points");

    void dispose();

    QString type;
    int position = 0;
    double value = 0; ///< Milliseconds or points, by the type.
    double gap = 0;
    AthletePtr athlete;
    TeamPtr team;
};

/// A stage's results, or the standings after a stage.
class Results {
public:
    using Rows = std::vector<std::shared_ptr<Result>>;

    explicit Results(Stagey* stage = nullptr);
    ~Results();
    Q_DISABLE_COPY_MOVE(Results)

    void clearData();
    /// Takes over the other set's stage, time stamp and very rows.
    void useDataFrom(const Results& other);
    void dispose();

    QPointer<Stagey> stage;
    double timestamp = 0;
    Rows gcLeaders;
    Rows teamLeaders;
};

} // namespace fq
