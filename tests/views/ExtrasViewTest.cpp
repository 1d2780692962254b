/*
 * Drives the extras tab inside a running app against a fixture server: a test opens the tab, taps
 * a row and looks at the list, web page, tweets or mail that follows. The tab's rows come from a
 * list of its own and from one that the server gives for the race, so a test sets up answers,
 * failures and stalls before the tab is shown. Views are read through the tab's active view. Mail
 * links are caught by handlers registered with QDesktopServices for the length of a scope, so a
 * test can swap a working mail app for a failing one.
 */
#include "views/ExtrasView.h"
#include "model/Sovrell.h"
#include "support/Fixture.h"
#include "support/screen/AppWorld.h"
#include "support/screen/WebPages.h"
#include "views/MailViews.h"

#include <QDesktopServices>

namespace fq::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr auto RemoteList = "/races/1/xml/params/extra_tabs.xml";
constexpr auto Tweets = "/races/1/xml/tweets/tweets.xml";
// The tab's own rows, in display order, as they stand when the server's list adds nothing. The
// first three open pages, which a test below relies on by taking first(3).
const QStringList LocalRows{"About", "Help", "Entertainment", "Share The App", "Contact Support"};

/// Stands in for the user's mail app.
class MailApp : public QObject {
    Q_OBJECT

public:
    MailApp() { QDesktopServices::setUrlHandler("mailto", this, "open"); }
    // The registration is global to the process and points at this object, so it has to go before
    // the object does.
    ~MailApp() override { QDesktopServices::unsetUrlHandler("mailto"); }

    // Qt looks the handler up by name at run time, so this has to stay invokable and keep the name
    // given to setUrlHandler.
    Q_INVOKABLE void open(const QUrl& link) { links << link.toEncoded(); }

    // The links in the order they were opened, with their percent escapes kept, so that a test can
    // compare the escaping character by character.
    QByteArrayList links;
};

/// Stands in for a platform without a mail app: Qt fails to call a handler that lacks the method it names,
/// and says so in a warning, which is all that this lets through.
class NoMailApp : public QObject {
public:
    NoMailApp()
    {
        QDesktopServices::setUrlHandler("mailto", this, "missing");
        _others = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
                if (!text.contains("No such method"))
                    _others(type, context, text);
            });
    }
    ~NoMailApp() override
    {
        qInstallMessageHandler(_others);
        QDesktopServices::unsetUrlHandler("mailto");
    }

private:
    // Static because a message handler is a plain function pointer, so the lambda can't capture
    // anything. Two objects alive at once would overwrite each other's value.
    static inline QtMessageHandler _others = nullptr;
};

class ExtrasViewTest : public Fixture<AppWorld> {
protected:
    void openExtras()
    {
        openRace(Triathlon);
        tap("Extras");
    }
    // The cast to a reference throws if another kind of view is active, so a wrong screen ends the
    // test instead of giving misleading rows.
    ListView& screen() { return dynamic_cast<ListView&>(*app().extrasView->activeView()); }
    QString pageUrl() { return dynamic_cast<base::WebView&>(*app().extrasView->activeView()).url(); }
};

TEST_F(ExtrasViewTest, MergesTheRacesListIntoItsOwnAndOpensTheirPages)
{
    const QString guide = server.url() + "/pages/guide.html";
    // Each entry takes another path through the merge. "top:" puts a row in front of those already
    // there, so First, which comes later, ends up above Second. A known label keeps its place and
    // gets the new link, as Help does, and an empty link takes Entertainment away. Nothing has no
    // link behind its prefix and Unknown names a class the app doesn't offer, so neither gets a
    // row. Last has no prefix and goes to the end.
    server.answer(RemoteList, demo::keyValuesDocument({{"Last", "documents://page.html"},
                                                       {"Second", "top:bundle://extras/help.html"},
                                                       {"Unknown", "class:com.example.ShareView"},
                                                       {"Help", guide},
                                                       {"Entertainment", ""},
                                                       {"Nothing", "top:"},
                                                       {"First", "top:" + guide}}));
    openExtras();
    EXPECT_THAT(labelsOf(screen()),
                ElementsAre("First", "Second", "About", "Help", "Share The App", "Contact Support", "Last"));
    EXPECT_EQ(server.requestCount(RemoteList), 1);

    tap("Second");
    // A bundle address is looked up in the storage folder, not in the install folder.
    EXPECT_EQ(pageUrl(), "file://" + folders.storage() + "/extras/help.html");
    EXPECT_TRUE(loadsPage(*this, "Help"));
    EXPECT_TRUE(shows("Second"));
    tap("Back");
    tap("Help");
    // A page from the server gets a random query added to its address, so the test can compare
    // just the start.
    EXPECT_TRUE(pageUrl().startsWith(guide + "?random="));
    EXPECT_TRUE(loadsPage(*this, "Spectator Guide"));
}

