#include "views/SplashView.h"

#include "components/Picture.h"

namespace fq {

void SplashView::createChildren()
{
    loadLayout("views/SplashViewLayout.qml");
    connect(this, &SplashView::widthChanged, this, &SplashView::changed);
    connect(this, &SplashView::heightChanged, this, &SplashView::changed);
    // It is built in, so it is ready at once or never.
    if (part<Picture>("ready")->isReady())
        noteReady(_imageReady);
}

void SplashView::noteReady(bool& flag)
{
    if (assign(this, flag, true, &SplashView::changed) && _imageReady && _toursReady)
        dispatchEvent(ReadyImageReady);
}

} // namespace fq
