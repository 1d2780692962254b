/*
 * Runs the app's outermost view, from the splash through the list of races to the tabs of one
 * race. `applicationCompleteHandler` starts it all: it shows the splash, subscribes to `Sovrell`
 * and then loads the list. Picking a race, or a configuration URL, loads a race, whose outcome
 * arrives at `tourLoaded` or `tourError`. The list and the tabs are two layers that fill the view
 * and take turns, while alerts and the web view lie above and disable what they cover. Leaving the
 * app starts a timer that closes it unless the user comes back.
 */
#include "views/ApplicationBaseView.h"

#include "model/Sovrell.h"
#include "platform/Folders.h"
#include "platform/LifeCycle.h"
#include "utilities/general/DateUtils.h"
#include "utilities/general/FileUtils.h"
#include "views/AthletesDataView.h"
#include "views/ExtrasView.h"
#include "views/TodaysStageMapView.h"
#include "views/TodaysStageProfileView.h"
#include "views/TourAthletesView.h"

#include <QFileInfo>

namespace fq {
namespace {

// The two delays are milliseconds, as the timers take them, and the last is frames per second.
constexpr double PreloaderLinger = 500;
constexpr double ToursRetryDelay = 5000;
constexpr double BackgroundFrameRate = 1;

template <class FirstScreen>
ItemPtr<ViewNavigator> navigatorFor(QObject& owner)
{
    return makeItem<ViewNavigator>(owner, classOf<FirstScreen>());
}

void hideAlert(QPointer<AlertView>& alert)
{
    // The user may have closed the alert already, in which case the guarded pointer is null and
    // there is nothing to hide. It is cleared before the call, so hiding twice does no harm.
    if (AlertView* shown = std::exchange(alert, nullptr))
        shown->hide();
}

} // namespace

// The five tab navigators are made with `*tabbedNavigator` as their owner, so that member must be
// constructed before them. The order of declaration in the class decides this, not the order of
// this list.
ApplicationBaseView::ApplicationBaseView()
    : toursViewNavigator(navigatorFor<ToursView>(*this)),
      tabbedNavigator(makeItem<TabbedViewNavigator>(*this)),
      ridersView(navigatorFor<TourAthletesView>(*tabbedNavigator)),
      dataView(navigatorFor<AthletesDataView>(*tabbedNavigator)),
      profileView(navigatorFor<TodaysStageProfileView>(*tabbedNavigator)),
      mapView(navigatorFor<TodaysStageMapView>(*tabbedNavigator)),
      extrasView(navigatorFor<ExtrasView>(*tabbedNavigator))
{
    toursViewNavigator->fill(*this);
    tabbedNavigator->fill(*this);
    tabbedNavigator->setVisible(false);
}

ApplicationBaseView::~ApplicationBaseView()
{
    // Another object may have become the delegate since, and must then keep its place. Otherwise
    // the static pointer would outlive this view.
    if (SponsorHelper::delegate == this)
        SponsorHelper::delegate = nullptr;
}

void ApplicationBaseView::applicationCompleteHandler(ItemPtr<Picture> preloaderImage)
{
    // Taken first, because both the shortest splash time and the adverts' wait after launch are
    // measured from it.
    timeAppStarted = DateUtils::now();
    SponsorHelper::delegate = this;
    setupSponsorsAndImages();
    toursViewNavigator->setActive(true);
    showSplash(std::move(preloaderImage));
    copyFilesOnFirstRun();
    loadUserDefaults();

    // The listeners are in place before `loadTours`, so that no outcome of the load can be missed.
    // A configuration that fails ends in the same way as a race that fails.
    Sovrell& sovrell = Sovrell::instance();
    _subscriptions << sovrell.addEventListener(Sovrell::ToursLoaded, [this] { toursLoaded(); });
    _subscriptions << sovrell.addEventListener(Sovrell::TourWillUnload, [this] { tourWillUnload(); });
    _subscriptions << sovrell.addEventListener(Sovrell::TourLoaded, [this] { tourLoaded(); });
    _subscriptions << sovrell.addEventListener(Sovrell::TourError, [this] { tourError(); });
    _subscriptions << sovrell.addEventListener(Sovrell::ConfigError, [this] { tourError(); });
    _subscriptions << sovrell.addEventListener(Sovrell::ParamsChanged, [this] { _notices.paramsChanged(); });
    _subscriptions << toursView().addEventListener(ListView::SelectedItemChanged,
                                                   [this] { toursView_selectedItemChangedHandler(); });
    loadTours();

    LifeCycle& lifeCycle = LifeCycle::instance();
    _subscriptions << lifeCycle.addEventListener(LifeCycle::Deactivate, [this] { onDeactivateApp(); });
    _subscriptions << lifeCycle.addEventListener(LifeCycle::Activate, [this] { onActivateApp(); });
    lifeCycle.keepAwake();
}

QPointer<AlertView> ApplicationBaseView::showAlert(const QString& text, const QString& buttonLabel)
{
    return AlertView::showMessage(text, *this, buttonLabel);
}

void ApplicationBaseView::showSplashMessage(const QString& text)
{
    if (_splashView)
        _splashView->setError(text);
    // The user may already have tapped on to the empty list.
    toursView().setProperty("comingSoonMessage", text);
}

void ApplicationBaseView::showAboutView(const QString& title, const QString& url)
{
    // One web view at a time: a request made while one is open is dropped, not queued.
    if (_currentAboutView)
        return;
    _currentAboutView = makeItem<TitleCloseWebView>(*this);
    _currentAboutView->setTitle(title);
    _currentAboutView->setUrl(url);
    _aboutViewDone =
        _currentAboutView->addEventListener(TitleCloseWebView::Done, [this] { aboutViewClosed(); });
    _currentAboutView->fill(*this);
    _currentAboutView->complete();
}

TourPtr ApplicationBaseView::tour()
{
    return Sovrell::instance().tour();
}

QString ApplicationBaseView::version()
{
    return Settings::version();
}

void ApplicationBaseView::setupNavigator()
{
    // Runs for each race that loads. The tabs get plain pointers, and the navigators still belong
    // to this view.
    tabbedNavigator->setNavigators({{"Athletes", "tab_athletes", ridersView.get()},
                                    {"Data", "tab_data", dataView.get()},
                                    {"Profile", "tab_profile", profileView.get()},
                                    {"Map", "tab_map", mapView.get()},
                                    {"Extras", "tab_extras", extrasView.get()}});
    // The listeners below are added for the first race only, or each later race would make a tap
    // on the button count once more. `tourLoaded` therefore sets the flag after this call.
    if (applicationLoaded)
        return;
    _subscriptions << tabbedNavigator->addEventListener(BaseView::LeftButtonClicked,
                                                        [this] { leftButtonClicked(); });
    _subscriptions << toursViewNavigator->addEventListener(BaseView::LeftButtonClicked,
                                                           [this] { toursLeftButtonClicked(); });
}

void ApplicationBaseView::resetNavigator()
{
    for (const auto* navigator : {&ridersView, &dataView, &profileView, &mapView, &extrasView})
        (*navigator)->popToFirstView();
}

void ApplicationBaseView::toursLoaded()
{
    if (_splashView)
        _splashView->toursLoaded();
    // Takes away the failure text that `loadTours` may have put up while it was retrying.
    showSplashMessage("");
}

void ApplicationBaseView::toursView_selectedItemChangedHandler()
{
    // With no race selected the cast gives null, and nothing is loaded.
    if (const auto race = std::dynamic_pointer_cast<Tour>(toursView().selectedItem())) {
        showLoadingAlert();
        Sovrell::instance().loadWithTourID(race->tour_id);
    }
}

void ApplicationBaseView::tourLoaded()
{
    hideLoadingAlert();
    hideAlert(_tourErrorView);
    setupNavigator();
    showNavigators();
    // A race from a configuration document was not picked, and needs the way back all the same.
    toursView().offerCancel();
    // The network monitor and the advert checks start with the first race and run on through later
    // ones. The exchange makes this block run once.
    if (!std::exchange(applicationLoaded, true)) {
        _monitor.emplace(Settings::instance().server + "/crossdomain.xml");
        _subscriptions << _monitor->addEventListener(NetworkMonitor::Status, [this] { announceStatus(); });
        _monitor->start();
        _adverts.startChecks();
    }
    _notices.checkForWelcomeScreen();
    BaseView::reportPageView("launch");
}

void ApplicationBaseView::announceStatus()
{
    // Counts as not connected while there is no monitor.
    Sovrell::instance().setNetworkConnected(_monitor && _monitor->available());
}

void ApplicationBaseView::onDeactivateApp()
{
    // A running timer means that the app is already on its way out, and a second event must not
    // extend the wait.
    if (Sovrell::debug || _closeTimer.isRunning())
        return;
    _closeTimer.startOnce(waitBeforeExit, closeApp);
    // Saved once, with 0 meaning not yet. Reading it again later could take the background rate of
    // 1 for the original, and the app would then stay at that rate after its return.
    if (_originalFrameRate == 0)
        _originalFrameRate = LifeCycle::instance().frameRate();
    LifeCycle::instance().setFrameRate(BackgroundFrameRate);
}

void ApplicationBaseView::onActivateApp()
{
    _closeTimer.stop();
    if (_originalFrameRate != 0)
        LifeCycle::instance().setFrameRate(_originalFrameRate);
}

void ApplicationBaseView::closeApp()
{
    LifeCycle::instance().exit();
}

void ApplicationBaseView::splashView_continueHandler()
{
    // Only the first Continue counts. A later one would bring back the list of races and load the
    // configuration again.
    if (std::exchange(_splashAlreadyHidden, true))
        return;
    const auto leaveSplash = [this] {
        showTours();
        if (!configURL.isEmpty()) {
            showLoadingAlert();
            Sovrell::instance().loadConfig(configURL);
        }
    };
    // Never longer than the minimum, even if the device's clock was set back meanwhile.
    const double left = std::min(minimumSplashTime - (DateUtils::now() - timeAppStarted), minimumSplashTime);
    if (left > 0)
        _splashTimer.startOnce(left, leaveSplash);
    else
        leaveSplash();
}

void ApplicationBaseView::removePreloaderImage()
{
    // The preloader picture lies beneath the splash, so it can stay for another half second once
    // the splash reports its image ready.
    _preloaderTimer.startOnce(PreloaderLinger, [this] { removePreloaderImageNow(); });
}

void ApplicationBaseView::itemChange(ItemChange change, const ItemChangeData& value)
{
    EventItem::itemChange(change, value);
    // Each alert or web view that comes or goes changes which layers are covered. Qt sends these
    // changes after it has updated the list of children.
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange)
        disableCoveredLayers();
}

