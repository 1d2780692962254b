/*
 * Decides when an alert or a welcome page is new enough to show. Each change of the parameters
 * compares the alert text with the last one and then checks the welcome address against the user
 * defaults. Alerts are remembered in the device store, welcome pages in the defaults file.
 */
#include "views/Notices.h"

#include "model/Sovrell.h"
#include "platform/DeviceStore.h"
#include "utilities/general/FileUtils.h"
#include "utilities/general/NetUtils.h"
#include "views/ApplicationBaseView.h"

namespace fq {
namespace {

constexpr auto StoredAlertKey = "alertMessageText";
constexpr double WelcomeDelay = 4000;

} // namespace

void Notices::paramsChanged()
{
    DeviceStore& store = DeviceStore::named("Sovrell");
    // The stored text is read on the first call only; after that the member is what counts.
    if (std::exchange(_firstTimeSettingAlert, false))
        _lastAlertShown = store.value(StoredAlertKey).value_or(QString());
    const QString text = Sovrell::instance().getParamStringForKeyWithDefault(Sovrell::AlertKey, {});
    if (!text.isEmpty() && text != _lastAlertShown) {
        _shell.showAlert(text);
        store.setValue(StoredAlertKey, text);
    }
    // Also taken when empty: within one run, an alert that is withdrawn and then set again shows
    // twice. The store keeps the old text, so a restart does not show it again.
    _lastAlertShown = text;
    checkForWelcomeScreen();
}

void Notices::checkForWelcomeScreen()
{
    const QString url =
        Sovrell::instance().getParamStringForKeyWithDefault(Sovrell::WelcomeURLKey, _defaultWelcomePageURL);
    // Returning before the address is remembered lets a later call, once the app has loaded, still
    // show the page.
    if (!_shell.applicationLoaded || url.isEmpty() || getUserDefault(Sovrell::WelcomeURLKey) == url)
        return;
    // Remembered before the delay starts, so another check in the meantime does not queue the page
    // again.
    setUserDefault(Sovrell::WelcomeURLKey, url);
    // Finished timers are cleared here, not in their own callbacks. A list leaves the running ones
    // where they are.
    _welcomeTimers.remove_if([](const Timer& timer) { return !timer.isRunning(); });
    _welcomeTimers.emplace_back().startOnce(WelcomeDelay,
                                            [this, url] { _shell.showAboutView("Welcome", url); });
}

void Notices::loadUserDefaults()
{
    _userDefaultsLoader.loadDictionaryFromURL(_userDefaults, NetUtils::NSURL_DOCUMENTS + _userDefaultsFile);
}

void Notices::setUserDefault(const QString& key, const QString& value)
{
    _userDefaults->setValueForKey(value, key);
    // A failure is logged, and the value holds for this run.
    if (const auto text = KeyValueLoader::writeDictionaryToXML(*_userDefaults))
        std::ignore = FileUtils::writeFileWithContents(_userDefaultsFile, *text);
}

} // namespace fq
