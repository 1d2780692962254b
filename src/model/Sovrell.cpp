/*
 * Takes a race from its settings to running feeds, and tells listeners of each stage on the way.
 * The settings lead to `configure()`, which calls `startRace()` at once or when the versions have
 * loaded; that asks for the race definition, or for the parameters first. `raceLoaded()` then
 * hands the race to the feeds, publishes it and starts the live data. Plays, photos, videos,
 * results, standings and tweets wait until the race or a stage requests them. `unload()` undoes
 * all this and has to come before another configuration is loaded.
 */
#include "model/Sovrell.h"

#include "utilities/general/DateUtils.h"

namespace fq {
namespace {

/// Seconds; with the parameters first, the race waits for their answer.
constexpr double ParametersFirstTimeout = 3;
constexpr DocumentKind ParametersDocument{u"keyvalues", u"the parameters"};

} // namespace

Sovrell::Sovrell()
{
    // Serves both success and failure, so a race that waits for its parameters starts without them
    // if they fail. They go on being polled, and `_raceLoading` keeps later answers from loading
    // the race again.
    const auto parametersAnswered = [this] {
        if (_parametersFirst && !_raceLoading)
            loadRaceDefinition();
    };
    _subscriptions << config.addEventListener(Config::Loaded, [this] { configure(); });
    // Told once: the document is asked for again until it comes.
    _subscriptions << config.addEventListener(Config::Error, [this] {
        if (!std::exchange(_configFailed, true))
            dispatchEvent(ConfigError);
    });
    _subscriptions << _versions->addEventListener(VersionsManager::Loaded, [this] { startRace(); });
    _subscriptions << _tourLoader.addEventListener(TourLoader::Loaded, [this] { raceLoaded(); });
    _subscriptions << _tourLoader.addEventListener(TourLoader::Error, [this] { dispatchEvent(TourError); });
    _subscriptions << _parametersLoader.addEventListener(XMLLoader::Loaded, parametersAnswered);
    _subscriptions << _parametersLoader.addEventListener(XMLLoader::Error, parametersAnswered);
    // The finish times are applied first, so listeners to `ParamsChanged` find the stages up to
    // date.
    _subscriptions << _parameters->addEventListener(KeyValueDictionary::Changed, [this] {
        applyFinishTimes();
        dispatchEvent(ParamsChanged);
    });
    _subscriptions << _geo.addEventListener(XMLLoader::Loaded, [this] {
        geoOkay = _geo.geoOkay;
        dispatchEvent(GeoLoaded);
    });
}

// The loader returned belongs to this object and lives until the next call, which replaces it.
ToursLoader& Sovrell::load()
{
    _toursLoader = std::make_unique<ToursLoader>();
    _toursLoader->template_ = config.toursTemplate;
    _toursLoader->tours = tours;
    _toursLoaded =
        _toursLoader->addEventListener(ToursLoader::Loaded, [this] { dispatchEvent(ToursLoaded); });
    _toursLoader->loadTours();
    return *_toursLoader;
}

// `unload()` has to come first, as it resets `config` and would wipe the id just set.
void Sovrell::loadWithTourID(qint64 id)
{
    unload();
    config.loadWithTourID(static_cast<double>(id));
    configure();
}

void Sovrell::loadConfig(const QString& url)
{
    // Also clears the failure flag below, so that a new document can report its own first error.
    unload();
    _configFailed = false;
    config.loadString(
        url,
        // Without its configuration the app has no race at all, so it asks until the document comes.
        {.retry = XMLLoader::RetryUntilSuccess,
         .delay = WithoutItNoRaceDelay,
         .maxDelay = WithoutItNoRaceMaxDelay});
}

void Sovrell::unload()
{
    // Sent while the race is still whole, so listeners can let go of what they took from it.
    if (_tour)
        dispatchEvent(TourWillUnload);
    _raceLoading = false;
    geoOkay = true;
    // For the feeds this also drops the race and the template, which `configureFeeds()` and
    // `raceLoaded()` set again.
    for (XMLLoader* loader :
         std::initializer_list<XMLLoader*>{&_geo, &config, &_tourLoader, &_results, &_standings, &_plays,
                                           &_photos, &_videos, &_live, &_tweets, &_parametersLoader})
        loader->reset();
    // Left running, it would go on polling the old race, and could start a load when it settles.
    _versions->reset();
    _parameters->deleteAllKeys();

    // `old` keeps the race alive to the end of the block, after `_tour` has let it go. The
    // subscriptions go before `dispose()`, so nothing the race sends while it is disposed reaches
    // the loaders.
    if (const TourPtr old = _tour) {
        _raceSubscriptions.clear();
        old->dispose();
        assign(this, _tour, nullptr, &Sovrell::tourChanged);
        dispatchEvent(TourUnloaded);
    }
}

// For a key held with an empty value, `emptyMeansDefault` decides: true gives the fallback, false
// gives the empty text.
QString Sovrell::getParamStringForKeyWithDefault(const QString& key, const QString& fallback,
                                                 bool emptyMeansDefault) const
{
    const QString value = _parameters->valueForKeyWithDefault(key, fallback);
    return emptyMeansDefault && value.isEmpty() ? fallback : value;
}

double Sovrell::getParamNumberForKeyWithDefault(const QString& key, double fallback) const
{
    return _parameters->numberForKeyWithDefault(key, fallback);
}

void Sovrell::setNetworkConnected(bool connected)
{
    // `exchange` stores the new state and gives the old one, so a repeated report does nothing.
    if (connected == std::exchange(_networkConnected, connected))
        return;
    // First, or the attempts below would be answered from stored copies.
    _versions->reachable = connected;
    if (!connected)
        return;
    for (XMLLoader* loader : std::initializer_list<XMLLoader*>{
             &_standings, &_results, &_plays, &_photos, &_videos, &_live, &_tweets, &_parametersLoader})
        loader->loadAllWaitingLoads();
}

void Sovrell::configure()
{
    // Both flags are only ever switched on here: a later configuration without `debug` does not
    // switch them off.
    debug = debug || config.debug;
    _parametersFirst = _parametersFirst || debug;
    StringUtils::metric = config.useMetric;
    configureFeeds();

    // The check needs both an address and a list of countries; without either, `geoOkay` stays as
    // it was.
    if (!config.geoURL.isEmpty() && !config.geoAllowedCountries.isEmpty()) {
        _geo.url = config.geoURL;
        _geo.allowedCountries = config.geoAllowedCountries;
        _geo.checkGeoOkay();
    }
    // The race waits here for the versions' `Loaded` event, so the manager gets its roots, delay
    // and file name before `load()`.
    if (config.useVersionsManager) {
        _tourLoader.versionsManager = _plays.versionsManager = _versions;
        _results.versionsManager = _standings.versionsManager = _versions;
        _versions->localRoot = config.localRoot;
        _versions->remoteRoot = config.dataRoot;
        _versions->delay = config.versionsDelay;
        _versions->fileName = config.getRelativePathForPath(config.versionsTemplate);
        _versions->load();
    } else {
        startRace();
    }
    dispatchEvent(ConfigLoaded);
}

// Requests nothing itself. It has to run for each configuration, before any feed loads, because
// `reset()` empties `template_`.
void Sovrell::configureFeeds()
{
    _tourLoader.tourTemplate = config.tourTemplate;
    _tourLoader.stageTemplate = config.stageTemplate;
    _tourLoader.teamsTemplate = config.teamsTemplate;
    _results.resultsTemplate = config.resultsTemplate;
    _results.delay = config.resultsDelay;
    _standings.standingsTemplate = config.standingsTemplate;
    _standings.delay = config.standingsDelay;
    _plays.playsTemplate = config.playsTemplate;
    _plays.playsIndexTemplate = config.playsIndexTemplate;
    _plays.delay = config.playsDelay;
    _plays.maxDelay = config.playsMaxDelay;
    _photos.photosTemplate = config.photosTemplate;
    _photos.delay = config.photosDelay;
    _videos.videosTemplate = config.videosTemplate;
    _videos.delay = config.videosDelay;
    _tweets.template_ = config.twitterTemplate;
    _tweets.delay = config.twitterDelay;
    _live.athletesTemplate = config.athletesTemplate;
    _live.athletesDelay = config.athletesDelay;
    _live.imeiTemplate = config.imeiTemplate;
    _live.imeiDelay = config.imeiDelay;
}

// With the parameters first, their answer or failure leads on to `loadRaceDefinition()` through
// the listeners set in the constructor.
void Sovrell::startRace()
{
    if (!_parametersFirst) {
        loadRaceDefinition();
        return;
    }
    _parametersLoader.loadString(config.paramsURL, {.data = _parameters,
                                                    .retry = XMLLoader::RetryForever,
                                                    .delay = config.paramsDelay,
                                                    .maxDelay = config.paramsDelay,
                                                    .timeout = ParametersFirstTimeout,
                                                    .kind = ParametersDocument});
}

void Sovrell::loadRaceDefinition()
{
    _tourLoader.loadWithTourID(config.tour_id);
    // Stays set until `unload()`.
    _raceLoading = true;
}

void Sovrell::raceLoaded()
{
    const TourPtr race = _tourLoader.tour();
    // Before the race is published, because a listener that reads content at once makes a feed
    // load, and the feed then needs its race.
    for (LoaderBase* loader : std::initializer_list<LoaderBase*>{&_results, &_standings, &_plays, &_photos,
                                                                 &_videos, &_tweets, &_live})
        loader->setTour(race);
    serveOnDemand(*race);
    // Before today's stage is worked out, so that a stage moved to the present is taken into
    // account.
    forceStage(*race);
    race->updateTodaysStage();
    assign(this, _tour, race, &Sovrell::tourChanged);
    // Otherwise `startRace()` has already begun polling them.
    if (!_parametersFirst) {
        _parametersLoader.loadString(config.paramsURL, {.data = _parameters,
                                                        .retry = XMLLoader::RetryForever,
                                                        .delay = config.paramsDelay,
                                                        .kind = ParametersDocument});
    }
    dispatchEvent(TourLoaded);
    // A listener may have unloaded the race again.
    if (_tour != race)
        return;
    // Parameters that came before the race found no `_tour` to apply to, so their finish times are
    // set now.
    applyFinishTimes();
    _live.start();
}

// These subscriptions last as long as the race: `unload()` clears them.
void Sovrell::serveOnDemand(Tour& tour)
{
    _raceSubscriptions << tour.addEventListener(Tour::StandingsRequested,
                                                [this] { _standings.loadStandings(); });
    _raceSubscriptions << tour.addEventListener(Tour::StandingsUnloaded,
                                                [this] { _standings.killAllRequests(); });
    _raceSubscriptions << tour.addEventListener(Tour::TweetsRequested, [this] { _tweets.loadTweets(); });
    _raceSubscriptions << tour.addEventListener(Tour::TweetsUnloaded, [this] { _tweets.killAllRequests(); });

    // The handlers outlive this call: they keep `start` by value, and refer to loaders that are
    // members. An unload ends only that stage's request, so other stages keep theirs.
    const auto serve = [&](Stagey::Type requested, Stagey::Type unloaded, auto& loader, auto start) {
        const auto onRequest = [&loader, start](const StageyEvent& event) { (loader.*start)(event.stage); };
        const auto onUnload = [&loader](const StageyEvent& event) { loader.killRequestForData(event.stage); };
        for (const StagePtr& stage : *tour.stages) {
            _raceSubscriptions << stage->addEventListener(requested, onRequest);
            _raceSubscriptions << stage->addEventListener(unloaded, onUnload);
        }
    };
    serve(Stagey::PlaysRequested, Stagey::PlaysUnloaded, _plays, &PlaysLoader::loadPlays);
    serve(Stagey::PhotosRequested, Stagey::PhotosUnloaded, _photos, &PhotosLoader::loadPhotos);
    serve(Stagey::VideosRequested, Stagey::VideosUnloaded, _videos, &VideosLoader::loadVideos);
    serve(Stagey::ResultsRequested, Stagey::ResultsUnloaded, _results, &ResultsLoader::loadResults);
}

/// A stage that the settings or the parameters name is moved to the present, for rehearsals.
void Sovrell::forceStage(const Tour& tour) const
{
    // The first stage found wins: the settings' id, then their index, then the "stageID"
    // parameter. The last can count only if the parameters arrived before the race.
    for (const StagePtr& stage :
         {tour.getStageByID(config.stage_id), tour.getStageByIndex(config.stage_index),
          tour.getStageByID(getParamNumberForKeyWithDefault("stageID", 0))}) {
        if (stage) {
            stage->setStartTime(DateUtils::now());
            stage->startForced = true;
            return;
        }
    }
}

// A stage with index 3 reads "3_finishTime". A missing or zero value leaves the finish time as it
// is, so removing a parameter does not undo it.
void Sovrell::applyFinishTimes()
{
    if (!_tour)
        return;
    // Loops over a copy, which keeps the stages alive and the loop valid even if a change of
    // finish time leads to the race being unloaded.
    for (const StagePtr& stage : std::vector(_tour->stages->items())) {
        const double time = getParamNumberForKeyWithDefault(QString::number(stage->index) + "_finishTime", 0);
        if (time > 0)
            stage->setFinishTime(time);
    }
}

} // namespace fq