void ApplicationBaseView::showSplash(ItemPtr<Picture> preloaderImage)
{
    _preloaderImage = std::move(preloaderImage);
    if (_preloaderImage) {
        // Qt keeps two parents: the first governs the object's lifetime and the second where it is
        // drawn. The splash is added afterwards, and so lies on top.
        _preloaderImage->setParent(this);
        _preloaderImage->setParentItem(this);
    }
    _splashView = makeItem<SplashView>(*this);
    _splashView->setVersion(version());
    _subscriptions << _splashView->addEventListener(SplashView::ReadyImageReady,
                                                    [this] { removePreloaderImage(); });
    _subscriptions << _splashView->addEventListener(SplashView::Continue,
                                                    [this] { splashView_continueHandler(); });
    _splashView->fill(*this);
    _splashView->complete();
}

void ApplicationBaseView::copyFilesOnFirstRun()
{
    // A failure is logged where it happens. Without the marker, the next start tries again.
    const QString marker = Folders::versionMarker();
    if (!QFileInfo::exists(Folders::instance().storage() + u'/' + marker) && dumpFiles())
        std::ignore = FileUtils::writeFileWithContents(marker, "dumped");
}

void ApplicationBaseView::loadTours()
{
    // Assigning the new subscription drops the one from the previous try, so a failure is handled
    // once. Each failure books the next try 5 seconds later, for as long as the loads fail.
    _toursFailure = Sovrell::instance().load().addEventListener(ToursLoader::Error, [this] {
        showSplashMessage("Can't get the list of races. Trying again...");
        _toursRetry.startOnce(ToursRetryDelay, [this] { loadTours(); });
    });
}

