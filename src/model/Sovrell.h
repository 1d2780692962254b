#pragma once

#include "model/Config.h"
#include "model/Tour.h"
#include "model/feeds/ContentLoaders.h"
#include "model/feeds/GeoChecker.h"
#include "model/feeds/ResultsLoader.h"
#include "model/feeds/TourLoader.h"
#include "model/feeds/ToursLoader.h"
#include "model/feeds/TriGpsLoader.h"
#include "utilities/xml/VersionsManager.h"

namespace fq {

/// Drives every load of the app: the races list, the chosen race, the organisers' parameters, the live
/// athletes, and whatever content the race asks for. It holds at most one race at a time.
class Sovrell : public QObject, public EventDispatcher, public Singleton<Sovrell> {
    Q_OBJECT
    Q_PROPERTY(fq::TourPtr tour READ tour NOTIFY tourChanged)

public:
    static constexpr EventType<> ToursLoaded{"Sovrell_ToursLoaded"};
    static constexpr EventType<> ConfigLoaded{"Sovrell_ConfigLoaded"};
    static constexpr EventType<> ConfigError{"Sovrell_ConfigError"};
    static constexpr EventType<> GeoLoaded{"Sovrell_GeoLoaded"};
    static constexpr EventType<> TourWillUnload{"Sovrell_TourWillUnload"};
    static constexpr EventType<> TourUnloaded{"Sovrell_TouUnloaded"};
    static constexpr EventType<> TourError{"Sovrell_TourError"};
    static constexpr EventType<> TourLoaded{"Sovrell_TourLoaded"};
    static constexpr EventType<> ParamsChanged{"Sovrell_ParamsChanged"};

    static inline const QString AlertKey = QStringLiteral("alert_android");
    static inline const QString WelcomeURLKey = QStringLiteral("welcome_url");
    static inline const QString ImageAdvertisementKey = QStringLiteral("mobile_image_advert_info");

    /// Once a configuration has set it, it stays set: parameters are then fetched before each race.
    static inline bool debug = false;

    Sovrell();

    /// Fetches the races list into `tours`, once. The loader is for a caller that wants to hear of a failure.
    ToursLoader& load();
    void loadWithTourID(qint64 id);
    /// Loads the race that a configuration document names, with the document's settings.
    void loadConfig(const QString& url);
    /// Forgets the race and stops every feed.
    void unload();

    /// None while no race is loaded, and while one is loading.
    TourPtr tour() const { return _tour; }

    QString getParamStringForKeyWithDefault(const QString& key, const QString& fallback,
                                            bool emptyMeansDefault = false) const;
    double getParamNumberForKeyWithDefault(const QString& key, double fallback) const;

    bool networkConnected() const { return _networkConnected; }
    /// When the network comes back, every poll goes out at once.
    void setNetworkConnected(bool connected);

    Config& config = Config::instance();
    const ListPtr<Tour> tours = makeList<Tour>();
    /// The outcome of the country check. No load waits for it or depends on it.
    bool geoOkay = true;

signals:
    void tourChanged();

private:
    void configure();
    void configureFeeds();
    void startRace();
    void loadRaceDefinition();
    void raceLoaded();
    void serveOnDemand(Tour& tour);
    void forceStage(const Tour& tour) const;
    void applyFinishTimes();

    TourPtr _tour;
    bool _networkConnected = true;
    bool _raceLoading = false;
    bool _parametersFirst = false;
    bool _configFailed = false; ///< Since the configuration was last asked for.
    const std::shared_ptr<KeyValueDictionary> _parameters = std::make_shared<KeyValueDictionary>();

    const std::shared_ptr<VersionsManager> _versions = std::make_shared<VersionsManager>();
    std::unique_ptr<ToursLoader> _toursLoader;
    TourLoader _tourLoader;
    ResultsLoader _results;
    StandingsLoader _standings;
    PlaysLoader _plays;
    PhotosLoader _photos;
    VideosLoader _videos;
    TwitterLoader _tweets;
    TriGpsLoader _live;
    GeoChecker _geo;
    KeyValueLoader _parametersLoader;

    Subscriptions _subscriptions;
    Subscriptions _raceSubscriptions;
    Subscription _toursLoaded;
};

} // namespace fq
