#pragma once

#include "views/profile/geometry/ProfileGeometry.h"

#include <QLineF>

namespace fq::profile {

/// One annotation as the layout sees it.
struct AnnotationPlace {
    // What it asks for.
    double distance = 0;
    double height = 0;
    QPointF centerOffset{};
    QSizeF iconSize{0, 0};
    QSizeF labelSize{0, 0}; ///< Before it is turned upright.

    // What it gets.
    QRectF icon{};
    QRectF label{}; ///< Upright, as it is drawn.
    QLineF leader{};
    bool faded = false;
};

using AnnotationPlaces = std::vector<AnnotationPlace>;

/// How many annotations of one list are worth laying out: several times as many as fit side by side.
int annotationLimit(const ProfileGeometry& geometry);

/// Puts each icon above its place on the profile, moves those that overlap apart, and adds the labels and
/// the leader lines.
void layoutAnnots(const ProfileGeometry& geometry, AnnotationPlaces& places);

/// Fades the markers whose labels an athlete's label covers.
void fadeCovered(AnnotationPlaces& markers, const AnnotationPlaces& riders);

} // namespace fq::profile
