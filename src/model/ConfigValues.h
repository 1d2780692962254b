#pragma once

#include "platform/Settings.h"

namespace fq {

/// Every setting that a configuration document can change, with its default. Delays are seconds, relative
/// URLs lie under the data root, and an empty URL switches its feed off.
struct ConfigValues {
    /// The shortest interval, in seconds, that a configuration document may set for a kind of feed. Less
    /// becomes this; what is not a number at all becomes the key's default.
    struct Floor {
        static constexpr double Device = 1;     ///< A followed athlete's tracker.
        static constexpr double Live = 10;      ///< Athletes, parameters, versions.
        static constexpr double Commentary = 5; ///< The numbered pieces of the plays.
        static constexpr double Other = 30;     ///< Photos, videos, results, standings, tweets.
    };
    /// The longest interval of any feed, in seconds. More is held here: a value of days would leave a live
    /// view that never moves, and one past 24.8 days cannot even be timed.
    static constexpr double MaxInterval = 3600;

    /// Where a race's files lie on the race data server unless a configuration says otherwise.
    static QString serverDataRoot() { return Settings::instance().server + "/races/$TOUR_ID$/xml/"; }

    double tour_id = 0;
    double stage_id = 0;
    double stage_index = -1;
    QString localRoot = "xml/";
    QString dataRoot;
    QString versionsTemplate = "versions.xml";
    double versionsDelay = 60;
    QString tourTemplate = "tour.xml";
    QString stageTemplate;
    QString teamsTemplate;
    QString playsTemplate = "plays/stage$STAGE_NUMBER$plays.xml";
    QString playsIndexTemplate = "plays/stage$STAGE_NUMBER$plays_$INDEX$.xml";
    double playsDelay = 15;
    double playsMaxDelay = 120;
    QString photosTemplate = "photos/stage$STAGE_NUMBER$photos.xml";
    double photosDelay = 300;
    QString videosTemplate = "videos/stage$STAGE_NUMBER$videos.xml";
    double videosDelay = 300;
    QString timeTrialResultsTemplate = "live/stage$STAGE_NUMBER$timetrialresults.xml";
    double timeTrialResultsDelay = 15;
    QString resultsTemplate = "results/stage$STAGE_NUMBER$results.xml";
    double resultsDelay = 300;
    QString standingsTemplate = "results/standings.xml";
    double standingsDelay = 300;
    QString gpsTemplate = "live/gps.xml";
    double gpsDelay = 30;
    QString videoStreamURL;
    QString videoStreamType;
    QString paramsURL = "params/params.xml";
    double paramsDelay = 60;
    QString extraTabsURL = "params/extra_tabs.xml";
    bool useVersionsManager = false;
    QString geoURL = Settings::instance().geoServer + "/cgi-bin/geo-ip.cgi";
    QString geoAllowedCountries;
    bool useMetric = false;
    bool debug = false;
    QString srmTemplate = "live/srm.xml";
    double srmDelay = 30;
    QString twitterTemplate = "tweets/tweets.xml";
    double twitterDelay = 300;
    QString mapServiceKey = Settings::instance().mapKey;
    QString mapServiceUrl = Settings::instance().productSite;
    QString riderPhotoURL = Settings::instance().server + "/images/riders_men/$RIDER_UCI$.png";
    QString analyticsAccount;
    QString analyticsServer;
    QString analyticsVisitorNamespace;
    QString analyticsProfile;
    QString shortTourName;
    QString longTourName;
    QString remoteImageUrl = "../images";
    QString athletesTemplate = "live/athletes.xml";
    double athletesDelay = 60;
    QString imeiTemplate = "live/$IMEI$.xml";
    double imeiDelay = 5;
};

} // namespace fq
