/*
 * Shows a sponsor's picture in a strip that starts hidden. setSource reserves the height at once,
 * and the Ready listener sizes the picture and reveals the strip.
 */
#include "views/base/PresentedByView.h"

#include "components/Picture.h"

namespace fq {
namespace {

constexpr QSizeF PictureBox(100, 30);

} // namespace

PresentedByView::PresentedByView(QQuickItem* parent) : LayoutItem(parent)
{
    setVisible(false);
}

void PresentedByView::setSource(const QString& source)
{
    complete();
    auto* picture = part<Picture>("sponsorImage");
    picture->setSource(source);
    setImplicitHeight(source.isEmpty() ? 0 : PictureBox.height());
    setVisible(picture->isReady());
}

void PresentedByView::createChildren()
{
    loadLayout("views/base/PresentedByViewLayout.qml");
    auto* picture = part<Picture>("sponsorImage");
    _pictureReady = picture->addEventListener(Picture::Ready, [this, picture] {
        // Keeps the proportions: a picture of 400 by 60 becomes 100 by 15.
        picture->setSize(QSizeF(picture->naturalSize()).scaled(PictureBox, Qt::KeepAspectRatio));
        setVisible(true);
    });
}

} // namespace fq
