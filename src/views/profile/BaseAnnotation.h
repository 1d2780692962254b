#pragma once

#include "model/course/GpsPoint.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

class QQuickItem;

namespace fq {

/// What the elevation profile shows for one thing on the course: an icon above its place, and a label.
class BaseAnnotation : public QObject {
public:
    /// Its `distance` places the annotation.
    virtual PointPtr location() const { return nullptr; }
    virtual QString image() const { return {}; }
    /// Applied to the picture's own size.
    virtual double imageScale() const { return 1; }
    virtual QString type() const { return {}; }
    /// The two lines of a label on the map.
    virtual QString title() const { return {}; }
    virtual QString subtitle() const { return {}; }
    virtual QString profileLabel() const { return {}; }
    virtual QString shortProfileLabel() const { return {}; }
    /// Pixels from the profile's line up to the icon's centre.
    virtual double profilePositionHeight() const { return 40; }
    virtual QPointF centerOffset() const { return {}; }

    /// The icon and the label, while a profile shows them. The profile owns both.
    QPointer<QQuickItem> view;
    QPointer<QQuickItem> labelView;

protected:
    static inline const QString Joiner = QStringLiteral(" • ");

    /// A name from a feed, cut to more than any screen has room for. Laying out a text takes as long as the
    /// text is, shown or not.
    static QString bounded(const QString& name) { return name.left(200); }
};

} // namespace fq
