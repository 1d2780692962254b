/*
 * Drives the list of athletes through a simulated app and server: ticking, searching, storing,
 * polling and loading. A test sets what the server answers for the athletes' feed, opens the race,
 * then acts by taps or by row index and checks both the screen and the model. Feed names put the
 * surname first, as "SMITH Anna", while the screen shows "Anna Smith", so checks on the model and
 * taps on rows spell the same athlete differently. Simulated time moves by advance(), which is
 * what brings the next poll.
 */
#include "model/Sovrell.h"
#include "platform/DeviceStore.h"
#include "platform/Files.h"
#include "support/Disk.h"
#include "support/Fixture.h"
#include "support/screen/AppWorld.h"
#include "views/AlertView.h"
#include "views/TourAthletesView.h"
#include "views/base/ListView.h"

#include <QDir>

#include <QAccessible>
#include <QTest>

namespace fq::test {
namespace {

using testing::ElementsAre;

class AthletePickerTest : public Fixture<AppWorld> {
protected:
    static inline const QString AthletesPath = "/races/1/xml/live/athletes.xml";

    // Replaces the whole feed, and takes effect at the app's next fetch. An athlete's imei is the
    // place in the list counted from 1, so names appended later leave the earlier imeis as they
    // were.
    void serveAthletes(const QStringList& names)
    {
        // Names are escaped below because one test puts markup in them, which would otherwise
        // become elements of the XML.
        QString xml = "<riders>";
        for (int i = 0; i < names.size(); ++i)
            xml += QString("<rider><imei>%1</imei><name>%2</name></rider>")
                       .arg(i + 1)
                       .arg(names[i].toHtmlEscaped());
        server.answer(AthletesPath, (xml + "</riders>").toUtf8());
    }

    // In the order the stage holds them, which the tests compare too.
    QStringList followed()
    {
        QStringList names;
        for (const AthletePtr& athlete : *app().tour()->todaysStage()->athletes)
            names << athlete->name();
        return names;
    }

    // Climbs from the text found to the nearest button around it. Null if the name is not found or
    // no button encloses it.
    QQuickItem* row(const QString& name)
    {
        QQuickItem* item = find(name);
        while (item && !item->inherits("QQuickAbstractButton"))
            item = item->parentItem();
        return item;
    }

