#pragma once

#include "components/Picture.h"
#include "views/profile/BaseAnnotation.h"
#include "views/profile/geometry/AnnotationPlace.h"

#include <optional>

namespace fq::profile {

/// The icon, the label and the leader line of one annotation. They leave the profile when this ends.
class AnnotationItems {
public:
    struct Look {
        bool labels;
        bool shortLabels;
        QColor textColor;
        QColor lineColor;
    };

    AnnotationItems(BaseAnnotation& annotation, QQuickItem& profile);

    /// What the annotation asks of the layout.
    AnnotationPlace request() const;
    void show(const AnnotationPlace& place, const Look& look);
    void hide();

private:
    const BaseAnnotation& _annotation;
    Picture _icon;
    std::unique_ptr<QQuickItem> _label;
    std::unique_ptr<QQuickItem> _leader;
    std::optional<bool> _shortFont; ///< Whether the label has the small font; none before it has either.
};

} // namespace fq::profile
