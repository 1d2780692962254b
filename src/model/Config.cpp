/*
 * Fills the race settings from a configuration document or from a race id, and makes the URLs
 * among them absolute. One table ties each document key to its field, to the way its URL is
 * resolved and to the lowest interval it may set; reading and resolving both walk that table in
 * order. URLs are resolved in place, so the templates are gone afterwards and only a reset brings
 * the defaults back.
 */
#include "model/Config.h"

#include "utilities/general/NetUtils.h"
#include "utilities/xml/XmlUtil.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace fq {
namespace {

// Nothing leaves a value as read. TourID only fills in the race id, which is what the data root
// needs. Url also decodes the text and puts a relative one under the data root.
enum class Resolve { Nothing, TourID, Url };

// The fields are declared in ConfigValues, so the same member pointer reaches both the live Config
// and a fresh set of defaults. The type held in the variant picks the read function.
struct Key {
    QStringView name;
    std::variant<double ConfigValues::*, QString ConfigValues::*, bool ConfigValues::*> field;
    Resolve resolve = Resolve::Nothing;
    double floor = 0; ///< Of an interval, in seconds; 0 for what is no interval.
};

using Floor = ConfigValues::Floor;

/// The race id and the data root come first, because the URLs are resolved against them.
constexpr Key Keys[] = {
    {u"TOUR_ID", &Config::tour_id},
    {u"STAGE_ID", &Config::stage_id},
    {u"STAGE_INDEX", &Config::stage_index},
    {u"LOCAL_ROOT", &Config::localRoot},
    {u"DATA_ROOT", &Config::dataRoot, Resolve::TourID},
    {u"VERSIONS_URL", &Config::versionsTemplate, Resolve::Url},
    {u"VERSIONS_DELAY", &Config::versionsDelay, Resolve::Nothing, Floor::Live},
    {u"TOUR_URL", &Config::tourTemplate, Resolve::Url},
    {u"STAGE_URL", &Config::stageTemplate, Resolve::Url},
    {u"TEAMS_URL", &Config::teamsTemplate, Resolve::Url},
    {u"PLAYS_URL", &Config::playsTemplate, Resolve::Url},
    {u"PLAYS_INDEX_URL", &Config::playsIndexTemplate, Resolve::Url},
    {u"PLAYS_DELAY", &Config::playsDelay, Resolve::Nothing, Floor::Commentary},
    {u"PLAYS_MAX_DELAY", &Config::playsMaxDelay, Resolve::Nothing, Floor::Commentary},
    {u"PHOTOS_URL", &Config::photosTemplate, Resolve::Url},
    {u"PHOTOS_DELAY", &Config::photosDelay, Resolve::Nothing, Floor::Other},
    {u"VIDEOS_URL", &Config::videosTemplate, Resolve::Url},
    {u"VIDEOS_DELAY", &Config::videosDelay, Resolve::Nothing, Floor::Other},
    {u"TIMETRIALRESULTS_URL", &Config::timeTrialResultsTemplate, Resolve::Url},
    {u"TIMETRIALRESULTS_DELAY", &Config::timeTrialResultsDelay, Resolve::Nothing, Floor::Live},
    {u"RESULTS_URL", &Config::resultsTemplate, Resolve::Url},
    {u"RESULTS_DELAY", &Config::resultsDelay, Resolve::Nothing, Floor::Other},
    {u"STANDINGS_URL", &Config::standingsTemplate, Resolve::Url},
    {u"STANDINGS_DELAY", &Config::standingsDelay, Resolve::Nothing, Floor::Other},
    {u"GPS_URL", &Config::gpsTemplate, Resolve::Url},
    {u"GPS_DELAY", &Config::gpsDelay, Resolve::Nothing, Floor::Other},
    {u"VIDEO_STREAM_URL", &Config::videoStreamURL},
    {u"VIDEO_STREAM_TYPE", &Config::videoStreamType},
    {u"PARAMS_URL", &Config::paramsURL, Resolve::Url},
    {u"PARAMS_DELAY", &Config::paramsDelay, Resolve::Nothing, Floor::Live},
    {u"EXTRA_TABS_URL", &Config::extraTabsURL, Resolve::Url},
    {u"USE_VERSIONS_MANAGER", &Config::useVersionsManager},
    {u"GEO_URL", &Config::geoURL},
    {u"GEO_ALLOWED_COUNTRIES", &Config::geoAllowedCountries},
    {u"USE_METRIC", &Config::useMetric},
    {u"DEBUG", &Config::debug},
    {u"SRM_URL", &Config::srmTemplate, Resolve::Url},
    {u"SRM_DELAY", &Config::srmDelay, Resolve::Nothing, Floor::Other},
    {u"TWITTER_URL", &Config::twitterTemplate, Resolve::Url},
    {u"TWITTER_DELAY", &Config::twitterDelay, Resolve::Nothing, Floor::Other},
    {u"MAP_SERVICE_KEY", &Config::mapServiceKey},
    {u"MAP_SERVICE_URL", &Config::mapServiceUrl},
    {u"RIDER_PHOTO_URL", &Config::riderPhotoURL, Resolve::Url},
    {u"ANALYTICS_ACCOUNT", &Config::analyticsAccount},
    {u"ANALYTICS_SERVER", &Config::analyticsServer},
    {u"ANALYTICS_VISITOR_NAMESPACE", &Config::analyticsVisitorNamespace},
    {u"ANALYTICS_PROFILE", &Config::analyticsProfile},
    {u"SHORT_TOUR_NAME", &Config::shortTourName},
    {u"LONG_TOUR_NAME", &Config::longTourName},
    {u"REMOTE_IMAGES_URL", &Config::remoteImageUrl, Resolve::Url},
    {u"ATHLETES_URL", &Config::athletesTemplate, Resolve::Url},
    {u"ATHLETES_DELAY", &Config::athletesDelay, Resolve::Nothing, Floor::Live},
    {u"IMEI_URL", &Config::imeiTemplate, Resolve::Url},
    {u"IMEI_DELAY", &Config::imeiDelay, Resolve::Nothing, Floor::Device},
};

// The present value is passed along for a missing key. For PLAYS_DELAY, 2 becomes 5, 7200 becomes
// 3600, and a text that is no number becomes the default of 15. Keys without a floor, such as the
// ids, skip these checks.
void read(const XmlElement& xml, const Key& key, double& value, double fallback)
{
    value = XmlUtil::getChildNumber(xml, key.name, value);
    if (key.floor <= 0)
        return;
    // "30s" or "fast" says nothing of how often, so the usual pace is the best guess. Below the floor a
    // server could have the app ask without pause; above the ceiling a live view would stand still.
    value = std::isnan(value) ? fallback : std::clamp(value, key.floor, ConfigValues::MaxInterval);
}

// The fallback is unused here, but the parameter lets one call in loadFromXMLWithData fit each
// field type.
void read(const XmlElement& xml, const Key& key, QString& value, const QString& /*fallback*/)
{
    value = XmlUtil::getChildString(xml, key.name, value);
}

void read(const XmlElement& xml, const Key& key, bool& value, bool /*fallback*/)
{
    value = XmlUtil::getChildBoolean(xml, key.name, value);
}

bool isAbsolute(const QString& url)
{
    // Whatever starts with none of these counts as relative, including a path such as "../images".
    // The comparison is case-sensitive.
    static const QStringList schemes{"http://", "https://", "file://", Folders::InstallScheme,
                                     Folders::StorageScheme};
    return std::ranges::any_of(schemes, [&](const QString& scheme) { return url.startsWith(scheme); });
}

} // namespace

