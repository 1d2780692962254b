/*
 * Presents a course marker as an annotation, reading the marker anew at each call, so that nothing
 * here has to be refreshed when it changes.
 */
#pragma once

#include "model/course/CourseMarker.h"
#include "views/profile/BaseAnnotation.h"

namespace fq {

/// A course marker on the elevation profile, with texts that depend on its type.
class CourseMarkerAnnotation : public BaseAnnotation {
public:
    // The marker must not be null, as the methods below go through it without a check.
    explicit CourseMarkerAnnotation(MarkerPtr marker) : courseMarker(std::move(marker)) {}

    PointPtr location() const override { return courseMarker->location(); }
    QString image() const override;
    double imageScale() const override { return 0.35; }
    QString type() const override { return courseMarker->type; }
    QString title() const override { return name() + suffix(); }
    QString subtitle() const override { return details(); }
    QString profileLabel() const override;
    QString shortProfileLabel() const override;

    QString suffix() const;
    QString details() const;

    const MarkerPtr courseMarker;

private:
    bool is(const QString& markerType) const { return courseMarker->type == markerType; }
    // The texts take the name from here, so that none of them gets it uncut.
    QString name() const { return bounded(courseMarker->name); }
    QString distanceText() const;
    QString elevationText() const;
};

} // namespace fq
