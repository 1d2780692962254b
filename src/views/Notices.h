#pragma once

#include "platform/Folders.h"
#include "platform/Timer.h"
#include "utilities/xml/KeyValueLoader.h"

#include <list>

namespace fq {

class ApplicationBaseView;

/// Has the shell show each of the organisers' alerts and welcome pages once, also across runs.
/// It keeps the user defaults, which are where a welcome page is remembered.
class Notices {
public:
    explicit Notices(ApplicationBaseView& shell) : _shell(shell) {}

    void paramsChanged();
    void checkForWelcomeScreen();

    /// The read ends in a later turn. A file that is missing or damaged changes nothing.
    void loadUserDefaults();
    std::optional<QString> getUserDefault(const QString& key) const
    {
        return _userDefaults->valueForKey(key);
    }
    /// Rewrites the file at once.
    void setUserDefault(const QString& key, const QString& value);

private:
    ApplicationBaseView& _shell;
    bool _firstTimeSettingAlert = true;
    QString _lastAlertShown;
    QString _defaultWelcomePageURL;
    std::list<Timer> _welcomeTimers;

    const QString _userDefaultsFile = Folders::UserDefaultsFile;
    const std::shared_ptr<KeyValueDictionary> _userDefaults = std::make_shared<KeyValueDictionary>();
    KeyValueLoader _userDefaultsLoader;
};

} // namespace fq
