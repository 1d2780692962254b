/*
 * Checks the notices that a race's parameters can bring up, an alert text and a welcome page, and
 * the user defaults that outlast a restart. Parameters are polled, so a test changes what the
 * server gives and then moves the clock by one poll. Opening a race a second time within a test
 * plays the restart: the storage folder stays, and with it what has already been shown.
 */
#include "platform/Files.h"
#include "support/Fixture.h"
#include "support/screen/AppWorld.h"
#include "support/screen/WebPages.h"

namespace fq::test {
namespace {

constexpr qint64 ParametersPoll = 60000;

class NoticesTest : public Fixture<AppWorld> {
protected:
    /// Gives whether the text comes up as an alert after the next poll, and dismisses it.
    bool alerts(const QString& text)
    {
        // The counter makes each document differ from the one before, so a repeated alert is
        // judged by its text and not by an unchanged document.
        serveParameters(*this, {{"alert_android", text}, {"other", QString::number(++_polls)}});
        advance(ParametersPoll);
        if (!shows("Okay"))
            return false;
        EXPECT_TRUE(shows(text));
        tap("Okay");
        return true;
    }

private:
    int _polls = 0;
};

TEST_F(NoticesTest, ShowsAnAlertOncePerTextAlsoAcrossARestart)
{
    openRace(Triathlon);
    // Only the latest text is remembered, so Storm is news again after Sun. An empty text shows
    // nothing but replaces the remembered one, which is why the last Storm comes up too.
    const std::vector<std::pair<QString, bool>> polls{{"Storm", true}, {"Storm", false}, {"Sun", true},
                                                      {"Storm", true}, {"", false},      {"Storm", true}};
    for (const auto& [text, shown] : polls)
        EXPECT_EQ(alerts(text), shown) << text.toStdString();

    openRace(Triathlon);
    EXPECT_FALSE(alerts("Storm"));

    tap("races");
    tap(RunRace);
    EXPECT_TRUE(shows("Storm")) << "Another race's alert is news, whatever it says";
}

TEST_F(NoticesTest, OpensAWelcomePageOncePerUrlAlsoAcrossARestart)
{
    openRace(StageRace);
    // This race comes with an alert, which has to go before the welcome page can be watched for.
    tap("Okay");
    // The page opens 4000 ms later: at 3999 it must not be there, and one more brings it.
    advance(3999);
    EXPECT_FALSE(shows("Welcome"));
    advance(1);
    EXPECT_TRUE(shows("Welcome"));
    EXPECT_TRUE(loadsPage(*this, "Welcome to the Tour of the Thin Air"));
    const QPointer browser = find("nativeView");
    tap("Data");
    tap("Close");
    EXPECT_TRUE(browser.isNull());
    EXPECT_EQ(app().tabbedNavigator->selectedIndex(), 0) << "The page took the tap";

    openRace(StageRace);
    advance(ParametersPoll);
    EXPECT_FALSE(shows("Welcome"));

    serveParameters(*this, {{"welcome_url", "bundle://extras/help.html"}});
    advance(ParametersPoll + 4000);
    // Asked for while the welcome page is up, the second page is dropped and not queued: Help is
    // what loads, and a single step back leaves no page open.
    app().showAboutView("Second", "bundle://extras/about.html");
    EXPECT_TRUE(loadsPage(*this, "Help"));
    press(Qt::Key_Back);
    EXPECT_EQ(app().currentAboutView(), nullptr);
}

TEST_F(NoticesTest, AWelcomePageNamedBeforeTheFirstRaceWaitsForIt)
{
    server.answer("/config.xml", "<config><TOUR_ID>3</TOUR_ID><DEBUG>true</DEBUG></config>");
    // Holds the race back while its parameters arrive, the order in which the page could open too
    // early.
    server.stall("/races/3/xml/tour.xml");
    launch(server.url() + "/config.xml");
    dismissSplash();
    advance(5000);
    ASSERT_TRUE(shows("Okay")) << "The parameters are in";
    // The address is stored only when the race is in. Stored now, it would mark a page as opened
    // that nobody has seen.
    EXPECT_EQ(app().getUserDefault("welcome_url"), std::nullopt);

    server.restoreAll();
    ASSERT_TRUE(waitUntil([&] { return app().applicationLoaded; }));
    EXPECT_EQ(app().getUserDefault("welcome_url"), server.url() + "/pages/welcome.html");
}

TEST_F(NoticesTest, KeepsUserDefaultsInTheirFileAndOutlivesADamagedOne)
{
    const QString file = folders.storage() + "/userDefaults.xml";
    // Unfinished XML counts as no defaults at all, and the next value set replaces the file.
    Files::write(file, "<keyvalues><keyvalue key='a'>cut off");
    launch();
    EXPECT_EQ(app().getUserDefault("a"), std::nullopt);
    app().setUserDefault("b", "1");

    launch();
    app().setUserDefault("a", "2");
    // The value from the earlier run is kept, and the new one goes behind it.
    EXPECT_EQ(Files::read(file), "<keyvalues>\n<keyvalue key=\"b\"><![CDATA[1]]></keyvalue>\n"
                                 "<keyvalue key=\"a\"><![CDATA[2]]></keyvalue>\n</keyvalues>\n");
}

} // namespace
} // namespace fq::test
