#pragma once

#include "model/Advertisement.h"
#include "platform/EventDispatcher.h"
#include "platform/Timer.h"

namespace fq {

class ApplicationBaseView;

/// Shows the organisers' image adverts above the shell's tab bar, one at a time and as often as their
/// parameters allow.
class Adverts : public QObject {
public:
    explicit Adverts(ApplicationBaseView& shell);

    /// Looks for an advert that is due, at intervals from now on.
    void startChecks();

    /// The advert shows once its picture has loaded, and is dropped when that takes too long.
    void showAdvertisementWithImageURL(const QString& imageURL, const QString& clickURL,
                                       const QString& reportURL);
    void showAdvertisement(AdvertisementPtr advert);
    void hideAdvertisement();

private:
    void checkParamsForAdvertisement();
    void dropPending();
    void fitPicture() const;
    void advertisementClicked();

    ApplicationBaseView& _shell;
    AdvertisementPtr _currentAdvertisement;
    AdvertisementPtr _lastAdvertisement;
    AdvertisementPtr _pendingAdvertisement;
    double _lastAdvertisementTime = 0;

    // In seconds. A wait that the parameters set stays in force when they stop naming it.
    double _advertWaitAfterLaunch = 120;
    double _advertWaitForRepeat = 600;
    double _advertWaitForCheck = 15;
    double _advertWaitToHide = 15;

    Timer _checkTimer;
    Timer _loadTimer;
    Timer _hideTimer;
    Subscription _pictureReady;
};

} // namespace fq
