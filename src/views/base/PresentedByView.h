#pragma once

#include "components/LayoutItem.h"

namespace fq {

/// The strip that names a sponsor. It has no height until it is given a picture, and shows once that is
/// ready.
class PresentedByView : public fq::LayoutItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PresentedByView(QQuickItem* parent = nullptr);

    /// An empty source hides the strip again.
    void setSource(const QString& source);

protected:
    void createChildren() override;

private:
    Subscription _pictureReady;
};

} // namespace fq
