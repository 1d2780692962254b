#pragma once

#include "model/Athlete.h"
#include "views/profile/BaseAnnotation.h"

namespace fq {

/// An athlete on the elevation profile. The map takes its athletes' labels from here too.
class AthleteAnnotation : public BaseAnnotation {
public:
    explicit AthleteAnnotation(std::shared_ptr<Athlete> athlete) : athlete(std::move(athlete)) {}

    PointPtr location() const override { return athlete->location(); }
    QString image() const override;
    double imageScale() const override { return 0.5; }
    QString type() const override { return QStringLiteral("rider"); }
    QString title() const override { return bounded(athlete->fullName()); }
    QString subtitle() const override { return withDistance(athlete->prettyState(), " | "); }
    QString profileLabel() const override { return withDistance(bounded(athlete->fullName()), Joiner); }
    QString shortProfileLabel() const override { return withDistance(bounded(athlete->lastName()), Joiner); }
    double profilePositionHeight() const override { return 20; }
    /// The picture is a pin whose point is at its lower left.
    QPointF centerOffset() const override { return {6, -11}; }

    const std::shared_ptr<Athlete> athlete;

private:
    /// Adds the distance covered in the current leg, once there is any.
    QString withDistance(const QString& text, const QString& joiner) const;
};

} // namespace fq
