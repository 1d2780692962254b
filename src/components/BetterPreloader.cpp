/*
 * Sizes and centres the splash picture, and sends `Complete` once the app is ready and the picture
 * has been up long enough. Settings, size, first frame and readiness may arrive in any order, so
 * each handler calls a step that returns early until it has what it needs.
 */
#include "components/BetterPreloader.h"

#include "platform/Clock.h"

namespace fq {

void BetterPreloader::initialize(StartUpSettings settings)
{
    _info = std::move(settings);
    prepareImage();
}

QString BetterPreloader::getImageClass(const QString& aspect, double density, double resolution) const
{
    if (!_info)
        return {};
    const auto* dynamicSource = std::get_if<SplashChooser>(&_info->splashPicture);
    return dynamicSource ? (*dynamicSource)(aspect, density, resolution)
                         : std::get<QString>(_info->splashPicture);
}

void BetterPreloader::frameShown()
{
    if (!splashImage || _displayTimeStart)
        return;
    _displayTimeStart = Clock::instance().uptime();
    // The app may have been ready before this frame, and would otherwise wait for good.
    finishWhenDue();
}

void BetterPreloader::initializationComplete()
{
    _initialized = true;
    finishWhenDue();
}

void BetterPreloader::geometryChange(const QRectF& now, const QRectF& before)
{
    EventItem::geometryChange(now, before);
    prepareImage();
}

void BetterPreloader::prepareImage()
{
    // Once finished, `splashImage` may have been taken over, and a resize must not make another.
    if (!_info || _finished || size().isEmpty())
        return;
    const QString picture = getImageClass(width() < height() ? "portrait" : "landscape", _info->runtimeDPI,
                                          std::max(width(), height()));
    if (!picture.isEmpty()) {
        if (!splashImage)
            splashImage = makeItem<Picture>(*this, this);
        splashImage->setKeepAspect(false);
        splashImage->setSource(picture);
    }
    if (!splashImage)
        return;

    static const QHash<QString, Qt::AspectRatioMode> modes{{"letterbox", Qt::KeepAspectRatio},
                                                           {"zoom", Qt::KeepAspectRatioByExpanding},
                                                           {"stretch", Qt::IgnoreAspectRatio}};
    // In a 400x800 item, a 200x200 picture becomes 400x400 with "letterbox" and 800x800 with
    // "zoom", which overhangs the sides.
    QSizeF fitted = splashImage->naturalSize();
    if (modes.contains(_info->scaleMode))
        fitted.scale(size(), modes[_info->scaleMode]);
    else if (std::holds_alternative<SplashChooser>(_info->splashPicture))
        // Chosen for this density, so not scaled for it again.
        fitted /= mapRectToScene({0, 0, 1, 1}).width();
    QRectF place({}, fitted);
    place.moveCenter(boundingRect().center());
    splashImage->setSize(place.toRect().size());
    splashImage->setPosition(place.toRect().topLeft());
}

void BetterPreloader::finishWhenDue()
{
    if (!_initialized || _finished)
        return;
    const bool checkWaitTime = splashImage && _info->minimumDisplayTime > 0;
    if (checkWaitTime) {
        if (!_displayTimeStart)
            return;
        const double left =
            _info->minimumDisplayTime - static_cast<double>(Clock::instance().uptime() - *_displayTimeStart);
        // With a minimum of 1000 and 400 gone, 600 is left and the timer runs for 601. The extra 1
        // takes the next check past zero.
        if (left >= 0) {
            _wait.startOnce(left + 1, [this] { finishWhenDue(); });
            return;
        }
    }
    // Set before sending, so that a listener calling back in can't complete it twice.
    _finished = true;
    dispatchEvent(Complete);
}

} // namespace fq
