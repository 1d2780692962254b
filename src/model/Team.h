#pragma once

#include "model/Athlete.h"
#include "platform/ObservableList.h"

namespace fq {

/// A team of the race's teams file, with its athletes.
class Team : public Competitor {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER name CONSTANT)

public:
    void dispose();

    const QString& nationalityCode() const { return _nationalityCode; }
    /// Also sets `nationality`.
    void setNationalityCode(const QString& countryCode);

    QString name;
    QString code; ///< How results and athletes refer to the team.
    QString nationality;
    QString bike;
    QString components;
    QString wheels;
    const ListPtr<Athlete> athletes = makeList<Athlete>();

private:
    QString _nationalityCode;
};

} // namespace fq