void ApplicationBaseView::showTours()
{
    tabbedNavigator->setVisible(false);
    toursViewNavigator->setActive(true);
    removeSplash();
}

void ApplicationBaseView::showNavigators()
{
    tabbedNavigator->setVisible(true);
    toursViewNavigator->setActive(false);
    removeSplash();
}

void ApplicationBaseView::removeSplash()
{
    // Both layers call this whenever they are shown, so it also runs when the splash is long gone.
    _splashView.reset();
    removePreloaderImageNow();
}

void ApplicationBaseView::showLoadingAlert()
{
    // The alert has no button, so one whose pointer was overwritten here could no longer be closed
    // by anybody.
    hideLoadingAlert();
    _tourLoadingView = showAlert("Getting race details...", {});
}

void ApplicationBaseView::hideLoadingAlert()
{
    hideAlert(_tourLoadingView);
}

void ApplicationBaseView::tourError()
{
    hideLoadingAlert();
    // A race that stayed selected could not be tapped again.
    toursView().clearSelection();
    // A new failure replaces the alert of the last one, so they don't pile up for the user to
    // close one by one.
    hideAlert(_tourErrorView);
    _tourErrorView = showAlert("Race data not available. Check your network connection?");
}

void ApplicationBaseView::aboutViewClosed()
{
    _aboutViewDone = {};
    // Clearing the member lets `showAboutView` open the next page. This is reached only from the
    // view's own Done event, so there is a view to dispose of.
    std::exchange(_currentAboutView, nullptr)->dispose();
}

// A disabled layer takes no taps or keys, and hides its native web view, which nothing could cover.
void ApplicationBaseView::disableCoveredLayers()
{
    const QList<QQuickItem*> layers = childItems();
    bool covered = false;
    // Goes from the topmost layer down. With the list, the tabs, a web view and an alert, in that
    // order, only the alert stays enabled. Once it is gone, the web view is enabled again and the
    // two below it stay disabled.
    std::for_each(layers.rbegin(), layers.rend(), [&](QQuickItem* layer) {
        layer->setEnabled(!covered);
        covered = covered || qobject_cast<AlertView*>(layer) || qobject_cast<TitleCloseWebView*>(layer);
    });
}

ToursView& ApplicationBaseView::toursView() const
{
    // The cast is unchecked. It relies on the active view of this navigator being the `ToursView`
    // that the constructor named as its first screen, so no other kind of screen may be pushed
    // onto it.
    return static_cast<ToursView&>(*toursViewNavigator->activeView());
}

} // namespace fq
