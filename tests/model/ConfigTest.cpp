/*
 * Checks how the configuration gets its values: from defaults, from a race id, and from an XML
 * document fetched over the test's HTTP server. Tables pair each element name with its field and
 * default, and the tests loop over them to write documents and to compare results. All but the
 * last test work on the one shared Config, whose values carry over from one read to the next until
 * something replaces them, so the order of reads and resets within a test matters.
 */
#include "model/Config.h"

#include "support/Fixture.h"

namespace fq::test {
namespace {

using testing::ElementsAre;

// One row of a table: the element's name in the document, the field it sets, and the field's value
// after a reset.
template <class Value>
struct Setting {
    QString key;
    Value ConfigValues::*field;
    Value initial;
};

const Setting<double> Numerals[] = {
    {"TOUR_ID", &Config::tour_id, 0},
    {"STAGE_ID", &Config::stage_id, 0},
    {"STAGE_INDEX", &Config::stage_index, -1},
    {"VERSIONS_DELAY", &Config::versionsDelay, 60},
    {"PLAYS_DELAY", &Config::playsDelay, 15},
    {"PLAYS_MAX_DELAY", &Config::playsMaxDelay, 120},
    {"PHOTOS_DELAY", &Config::photosDelay, 300},
    {"VIDEOS_DELAY", &Config::videosDelay, 300},
    {"TIMETRIALRESULTS_DELAY", &Config::timeTrialResultsDelay, 15},
    {"RESULTS_DELAY", &Config::resultsDelay, 300},
    {"STANDINGS_DELAY", &Config::standingsDelay, 300},
    {"GPS_DELAY", &Config::gpsDelay, 30},
    {"PARAMS_DELAY", &Config::paramsDelay, 60},
    {"SRM_DELAY", &Config::srmDelay, 30},
    {"TWITTER_DELAY", &Config::twitterDelay, 300},
    {"ATHLETES_DELAY", &Config::athletesDelay, 60},
    {"IMEI_DELAY", &Config::imeiDelay, 5},
};

// Addresses that are resolved: race tokens are filled in, and a relative one is put under the data
// root.
const Setting<QString> Templates[] = {
    {"VERSIONS_URL", &Config::versionsTemplate, "versions.xml"},
    {"TOUR_URL", &Config::tourTemplate, "tour.xml"},
    {"STAGE_URL", &Config::stageTemplate, ""},
    {"TEAMS_URL", &Config::teamsTemplate, ""},
    {"PLAYS_URL", &Config::playsTemplate, "plays/stage$STAGE_NUMBER$plays.xml"},
    {"PLAYS_INDEX_URL", &Config::playsIndexTemplate, "plays/stage$STAGE_NUMBER$plays_$INDEX$.xml"},
    {"PHOTOS_URL", &Config::photosTemplate, "photos/stage$STAGE_NUMBER$photos.xml"},
    {"VIDEOS_URL", &Config::videosTemplate, "videos/stage$STAGE_NUMBER$videos.xml"},
    {"TIMETRIALRESULTS_URL", &Config::timeTrialResultsTemplate,
     "live/stage$STAGE_NUMBER$timetrialresults.xml"},
    {"RESULTS_URL", &Config::resultsTemplate, "results/stage$STAGE_NUMBER$results.xml"},
    {"STANDINGS_URL", &Config::standingsTemplate, "results/standings.xml"},
    {"GPS_URL", &Config::gpsTemplate, "live/gps.xml"},
    {"PARAMS_URL", &Config::paramsURL, "params/params.xml"},
    {"EXTRA_TABS_URL", &Config::extraTabsURL, "params/extra_tabs.xml"},
    {"SRM_URL", &Config::srmTemplate, "live/srm.xml"},
    {"TWITTER_URL", &Config::twitterTemplate, "tweets/tweets.xml"},
    {"RIDER_PHOTO_URL", &Config::riderPhotoURL, "http://races.test/images/riders_men/$RIDER_UCI$.png"},
    {"REMOTE_IMAGES_URL", &Config::remoteImageUrl, "../images"},
    {"ATHLETES_URL", &Config::athletesTemplate, "live/athletes.xml"},
    {"IMEI_URL", &Config::imeiTemplate, "live/$IMEI$.xml"},
};

// Texts that are taken as they stand, with neither the root put before them nor tokens replaced.
const Setting<QString> Texts[] = {
    {"LOCAL_ROOT", &Config::localRoot, "xml/"},
    {"VIDEO_STREAM_URL", &Config::videoStreamURL, ""},
    {"VIDEO_STREAM_TYPE", &Config::videoStreamType, ""},
    {"GEO_URL", &Config::geoURL, "http://races.test/cgi-bin/geo-ip.cgi"},
    {"GEO_ALLOWED_COUNTRIES", &Config::geoAllowedCountries, ""},
    {"MAP_SERVICE_KEY", &Config::mapServiceKey, ""},
    {"MAP_SERVICE_URL", &Config::mapServiceUrl, "https://fernaquil.example.org/"},
    {"ANALYTICS_ACCOUNT", &Config::analyticsAccount, ""},
    {"ANALYTICS_SERVER", &Config::analyticsServer, ""},
    {"ANALYTICS_VISITOR_NAMESPACE", &Config::analyticsVisitorNamespace, ""},
    {"ANALYTICS_PROFILE", &Config::analyticsProfile, ""},
    {"SHORT_TOUR_NAME", &Config::shortTourName, ""},
    {"LONG_TOUR_NAME", &Config::longTourName, ""},
};

const Setting<bool> Switches[] = {
    {"USE_VERSIONS_MANAGER", &Config::useVersionsManager, false},
    {"USE_METRIC", &Config::useMetric, false},
    {"DEBUG", &Config::debug, false},
};

class ConfigTest : public Fixture<> {
protected:
    // The members below are initialised before this body runs, so both exist by the time the log
    // starts watching.
    ConfigTest() { events.watch(config, Config::Loaded, Config::Error, XMLLoader::Loaded, XMLLoader::Error); }