Config::Config()
{
    // ConfigValues leaves the data root empty, and relative URLs would otherwise get no prefix.
    dataRoot = defaultDataRoot;
}

void Config::reset()
{
    LoaderBase::reset();
    const bool wasDebug = debug;
    // Assigns just the ConfigValues part, so defaultDataRoot and toursTemplate keep what they
    // hold. The data root is part of it and has to be set again afterwards.
    static_cast<ConfigValues&>(*this) = ConfigValues();
    debug = wasDebug;
    dataRoot = defaultDataRoot;
}

// Sends no Loaded event, unlike reading a document; the settings are ready when it returns.
void Config::loadWithTourID(double id)
{
    tour_id = id;
    resolveTemplates();
}

QString Config::getRelativePathForPath(const QString& path) const
{
    return path.startsWith(dataRoot) ? path.sliced(dataRoot.size()) : path;
}

void Config::loadFromXMLWithData(const XmlElement& xml, const Token& /*data*/)
{
    // These name a race and its stage, so they never carry over from an earlier document.
    const ConfigValues defaults;
    tour_id = defaults.tour_id;
    stage_id = defaults.stage_id;
    stage_index = defaults.stage_index;
    // The lambda is instantiated for each type of member pointer, and overload resolution then
    // finds the matching read.
    for (const Key& key : Keys)
        std::visit([&](auto field) { read(xml, key, this->*field, defaults.*field); }, key.field);
    // Comes before the event, so that listeners to Loaded find finished URLs.
    resolveTemplates();
    dispatchEvent(Loaded);
}

void Config::loadErrorXMLWithData(const Token& /*data*/)
{
    // The settings are left as they were before the failed load.
    dispatchEvent(Error);
}

void Config::resolveTemplates()
{
    for (const Key& key : Keys) {
        if (key.resolve == Resolve::Nothing)
            continue;
        // A key with a resolve mode must point to a QString field; for another type std::get
        // throws.
        QString& url = this->*std::get<QString ConfigValues::*>(key.field);
        url = stringFromTemplateAndTourID(url, tour_id);
        // The data root must not be prefixed with itself. An empty URL means that the feed is off,
        // and a prefix would switch it on.
        if (key.resolve == Resolve::TourID || url.isEmpty())
            continue;
        url = NetUtils::urlAfterSmartDecoding(url);
        // With the default data root and race id 7, "versions.xml" ends up under "/races/7/xml/"
        // on the server.
        if (!isAbsolute(url))
            url.prepend(dataRoot);
    }
}

} // namespace fq
