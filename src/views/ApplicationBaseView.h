#pragma once

#include "components/Picture.h"
#include "model/ModelEvents.h"
#include "platform/NetworkMonitor.h"
#include "skins/TabbedViewNavigator.h"
#include "views/Adverts.h"
#include "views/AlertView.h"
#include "views/Notices.h"
#include "views/SplashView.h"
#include "views/SponsorAnswers.h"
#include "views/ToursView.h"
#include "views/base/TitleCloseWebView.h"

namespace fq {

/// The shell. It starts the app, shows either the races list or one race's five tabs, lays alerts and pages
/// over them, and ends the app after a while in the background. It owns no feed: all data comes from
/// `Sovrell`.
class ApplicationBaseView : public EventItem, public SponsorAnswers {
public:
    ApplicationBaseView();
    ~ApplicationBaseView() override;

    /// Start-up. The preloader's picture, if there is one, stays until the splash screen is ready.
    virtual void applicationCompleteHandler(ItemPtr<Picture> preloaderImage);

    /// Over everything. With an empty label the alert has no button, and the caller hides it.
    QPointer<AlertView> showAlert(const QString& text, const QString& buttonLabel = "Okay");
    void showSplashMessage(const QString& text);
    /// Lays a titled web page over everything, unless one is open already.
    void showAboutView(const QString& title, const QString& url);
    TitleCloseWebView* currentAboutView() const { return _currentAboutView.get(); }

    void loadUserDefaults() { _notices.loadUserDefaults(); }
    std::optional<QString> getUserDefault(const QString& key) const { return _notices.getUserDefault(key); }
    void setUserDefault(const QString& key, const QString& value) { _notices.setUserDefault(key, value); }

    void showAdvertisementWithImageURL(const QString& imageURL, const QString& clickURL,
                                       const QString& reportURL)
    {
        _adverts.showAdvertisementWithImageURL(imageURL, clickURL, reportURL);
    }
    void showAdvertisement(const AdvertisementPtr& advert) { _adverts.showAdvertisement(advert); }
    void hideAdvertisement() { _adverts.hideAdvertisement(); }

    static TourPtr tour();
    static QString version();

    /// When set, the race of this configuration document is loaded after the splash screen, without a pick.
    QString configURL;
    double timeAppStarted = 0;
    double minimumSplashTime = 1000;
    double waitBeforeExit = 300000;
    /// True from the first race loaded on.
    bool applicationLoaded = false;

    const ItemPtr<ViewNavigator> toursViewNavigator;
    const ItemPtr<TabbedViewNavigator> tabbedNavigator;
    const ItemPtr<ViewNavigator> ridersView;
    const ItemPtr<ViewNavigator> dataView;
    const ItemPtr<ViewNavigator> profileView;
    const ItemPtr<ViewNavigator> mapView;
    const ItemPtr<ViewNavigator> extrasView;

protected:
    /// Copies the install folder's data to the storage folder; false when that failed.
    virtual bool dumpFiles() { return true; }
    virtual void setupSponsorsAndImages() {}

    void setupNavigator();
    /// Takes every tab back to its first screen.
    void resetNavigator();
    void leftButtonClicked() { showTours(); }
    void toursLeftButtonClicked() { showNavigators(); }

    void toursLoaded();
    void toursView_selectedItemChangedHandler();
    void tourLoaded();
    void announceStatus();

    void onDeactivateApp();
    void onActivateApp();
    static void closeApp();

    void splashView_continueHandler();
    void removePreloaderImage();
    void removePreloaderImageNow() { _preloaderImage.reset(); }

    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void showSplash(ItemPtr<Picture> preloaderImage);
    void copyFilesOnFirstRun();
    void loadTours();
    void showTours();
    void showNavigators();
    void removeSplash();
    void showLoadingAlert();
    void hideLoadingAlert();
    void tourWillUnload() { resetNavigator(); }
    void tourError();
    void aboutViewClosed();
    void disableCoveredLayers();
    ToursView& toursView() const;

    ItemPtr<Picture> _preloaderImage;
    ItemPtr<SplashView> _splashView;
    bool _splashAlreadyHidden = false;
    QPointer<AlertView> _tourLoadingView;
    /// A race that failed may still come, once a network's login page lets it through.
    QPointer<AlertView> _tourErrorView;
    ItemPtr<TitleCloseWebView> _currentAboutView;
    Notices _notices{*this};
    Adverts _adverts{*this};
    std::optional<NetworkMonitor> _monitor;
    double _originalFrameRate = 0;

    Timer _preloaderTimer;
    Timer _splashTimer;
    Timer _toursRetry;
    Timer _closeTimer;
    Subscriptions _subscriptions;
    Subscription _toursFailure;
    Subscription _aboutViewDone;
};

} // namespace fq