    // The value goes in unescaped, which lets read() wrap a whole run of elements in one config
    // element.
    static QString element(const QString& key, const QString& value)
    {
        return QString("<%1>%2</%1>").arg(key, value);
    }

    // Serves the elements as a document, loads it and waits for the outcome, so callers can check
    // fields and events at once.
    void read(const QString& elements)
    {
        http.serve(Server + "/config.xml", element("config", elements).toUtf8());
        config.loadString(Server + "/config.xml");
        settle();
    }

    template <class Value, std::size_t Size>
    void expectDefaults(const Setting<Value> (&table)[Size])
    {
        for (const auto& [key, field, initial] : table)
            EXPECT_EQ(config.*field, initial) << key.toStdString();
    }

    Config& config = Config::instance();
    EventLog events;
};

TEST_F(ConfigTest, ARaceIdPutsEveryRelativeTemplateUnderItsDataRoot)
{
    config.loadWithTourID(42);

    const QString root = Server + "/races/42/xml/";
    EXPECT_EQ(config.tour_id, 42);
    EXPECT_EQ(config.dataRoot, root);
    EXPECT_EQ(config.toursTemplate, Server + "/races/tours.xml");
    // Empty and absolute defaults stay as they are. The rest are joined to the root as plain text,
    // so "../images" keeps its dots.
    for (const auto& [key, field, initial] : Templates)
        EXPECT_EQ(config.*field, initial.isEmpty() || initial.startsWith("http") ? initial : root + initial);
    expectDefaults(Texts);
    // Only a path under the data root is shortened; the list of tours lies outside it and comes
    // back whole.
    EXPECT_EQ(config.getRelativePathForPath(config.paramsURL), "params/params.xml");
    EXPECT_EQ(config.getRelativePathForPath(config.toursTemplate), config.toursTemplate);
    EXPECT_TRUE(http.requests.isEmpty());
    EXPECT_TRUE(events.take().empty());
}

TEST_F(ConfigTest, ResolvesEachFormOfTemplateOnce)
{
    const std::tuple<QString, QString, QString> cases[] = {
        {"http://r/$TOUR_ID$/", "$TOUR_ID$.xml", "http://r/42/42.xml"},
        {"http://r/", "http://h/$TOUR_ID$.xml", "http://h/42.xml"},
        {"http://r/", "https://h/a.xml", "https://h/a.xml"},
        {"http://r/", "file:///a.xml", "file:///a.xml"},
        {"http://r/", "bundle://xml/tour.xml", "app:/xml/tour.xml"},
        {"http://r/", "documents://a.xml", "app-storage:/a.xml"},
        {"", "a.xml", "a.xml"}};
    for (const auto& [root, text, resolved] : cases) {
        // The root has to be set before the reset, which takes it up as the data root, and the
        // template after it, since a reset restores every template to its default.
        config.defaultDataRoot = root;
        config.reset();
        config.tourTemplate = text;
        // The second call meets an address that is already resolved and must not put the root
        // before it again.
        for (int call = 0; call < 2; ++call) {
            config.loadWithTourID(42);
            EXPECT_EQ(config.tourTemplate, resolved);
        }
    }
}

TEST_F(ConfigTest, ADocumentSetsEveryKeyAndResetRestoresAllButDebug)
{
    QString document;
    for (const auto& setting : Templates)
        document += element(setting.key, setting.key + "$TOUR_ID$");
    for (const auto& setting : Texts)
        document += element(setting.key, setting.key + "$TOUR_ID$");
    // Each row gets its own number, 1000 to 1016 by its index, so two fields swapped by mistake
    // would show. All of these lie within the limits for intervals.
    for (const auto& setting : Numerals)
        document += element(setting.key, QString::number(1000 + (&setting - Numerals)));
    read(document + element("DATA_ROOT", "http://r/$TOUR_ID$/") + element("DEBUG", "true")
         + element("USE_METRIC", "true") + element("USE_VERSIONS_MANAGER", "true"));

    EXPECT_THAT(events.take(), ElementsAre("Config_Loaded", "XMLLoader_Loaded"));
    for (const auto& setting : Templates)
        EXPECT_EQ(config.*setting.field, "http://r/1000/" + setting.key + "1000");
    for (const auto& setting : Texts)
        EXPECT_EQ(config.*setting.field, setting.key + "$TOUR_ID$");
    for (const auto& setting : Numerals)
        EXPECT_EQ(config.*setting.field, 1000 + (&setting - Numerals));

    config.reset();
    // Debug outlives the reset, so it is checked and put back by hand; otherwise the check of the
    // switches' defaults below would fail.
    EXPECT_TRUE(std::exchange(config.debug, false));
    EXPECT_EQ(config.dataRoot, Server + "/races/$TOUR_ID$/xml/");
    expectDefaults(Templates);
    expectDefaults(Texts);
    expectDefaults(Numerals);
    expectDefaults(Switches);
}

TEST_F(ConfigTest, EachSwitchHasItsOwnKeyAndOnlyTrueTurnsItOn)
{
    for (const auto& setting : Switches) {
        read(element(setting.key, "TRUE"));
        EXPECT_TRUE(config.*setting.field);
        // Case does not matter for "true", but any other word turns the switch off again rather
        // than leaving it as it was.
        read(element(setting.key, "yes"));
        expectDefaults(Switches);
    }
}

TEST_F(ConfigTest, ADocumentKeepsWhatItDoesNotNameButTheRaceAndStage)
{
    config.loadWithTourID(42);
    config.stage_id = config.stage_index = config.imeiDelay = 3;
    config.useMetric = true;

    read(element("ATHLETES_URL", "all.xml") + element("IMEI_URL", ""));

    // The race and stage fall back to their defaults when the document leaves them out, while the
    // interval keeps its 3.
    EXPECT_THAT((std::array{config.tour_id, config.stage_id, config.stage_index, config.imeiDelay}),
                ElementsAre(0, 0, -1, 3));
    // The root was already resolved for race 42, so a new relative address still goes there
    // although the race id is now 0.
    EXPECT_EQ(config.athletesTemplate, Server + "/races/42/xml/all.xml");
    // An element that is present but empty does set its field, and an empty address is not put
    // under the root.
    EXPECT_EQ(config.imeiTemplate, "");
    EXPECT_EQ(config.tourTemplate, Server + "/races/42/xml/tour.xml");
    EXPECT_TRUE(config.useMetric);
}

TEST_F(ConfigTest, AnIntervalIsHeldBetweenItsFloorAndTheCeilingAndOneThatIsNoNumberIsTheDefault)
{
    const std::pair<Setting<double>, double> floors[] = {
        {{"IMEI_DELAY", &Config::imeiDelay, 5}, 1},
        {{"ATHLETES_DELAY", &Config::athletesDelay, 60}, 10},
        {{"PARAMS_DELAY", &Config::paramsDelay, 60}, 10},
        {{"VERSIONS_DELAY", &Config::versionsDelay, 60}, 10},
        {{"PLAYS_DELAY", &Config::playsDelay, 15}, 5},
        {{"PLAYS_MAX_DELAY", &Config::playsMaxDelay, 120}, 5},
        {{"PHOTOS_DELAY", &Config::photosDelay, 300}, 30},
        {{"VIDEOS_DELAY", &Config::videosDelay, 300}, 30},
        {{"RESULTS_DELAY", &Config::resultsDelay, 300}, 30},
        {{"STANDINGS_DELAY", &Config::standingsDelay, 300}, 30},
        {{"TWITTER_DELAY", &Config::twitterDelay, 300}, 30},
    };
    constexpr double Ceiling = ConfigValues::MaxInterval;
    // Floor and Default are markers, not expected values; being negative, they cannot be mistaken
    // for an interval in the table.
    const double Floor = -1;
    const double Default = -2;
    // An empty text counts as zero. "Infinity" is understood but "-inf", units and hexadecimal are
    // not, and ten thousand nines are simply too large.
    const std::pair<QString, double> effective[] = {
        {"0", Floor},
        {"-0", Floor},
        {"-5", Floor},
        {"", Floor},
        {"-Infinity", Floor},
        {"soon", Default},
        {"NaN", Default},
        {"-inf", Default},
        {"30s", Default},
        {"fast", Default},
        {"0x10", Default},
        {"3600", 3600},
        {"3600.5", Ceiling},
        {"2147484", Ceiling},
        {"4294968", Ceiling},
        {"1e10", Ceiling},
        {"1e308", Ceiling},
        {"Infinity", Ceiling},
        {QString(10000, u'9'), Ceiling},
    };
    for (const auto& [setting, floor] : floors) {
        // The values reach the same field one after another, so "soon", read after "-Infinity",
        // shows that bad text brings back the default and does not keep the last value.
        for (const auto& [value, expected] : effective) {
            read(element(setting.key, value));
            // For IMEI_DELAY, "0" gives the floor 1, "soon" the default 5, and "3600" itself.
            const double wanted = expected == Floor     ? floor
                                  : expected == Default ? setting.initial
                                                        : expected;
            EXPECT_EQ(config.*setting.field, wanted)
                << setting.key.toStdString() << " " << value.left(20).toStdString();
        }
        // Fractions survive above the floor: with a floor of 1, 0.5 is raised to 1 and 1.5 stays.
        for (const double fine : {floor / 2, floor + 0.5}) {
            read(element(setting.key, QString::number(fine)));
            EXPECT_EQ(config.*setting.field, std::max(fine, floor));
        }
    }
    // Settings that are no intervals keep what the document says.
    read(element("STAGE_INDEX", "-1") + element("TOUR_ID", "0"));
    EXPECT_EQ(config.stage_index, -1);
}

TEST_F(ConfigTest, ADocumentThatFailsChangesNothing)
{
    // The race id is complete before the document breaks off, yet it must not be applied: values
    // count only once the whole document has parsed.
    read(element("TOUR_ID", "7") + "<cut");

    EXPECT_THAT(events.take(), ElementsAre("Config_Error", "XMLLoader_Error"));
    expectDefaults(Numerals);
}

TEST_F(ConfigTest, OneMadeDirectlyBecomesTheSingletonAndTakesTheDeploymentsMapKey)
{
    settings.mapKey = "deployed";

    // The fixture has already called instance(), so this object takes the place of an existing
    // singleton. The map key is set first because the new object picks it up as it is made.
    const Config direct;

    EXPECT_EQ(&Config::instance(), &direct);
    EXPECT_EQ(direct.mapServiceKey, "deployed");
}

} // namespace
} // namespace fq::test