TEST_F(ExtrasViewTest, ItsOwnPagesOpenWithoutTheServer)
{
    // The race itself comes from the server, so the failure may start only once it is open.
    openRace(Triathlon);
    server.fail("/*");
    tap("Extras");
    ASSERT_EQ(labelsOf(screen()), LocalRows);
    for (const QString& page : LocalRows.first(3)) {
        tap(page);
        EXPECT_TRUE(loadsPage(*this, page));
        // Goes back to the list, where the next round looks for its row.
        press(Qt::Key_Escape);
    }
}

TEST_F(ExtrasViewTest, DoesWithoutEitherList)
{
    loadRace(1);
    // The request stays unanswered, and the tab must show its own rows without waiting for it.
    server.stall(RemoteList);
    EXPECT_EQ(labelsOf(show<ExtrasView>()), LocalRows);
    navigator().setActive(false);
    server.restoreAll();
    server.clearRequests();
    {
        // This install folder holds no list. The scope ends before the next show, which needs the
        // fixture's folders again to find its rows.
        const Folders bare(scratch.filePath("install"), folders.storage());
        EXPECT_THAT(labelsOf(show<ExtrasView>()), IsEmpty());
    }
    Config::instance().extraTabsURL.clear();
    EXPECT_EQ(labelsOf(show<ExtrasView>()), LocalRows);
    // The count covers both shows since the requests were cleared: the tab asks the server neither
    // without a list of its own nor without an address.
    EXPECT_EQ(server.requestCount(RemoteList), 0);
}

TEST_F(ExtrasViewTest, ThePageHidesWhileSomethingCoversIt)
{
    openExtras();
    tap("About");
    ASSERT_TRUE(loadsPage(*this, "About"));
    // A QPointer turns null when its item is deleted, which lets the test tell a page that is
    // hidden from one that is gone.
    const QPointer about = find("nativeView");

    app().showAboutView("Cover", "bundle://extras/help.html");
    EXPECT_TRUE(loadsPage(*this, "Help"));
    app().showAlert("On top");
    EXPECT_FALSE(shows("nativeView"));
    tap("Okay");
    EXPECT_TRUE(loadsPage(*this, "Help"));
    // Closing the alert uncovers the help page alone. The first page still lies under that one and
    // has to stay hidden until Close.
    EXPECT_FALSE(about->isVisible());
    tap("Close");
    EXPECT_TRUE(about->isVisible());

    // The left button brings up the races, which hide the page but keep it alive. Picking another
    // race then deletes it.
    app().extrasView->activeView()->leftButtonClicked();
    EXPECT_FALSE(about->isVisible());
    tap(RunRace);
    EXPECT_TRUE(about.isNull());
}

TEST_F(ExtrasViewTest, TheTweetsFeedRunsOnlyWhileTheTweetsAreOpen)
{
    constexpr qint64 Poll = 300000;
    openExtras();
    EXPECT_EQ(server.requestCount(Tweets), 0);
    // With the first request failing, the placeholder text shows, and the tweets can come only
    // with a later poll.
    server.fail(Tweets);
    tap("Tweets");
    EXPECT_EQ(screen().title(), "Tweets");
    EXPECT_TRUE(shows("Stay tuned for tweets!"));

    server.restoreAll();
    advance(Poll);
    const auto newest = std::dynamic_pointer_cast<Tweet>(screen().list()->model()->rowAt(0));
    ASSERT_NE(newest, nullptr);
    tapAt({200, 80});
    EXPECT_THAT(texts(), testing::IsSupersetOf({newest->name, newest->text}));
    // A tap on a tweet leaves it on the screen and must not select its row.
    EXPECT_THAT(screen().selectedItems(), IsEmpty());

    // Opens and closes the feed twice, so that a timer left running by either visit would show up
    // in the count below.
    tap("Back");
    tap("Tweets");
    tap("Back");
    server.clearRequests();
    advance(Poll + 1);
    EXPECT_EQ(server.requestCount(Tweets), 0);
}