    // The row must exist: neither it nor its accessible interface is checked for null.
    bool isTicked(const QString& name)
    {
        return QAccessible::queryAccessibleInterface(row(name))->state().checked;
    }
    // The cast is unchecked, so call this only while the athletes' list is the active view.
    ListView& picker() { return static_cast<ListView&>(*app().ridersView->activeView()); }
};

TEST_F(AthletePickerTest, FavouritesSurviveTheSearchAndARestart)
{
    serveAthletes({"ÖBERG Åsa", "SMITH Anna", "VAN DER BERG Jan", "SMALL Bo"});
    openRace(Triathlon);
    tap("Anna Smith");
    tap("Bo Small");
    tap("Search");
    type("öb");
    EXPECT_FALSE(shows("Anna Smith"));
    tap("Åsa Öberg");
    press(Qt::Key_Return);
    EXPECT_FALSE(find("searchText")->hasActiveFocus());
    tap("Clear");
    // The second tap on Bo unticks him, leaving the two others in the order they were ticked.
    tap("Bo Small");
    EXPECT_THAT(followed(), ElementsAre("SMITH Anna", "ÖBERG Åsa"));

    // Opening the race again stands for the restart. Those followed now come in feed order, not in
    // the order of the taps.
    openRace(Triathlon);

    EXPECT_THAT(followed(), ElementsAre("ÖBERG Åsa", "SMITH Anna"));
    EXPECT_TRUE(isTicked("Anna Smith"));
    EXPECT_FALSE(isTicked("Bo Small"));
    // Unticking stores "false" under the name and does not remove the entry.
    EXPECT_EQ(DeviceStore::named("PelomaraFavorites").value("SMALL Bo"), "false");
}

TEST_F(AthletePickerTest, TheStoredFlagFollowsATapOnEitherOfTwoNamesakes)
{
    serveAthletes({"LEE Kim", "LEE Kim"});
    openRace(Triathlon);
    // Clicked by index, since a tap by name could not tell the two rows apart.
    picker().list()->rowClicked(0);
    EXPECT_EQ(DeviceStore::named("PelomaraFavorites").value("LEE Kim"), "true");
    // The flag is stored by name, so one tap follows both namesakes and a tap on the other row
    // drops both.
    EXPECT_EQ(followed().size(), 2);
    picker().list()->rowClicked(1);
    EXPECT_EQ(DeviceStore::named("PelomaraFavorites").value("LEE Kim"), "false");
    EXPECT_TRUE(followed().isEmpty());
    EXPECT_TRUE(picker().selectedItems().empty());
}

TEST_F(AthletePickerTest, SaysSoWhenATickLeavesSomeOutOfThoseFollowed)
{
    QStringList names(Tour::MaxTracked + 10, "LEE Kim");
    names << "ROE Ann"
          << "ROE Bo";
    serveAthletes(names);
    openRace(Triathlon);
    tap("Ann Roe");
    EXPECT_FALSE(shows(TourAthletesView::NotAllFollowed));

    // Ten more than fit, all of one name.
    picker().list()->rowClicked(2);
    EXPECT_TRUE(shows(TourAthletesView::NotAllFollowed));
    tap("Okay");
    EXPECT_EQ(followed().size(), Tour::MaxTracked);

    // An untick makes room for one of those left out, so Bo is left out in its place.
    tap("Ann Roe");
    EXPECT_FALSE(shows(TourAthletesView::NotAllFollowed));
    EXPECT_EQ(followed().size(), Tour::MaxTracked);
    // Bo brings those ticked back to eleven more than MaxTracked.
    tap("Bo Roe");
    EXPECT_TRUE(shows(TourAthletesView::NotAllFollowed));
    tap("Okay");

    // Once all those ticked fit, nothing is left out.
    picker().list()->rowClicked(2);
    EXPECT_FALSE(shows(TourAthletesView::NotAllFollowed));
    // Unticking the namesakes leaves Bo alone.
    EXPECT_EQ(followed().size(), 1);
}

TEST_F(AthletePickerTest, ATickThatCannotBeStoredSaysSoAndStillHoldsUntilTheAppCloses)
{
    serveAthletes({"SMITH Anna", "SMALL Bo"});
    openRace(Triathlon);
    tap("Anna Smith");
    const QString stores = folders.storage() + "/stores";
    const QStringList stored = filesIn(stores);
    // Each entry makes storing fail and returns a handle whose release restores the disk.
    const std::function<std::shared_ptr<void>()> unwritable[] = {
        [] { return std::make_shared<FullDisk>(10); },
        [&] {
            EXPECT_TRUE(QDir().rename(stores, stores + ".away"));
            EXPECT_TRUE(Files::write(stores, "a file where the folder was"));
            // A shared_ptr given a deleter runs it even when it holds null, so this one serves
            // only to undo the rename.
            return std::shared_ptr<void>(nullptr, [&](void*) {
                // The file has to go first, or its name would still be taken when the folder moves
                // back.
                QFile::remove(stores);
                QDir().rename(stores + ".away", stores);
            });
        },
    };
    const auto tapUnstored = [&](const QString& name) {
        tap(name);
        EXPECT_TRUE(shows(TourAthletesView::NotStored)) << name.toStdString();
        // The alert must be dismissed before the next tap can reach a row.
        tap("Okay");
        EXPECT_FALSE(shows(TourAthletesView::NotStored));
    };
    for (const auto& makeUnwritable : unwritable) {
        SCOPED_TRACE(&makeUnwritable - unwritable);
        // Named so that it lasts until the end of this round; a discarded result would restore the
        // disk at once.
        const auto blocked = makeUnwritable();
        tapUnstored("Bo Small");
        tapUnstored("Anna Smith");
        EXPECT_TRUE(isTicked("Bo Small"));
        EXPECT_FALSE(isTicked("Anna Smith"));
        EXPECT_THAT(followed(), ElementsAre("SMALL Bo"));
        // These two taps return to Anna ticked and Bo not, the state the next round starts from.
        tapUnstored("Anna Smith");
        tapUnstored("Bo Small");
    }
    {
        const FullDisk full(10);
        // Leaves Bo ticked in memory only, so he is followed now but gone once the race is
        // reopened.
        tapUnstored("Bo Small");
    }
    EXPECT_EQ(filesIn(stores), stored) << "nothing half-written";

    EXPECT_THAT(followed(), ElementsAre("SMITH Anna", "SMALL Bo"));

    openRace(Triathlon);
    EXPECT_THAT(followed(), ElementsAre("SMITH Anna")) << "the next run";
    EXPECT_FALSE(isTicked("Bo Small"));
}

TEST_F(AthletePickerTest, APollThatAddsAthletesKeepsThePlaceAndTheSearch)
{
    QStringList names;
    // Makes 2000 names, of which 1000 are odd and match the search.
    for (int i = 1000; i < 3000; ++i)
        names << QString("%1 Max%2").arg(i % 2 ? "ODD" : "EVEN").arg(i);
    serveAthletes(names);
    openRace(Triathlon);
    tap("Search");
    type("odd");
    drag({200, 700}, {200, 200});
    const double place = row("Max1025 Odd")->mapToScene({}).y();
    EXPECT_FALSE(shows("Max1001 Odd"));

    // Appends to the list itself, then serves all 2004.
    serveAthletes(names << "ODD Abe"
                        << "ODD Al"
                        << "EVEN Amy"
                        << "ODD Zoe");
    advance(60000);

    // The 1000 odd ones plus Abe, Al and Zoe; Amy does not match the search that is still set.
    EXPECT_EQ(picker().list()->count(), 1003);
    ASSERT_TRUE(row("Max1025 Odd"));
    EXPECT_EQ(row("Max1025 Odd")->mapToScene({}).y(), place);
    EXPECT_LT(find("rows")->childItems()[0]->childItems().size(), 40) << "Only the rows in view exist";
    tap("Clear");
    EXPECT_TRUE(shows("Abe Odd"));
}

TEST_F(AthletePickerTest, OddNamesShowAsPlainTextAndStayInsideTheWindow)
{
    // Drawn as rich text, this would fetch the picture from the test server, which the request
    // count at the end would show.
    const QString markup = "<img src='" + server.url() + "/spy.png'><b>x</b>";
    serveAthletes({"A " + markup, "B " + QString(200, 'w')});
    openRace(Triathlon);
    resize(320, 480);
    const auto expectInside = [&](const AthletePtr& athlete) {
        const QQuickItem* text = find(athlete->fullName());
        ASSERT_TRUE(text);
        EXPECT_EQ(text->property("textFormat").toInt(), Qt::PlainText);
        // Maps the end of the drawn text, not of its item, to the window's 320 pixels.
        EXPECT_LE(text->mapToScene({text->property("contentWidth").toDouble(), 0}).x(), 320);
        EXPECT_EQ(text->property("lineCount").toInt(), 1);
    };

    for (const AthletePtr& athlete : *app().tour()->athletes) {
        tap("Athletes");
        expectInside(athlete);
        tap(athlete->fullName());
        tap("Data");
        expectInside(athlete);
        // Unfollowed again, so that the next athlete's page is the only one under Data.
        athlete->setFavorite(false);
    }
    EXPECT_EQ(server.requestCount("/spy.png"), 0);
}

TEST_F(AthletePickerTest, TurnsItsLoadingIndicatorOnlyWhileItCanBeSeen)
{
    server.stall(AthletesPath);
    openRace(Triathlon);
    const QPointer<QQuickItem> indicator = find("busyIndicator");
    ASSERT_TRUE(indicator);
    // Compares the angle over 300 ms of real time, as the animation does not wait for advance().
    const auto turning = [&] {
        settle();
        const double before = indicator->rotation();
        QTest::qWait(300);
        return indicator->rotation() != before;
    };
    EXPECT_TRUE(turning());

    // Shared by the two lambdas that show and hide the alert, so it must outlive the table.
    QPointer<AlertView> alert;
    const struct {
        const char* where;
        std::function<void()> cover, uncover;
    } hidings[] = {
        {"behind another tab", [&] { tap("Data"); }, [&] { tap("Athletes"); }},
        {"under an alert", [&] { alert = app().showAlert("Hello"); }, [&] { alert->hide(); }},
        {"in a hidden window", [&] { window().hide(); }, [&] { window().show(); }},
        {"in the background", [] { setApplicationState(Qt::ApplicationHidden); },
         [] { setApplicationState(Qt::ApplicationActive); }},
    };
    for (const auto& hiding : hidings) {
        hiding.cover();
        EXPECT_FALSE(turning()) << hiding.where;
        // Turning must resume here, which also gives the next case a visible start.
        hiding.uncover();
        EXPECT_TRUE(turning()) << hiding.where;
    }
}

TEST_F(AthletePickerTest, SaysWhenItCannotGetTheAthletesAndShowsThemOnceItCan)
{
    server.stall(AthletesPath);
    openRace(Triathlon);
    EXPECT_TRUE(shows(TourAthletesView::Loading));
    EXPECT_TRUE(shows("busyIndicator"));
    advance(30000); // The fetch's time limit.
    EXPECT_TRUE(shows(TourAthletesView::Failing));
    EXPECT_FALSE(shows(TourAthletesView::Loading));
    EXPECT_FALSE(shows("busyIndicator"));

    server.restoreAll();
    // The bytes D6 and C5 are Ö and Å in Latin-1 and are not valid UTF-8 here. The literal is
    // split because B and E are hex digits and would be read as part of the escape.
    server.answer(AthletesPath, "<riders><rider><imei>1</imei><name>\xD6"
                                "BERG \xC5sa</name></rider></riders>");
    advance(60000);
    EXPECT_TRUE(shows("Åsa Öberg"));
    EXPECT_FALSE(shows(TourAthletesView::Failing));
}

TEST_F(AthletePickerTest, SaysThatItIsLoadingAndThenDrawsNothingWhileNothingChanges)
{
    server.stall(AthletesPath);
    openRace(Triathlon);
    EXPECT_TRUE(shows("Loading Athletes..."));
    EXPECT_TRUE(shows("busyIndicator"));
    tap("Search");
    // Matches no one, so the list stays empty after loading and only the loading text could still
    // show.
    type("qqq");
    server.restoreAll();
    advance(60000);
    EXPECT_FALSE(shows("Loading Athletes..."));
    tap("Data");
    tap("Athletes");

    entrant(2)->setFavorite(true);
    EXPECT_EQ(framesDrawnBy([&] { advance(10000); }), 0) << "A page made behind another tab";
    entrant(0)->setFavorite(true);
    entrant(2)->setFavorite(false);
    tap("Data");
    // The page under Data is still waiting for a first fix, so its indicator must cost no frames
    // once the tab is hidden.
    EXPECT_TRUE(shows("activityView"));
    tap("Athletes");
    EXPECT_EQ(framesDrawnBy([&] { advance(10000); }), 0);
}

} // namespace
} // namespace fq::test
