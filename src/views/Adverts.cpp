/*
 * Shows one image advert at a time, in the skin of the shell's tabbed navigator. A repeating check
 * reads the parameters and, when an advert is due, starts loading its picture. The advert is
 * pending until the picture is ready or the load times out, then current until it is hidden by its
 * timer or a tap. The last one shown is remembered with its time, which decides when the same
 * image may return.
 */
#include "views/Adverts.h"

#include "model/Sovrell.h"
#include "platform/HttpClient.h"
#include "skins/AdvertTabbedViewNavigatorSkin.h"
#include "utilities/general/Conversions.h"
#include "utilities/general/DateUtils.h"
#include "utilities/general/NetUtils.h"
#include "utilities/general/StringUtils.h"
#include "views/ApplicationBaseView.h"

namespace fq {
namespace {

constexpr double LoadTimeout = Conversions::secondsToMilliseconds(10);
/// Of the app's height. A tall picture, or a phone on its side, would otherwise leave no room for the race.
constexpr double LargestShare = 0.6;

/// Takes the parameter's value into `seconds` when there is one, and gives the wait in milliseconds.
double readWait(double& seconds, const QString& key)
{
    // The parameter is in seconds, while the timers and the differences between times here are in
    // milliseconds: 120 is kept in `seconds` and comes back as 120000. The value read becomes the
    // default of the next call.
    seconds = Sovrell::instance().getParamNumberForKeyWithDefault(key, seconds);
    return Conversions::secondsToMilliseconds(seconds);
}

} // namespace

Adverts::Adverts(ApplicationBaseView& shell) : _shell(shell)
{
    // The picture's limits come from the shell's size, so each change of it, such as a turn of the
    // phone, has to fit the picture again.
    connect(&shell, &QQuickItem::widthChanged, this, &Adverts::fitPicture);
    connect(&shell, &QQuickItem::heightChanged, this, &Adverts::fitPicture);
    connect(&shell.tabbedNavigator->skin(), &AdvertTabbedViewNavigatorSkin::advertisementClicked, this,
            &Adverts::advertisementClicked);
}

void Adverts::startChecks()
{
    _checkTimer.startRepeating(Conversions::secondsToMilliseconds(_advertWaitForCheck),
                               [this] { checkParamsForAdvertisement(); });
}

void Adverts::showAdvertisementWithImageURL(const QString& imageURL, const QString& clickURL,
                                            const QString& reportURL)
{
    if (imageURL.isEmpty())
        return;
    const std::shared_ptr<Picture> picture = makeItem<Picture>(_shell);
    const auto advert = std::make_shared<Advertisement>();
    advert->imageURL = imageURL;
    advert->clickURL = clickURL;
    advert->reportURL = reportURL;
    advert->image = picture;

    // Set before the source, because the ready handler shows whatever is pending at that moment.
    _pendingAdvertisement = advert;
    _loadTimer.startOnce(LoadTimeout, [this] { dropPending(); });
    _pictureReady = picture->addEventListener(Picture::Ready, [this] {
        showAdvertisement(_pendingAdvertisement);
        dropPending();
    });
    // Last, because a picture that has been shown before is ready at once.
    picture->setSource(NetUtils::urlAfterSmartDecoding(imageURL));
}

void Adverts::showAdvertisement(AdvertisementPtr advert)
{
    _shell.tabbedNavigator->skin().setAdvertisement(qobject_cast<QQuickItem*>(advert->image.get()));
    fitPicture();
    // The last advert stays after the current one is cleared, so that
    // `checkParamsForAdvertisement` can compare image URLs.
    _currentAdvertisement = _lastAdvertisement = std::move(advert);
    _lastAdvertisementTime = DateUtils::now();

    // A timer left from the previous advert would hide this one too early. With a wait of 0 no new
    // timer starts, and the advert stays until it is tapped, replaced or hidden by a caller.
    _hideTimer.stop();
    if (const double wait = readWait(_advertWaitToHide, "mobile_image_advert_wait_to_hide"); wait > 0)
        _hideTimer.startOnce(wait, [this] { hideAdvertisement(); });
    if (!_currentAdvertisement->reportURL.isEmpty())
        HttpClient::instance().send(_currentAdvertisement->reportURL);
}

void Adverts::hideAdvertisement()
{
    // The time moves only when an advert was really up, so a second call does not put off the
    // repeat. The wait for a repeat therefore counts from the hiding, not from the showing.
    if (std::exchange(_currentAdvertisement, nullptr))
        _lastAdvertisementTime = DateUtils::now();
    _shell.tabbedNavigator->skin().setAdvertisement(nullptr);
}

void Adverts::checkParamsForAdvertisement()
{
    // A pending advert counts as well, or a check during a slow load would start another over it.
    if (_currentAdvertisement || _pendingAdvertisement || _shell.currentAboutView())
        return;
    const double now = DateUtils::now();
    if (now - _shell.timeAppStarted
        < readWait(_advertWaitAfterLaunch, "mobile_image_advert_wait_after_launch"))
        return;
    const auto info = StringUtils::dictionaryFromInfoString(
        Sovrell::instance().getParamStringForKeyWithDefault(Sovrell::ImageAdvertisementKey, {}));
    const QString imageURL = info.value("imageURL");
    if (imageURL.isEmpty())
        return;
    const double repeat = readWait(_advertWaitForRepeat, "mobile_image_advert_wait_for_repeat");
    // An image URL other than the last one shown is due at once. The same one returns only after
    // the repeat wait, 600 seconds by default, and not at all when that is 0 or less.
    const bool isNew = !_lastAdvertisement || _lastAdvertisement->imageURL != imageURL;
    if (isNew || (repeat > 0 && now - _lastAdvertisementTime > repeat))
        showAdvertisementWithImageURL(imageURL, info.value("clickURL"), info.value("reportURL"));
}

void Adverts::dropPending()
{
    // `_lastAdvertisement` is left alone, so an advert whose picture timed out still counts as
    // new, and the next check tries it again.
    _pictureReady = {};
    _loadTimer.stop();
    _pendingAdvertisement.reset();
}

void Adverts::fitPicture() const
{
    if (QQuickItem* picture = _shell.tabbedNavigator->skin().advertisement()) {
        const QSizeF natural(picture->implicitWidth(), picture->implicitHeight());
        const QSizeF room(_shell.width(), _shell.height() * LargestShare);
        // In whole pixels, or the content above would end on a blurred edge.
        picture->setSize(natural.scaled(natural.boundedTo(room), Qt::KeepAspectRatio).toSize());
    }
}

void Adverts::advertisementClicked()
{
    // Hiding clears `_currentAdvertisement`, so the click URL has to be used first.
    if (_currentAdvertisement && !_currentAdvertisement->clickURL.isEmpty())
        _shell.showAboutView("", _currentAdvertisement->clickURL);
    hideAdvertisement();
}

} // namespace fq