TEST_F(ExtrasViewTest, ATweetsRowIsAsTallAsItsTextAndGetsItsPictureLater)
{
    const auto status = [](int time, const QString& text, const QString& picture) {
        return QString("<status><timestamp>%1</timestamp><text>%2</text><user><name>Fan %1</name>"
                       "<profile_image_url>%3</profile_image_url></user></status>")
            .arg(QString::number(time), text, picture)
            .toUtf8();
    };
    // 40 times 7 characters less the last space makes 279, enough to wrap over more than four
    // lines.
    const QString chant = QString("Allez! ").repeated(40).trimmed();
    server.answer(Tweets, "<statuses>" + status(1, "Go!", {})
                              + status(2, chant, server.url() + "/advert/banner.png") + "</statuses>");
    openExtras();
    tap("Tweets");
    advance(200);
    EXPECT_EQ(server.requestCount("/advert/banner.png"), 1);

    // Scene coordinates make items from different rows comparable.
    const auto topLeft = [&](const QString& text) { return find(text)->mapToScene({0, 0}); };
    const QQuickItem* longText = find(chant);
    ASSERT_NE(longText, nullptr);
    EXPECT_GT(longText->property("lineCount").toInt(), 4);
    // The chant has the later time and so stands first, although it comes second in the document.
    // The next name must start below its last line, which fails if rows have a fixed height.
    EXPECT_GT(topLeft("Fan 1").y(), longText->mapToScene({0, longText->height()}).y());
    EXPECT_LT(topLeft("Fan 1").x(), topLeft("Fan 2").x()) << "No room is kept for a missing picture";
}

TEST_F(ExtrasViewTest, HandsBothMailsToTheMailApp)
{
    const MailApp mailApp;
    // The links and the race's name hold characters that mean something in an address or to
    // QString::arg. They must arrive as plain text: "&" as "%26", and "%2" as "%252" rather than
    // as a filled marker.
    settings.iosStoreLink = "https://a.test/?x=1&y=%2";
    settings.androidStoreLink = "https://b.test/#c";
    openExtras();
    app().tour()->name = "Côte & Co+ %3";
    tap("Share The App");
    tap("Tell a friend");
    tap("Back");
    tap("Contact Support");
    tap("Write to us");

    EXPECT_THAT(
        mailApp.links,
        ElementsAre(
            "mailto:?subject=Fernaquil%21&body=I%27m%20tracking%20C%C3%B4te%20%26%20Co%2B%20%253%20with%20"
            "Fernaquil%2C%20available%20in%20Google%20Play%20or%20iTunes.%20Check%20it%20out%21%0D%0A%0D%0A"
            "The%20iTunes%20version%20is%20at%20https%3A%2F%2Fa.test%2F%3Fx%3D1%26y%3D%252%0D%0A%0D%0A"
            "The%20Android%20version%20is%20at%20https%3A%2F%2Fb.test%2F%23c%0D%0A%0D%0A",
            "mailto:support@example.org?subject=Fernaquil%20Feedback&body=I%27m%20having%20a%20problem%20"
            "with%20Fernaquil%20for%20Android%20or%20have%20a%20request%20for%20you.%20More%20details%20"
            "below..."));
}

TEST_F(ExtrasViewTest, SaysSoWhereNoMailAppCanTakeAMail)
{
    openExtras();
    for (const auto& [row, button] :
         {std::pair{"Share The App", "Tell a friend"}, {"Contact Support", "Write to us"}}) {
        SCOPED_TRACE(button);
        tap(row);
        {
            // The scope has to end before the MailApp below is made, because this destructor
            // removes whatever handler is registered for mailto at that time.
            const NoMailApp none;
            tap(button);
        }
        EXPECT_TRUE(shows(MailView::NoMailApp));
        tap("Okay");
        EXPECT_FALSE(shows(MailView::NoMailApp));
        // Made anew in each round, so its one link can only come from the tap that follows.
        const MailApp mailApp;
        tap(button);
        EXPECT_FALSE(shows(MailView::NoMailApp));
        EXPECT_EQ(mailApp.links.size(), 1);
        tap("Back");
    }
}

} // namespace
} // namespace fq::test

#include "ExtrasViewTest.moc"
