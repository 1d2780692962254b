#pragma once

#include "model/Stagey.h"
#include "skins/LegColors.h"
#include "views/base/BaseComponent.h"
#include "views/profile/AnnotationItems.h"
#include "views/profile/AthleteAnnotation.h"
#include "views/profile/CourseMarkerAnnotation.h"
#include "views/profile/ProfileBackdrop.h"

#include <map>

namespace fq::profile {

/// Draws a stage's elevation profile with its markers and, while the stage is live, the tracked athletes.
///
/// StageProfileView.cpp follows the stage and keeps the annotations; StageProfileDrawing.cpp shows what
/// `ProfileGeometry` works out. The distance labels hang a few pixels below the item.
class StageProfileView : public fq::BaseComponent {
    Q_OBJECT
    QML_NAMED_ELEMENT(ProfileChart)
    Q_PROPERTY(double profilePercentHeight MEMBER profilePercentHeight NOTIFY lookChanged)
    Q_PROPERTY(bool blackMode MEMBER blackMode NOTIFY lookChanged)
    Q_PROPERTY(bool drawElevation MEMBER drawElevation NOTIFY lookChanged)
    Q_PROPERTY(QColor swimColor MEMBER swimColor NOTIFY lookChanged)
    Q_PROPERTY(QColor bikeColor MEMBER bikeColor NOTIFY lookChanged)
    Q_PROPERTY(QColor runColor MEMBER runColor NOTIFY lookChanged)

public:
    explicit StageProfileView(QQuickItem* parent = nullptr);
    ~StageProfileView() override;

    const StagePtr& stagey() const { return _stagey; }
    /// Holds one use of the stage's route until another stage, or none, is set.
    void setStagey(StagePtr stage);

    double profilePercentHeight = ProfileGeometry::DefaultPercentHeight;
    bool blackMode = true; ///< Light drawing for a dark background.
    bool drawElevation = true;
    QColor swimColor = legColor("swimColor");
    QColor bikeColor = legColor("bikeColor");
    QColor runColor = legColor("runColor");
    QColor PROFILE_COLOR{0xF9A020}; ///< For any other leg, unless the style "profileColor" is defined.

    // Worked out by every layout.
    bool drawMarkers = true;
    bool drawLabels = true;
    bool shortLabels = false;
    bool drawRiders = true;
    double baseElevation = 0;
    double maxElevation = 0;
    double elevationRange = 0;
    QRectF profileRect;

    ObservableList<CourseMarkerAnnotation> markers;
    ObservableList<AthleteAnnotation> riders;
    ObservableList<BaseAnnotation> annotations; ///< Both kinds, in the order made.

signals:
    void lookChanged();

protected:
    void geometryChange(const QRectF& now, const QRectF& before) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void updatePolish() override;

private:
    /// The labels of one scale, and the look that they were given.
    struct Texts {
        std::vector<std::unique_ptr<QQuickItem>> items;
        QVariantMap look;
    };

    void routeLoaded();
    void routeUnloaded();
    void riderGpsLoaded();
    void removeAllAnnotations();
    void invalidate();

    void layoutSubviews(const ProfileGeometry& geometry);
    template <class Annotation>
    std::vector<AnnotationItems*> itemsFor(const ObservableList<Annotation>& list, int limit);
    void drawBackdrop(const ProfileGeometry& geometry);
    void updateMileMarkers(const ProfileGeometry& geometry);
    void resizeTexts(Texts& texts, std::size_t count);
    QColor colorFor(const QString& legType) const;
    QColor textColor() const;
    QColor lineColor() const;

    StagePtr _stagey;
    RoutePtr _route;
    Subscriptions _subscriptions;

    ProfileBackdrop _backdrop{this};
    Texts _elevations;
    Texts _mileMarkers;
    /// Made by the first layout that has room for them, as a race file can hold any number of markers.
    std::map<const BaseAnnotation*, AnnotationItems> _items;
};

} // namespace fq::profile
