/*
 * Loads pages from storage, from strings and from the test server into web views and checks which
 * addresses are let through and what the browser does with them. Most tests push a web screen or
 * make the bare component, wait until a page title arrives, and then look at the requests the
 * server has logged. Titles serve as the sign that a page was loaded, as scripts and new answers
 * from the server change them. The two tests for root change environment variables of the whole
 * process and put the values they read back before they end.
 */
#include "model/Config.h"
#include "platform/Files.h"
#include "support/CategoryLog.h"
#include "support/Disk.h"
#include "support/Fixture.h"
#include "support/screen/WebPages.h"
#include "views/base/TitleCloseWebView.h"
#include "views/base/WebViewScreen.h"

#include <unistd.h>

namespace fq::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

class WebViewTest : public Fixture<ScreenWorld> {
protected:
    using Component = components::WebView;

    base::WebView& push(const QString& url, const QString& title = {})
    {
        // Shown first, so that the web screen lies over another one and can be popped.
        show<BaseView>();
        navigator().pushView(classOf<base::WebView>(), url, title);
        return static_cast<base::WebView&>(*navigator().activeView());
    }
    QString guide() const { return server.url() + "/pages/guide.html"; }
};

TEST_F(WebViewTest, ShowsTheAppsOwnPagesFromStorageAndNoOtherLocalFile)
{
    // Installed files and storage are kept in separate folders under scratch, so the test can see
    // which of them a page came from and what was copied. The file named ../secret.html lands
    // beside the install folder, where a path that climbs out would find it.
    const Folders own(scratch.filePath("install"), scratch.filePath("phone/storage"));
    for (const char* file : {"extras/new/page.html", "extras/new/other.html", "extras/kept.html",
                             "extras2/page.html", "settings.ini", "../secret.html"})
        Files::write(own.install() + '/' + file, "installed");
    for (const char* file : {"extras/kept.html", "extras2/kept.html", "xml/tour.xhtml"})
        Files::write(own.storage() + '/' + file, "stored");
    const QString stored = "file://" + own.storage();

    // The address given, then the one the screen should hold, which is empty if it is refused.
    // Pages under extras/ pass and keep their query and fragment. The extras2 folder catches a
    // comparison that forgets the slash, and the %2e%2e addresses one that looks for dots before
    // decoding. Web addresses pass as they are, whatever the case of their scheme.
    const std::vector<std::pair<QString, QString>> cases{
        {"app:/extras/new/page.html#top", stored + "/extras/new/page.html#top"},
        {"app:/extras/kept.html", stored + "/extras/kept.html"},
        {"app:/extras/missing.html", stored + "/extras/missing.html"},
        {"app-storage:/extras/new/other.html?a=b/c", stored + "/extras/new/other.html?a=b/c"},
        {"http://races.test/../page", "http://races.test/../page"},
        {"HTTPS://races.test/page", "HTTPS://races.test/page"},
        // A stored copy of what the server sent, another of the app's files, and every other scheme.
        {"app-storage:/xml/tour.xhtml", ""},
        {"app-storage:/extras/%2e%2e/xml/tour.xhtml", ""},
        {"app:/settings.ini", ""},
        {"app:/extras2/page.html", ""},
        {"app-storage:/extras2/kept.html", ""},
        {"app:/extras/../../secret.html", ""},
        {"app:/extras/new/%2e%2e/%2E%2E/%2e%2e/secret.html", ""},
        {"file://" + own.storage() + "/extras/kept.html", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"data:text/html,<title>Planted</title>", ""},
        {"bundle://extras/about.html", ""},
        {"extras/about.html", ""}};
    // One screen takes all the addresses in turn, so a refused one must also clear what an earlier
    // one left.
    base::WebView screen;
    for (const auto& [given, shown] : cases) {
        screen.setUrl(given);
        EXPECT_EQ(screen.url(), shown) << given.toStdString();
    }
    // Only new/page.html was copied out of the install folder. The stored kept.html was not
    // overwritten, the missing page left nothing behind, and an app-storage address copied
    // nothing, so other.html is absent.
    EXPECT_THAT(filesIn(scratch.filePath("phone")),
                ElementsAre("storage/extras/kept.html=stored", "storage/extras/new/page.html=installed",
                            "storage/extras2/kept.html=stored", "storage/xml/tour.xhtml=stored"));
}

TEST_F(WebViewTest, ARefusedAddressFailsToLoadWithALineOnScreenAndInTheLog)
{
    // What a race server once had a copy of itself do: read the favourites and send them home.
    Files::write(folders.storage() + "/PelomaraFavorites.json", "{\"VAN HALDALE Jean-Luc\": \"true\"}");
    // If this page were opened, its script would ask the server for /stolen, which the last line
    // of the test counts.
    Files::write(folders.storage() + "/xml/tour.xhtml",
                 "<html xmlns='http://www.w3.org/1999/xhtml'><title>Ran</title><script>fetch('"
                     + server.url().toUtf8() + "/stolen')</script></html>");
    // The log gets the address without its query, so key=secret must not turn up in it.
    const CategoryLog log("fernaquil.pages");
    for (const QString& url : QStringList{"app-storage:/xml/tour.xhtml?key=secret",
                                          "file://" + folders.storage() + "/PelomaraFavorites.json"}) {
        base::WebView& screen = push(url, "Planted");
        EventLog events;
        // Watched after the push, so the error has to come later and not during the push, when
        // nobody could be listening yet.
        events.watch(*screen.webView(), Component::Error);
        EXPECT_TRUE(waitUntil([&] { return !events.take().empty(); }));
        EXPECT_TRUE(shows("This page cannot be shown."));
        EXPECT_FALSE(shows("nativeView"));
        navigator().popView();
    }
    EXPECT_THAT(log.lines(),
                ElementsAre("Refused to show app-storage:/xml/tour.xhtml",
                            "Refused to show file://" + folders.storage() + "/PelomaraFavorites.json"));

    // The titled page of a welcome address or an advert takes the same way; a good address shows again.
    TitleCloseWebView page;
    page.setUrl("file:///etc/passwd");
    page.fill(*window().contentItem());
    page.complete();
    EXPECT_TRUE(waitUntil([&] { return shows("This page cannot be shown."); }));
    // A good address given to the same view after a refused one takes the line off the screen.
    page.webView().setUrl(guide());
    EXPECT_TRUE(loadsPage(*this, "Spectator Guide"));
    EXPECT_FALSE(shows("This page cannot be shown."));
    EXPECT_EQ(server.requestCount("/stolen"), 0);
}

TEST_F(WebViewTest, ALocalPageReadsNoOtherLocalFileAndNoRemoteAnswer)
{
    Files::write(scratch.filePath("secret.txt"), "hunter2");
    // The page tries to read the secret file and a page of the server, and puts both results into
    // its title. A refused read throws or rejects and leaves the word blocked; one that got
    // through would show the file's text or the first seven characters of the answer instead.
    Files::write(folders.storage() + "/extras/probe.html", R"(<title>Waiting</title><script>
        const request = new XMLHttpRequest();
        let file = 'blocked';
        try {
            request.open('GET', ')" + QUrl::fromLocalFile(scratch.filePath("secret.txt")).toString().toUtf8()
                                                               + R"(', false);
            request.send();
            file = request.responseText;
        } catch (error) {}
        fetch(')" + server.url().toUtf8() + R"(/pages/guide.html').then(answer => answer.text())
            .then(text => text.slice(0, 7), () => 'blocked')
            .then(remote => document.title = file + ' ' + remote);
    </script>)");
    push("app-storage:/extras/probe.html", "Probe");
    EXPECT_TRUE(loadsPage(*this, "blocked blocked"))
        << find("nativeView")->property("title").toString().toStdString();
}

TEST_F(WebViewTest, StartedByRootWithoutTheSandboxSwitchItOpensNoBrowser)
{
    // The refusal depends on the user the process runs as, so there is nothing to see for anyone
    // else.
    if (geteuid() != 0)
        GTEST_SKIP() << "Only root is kept from the browser.";
    const QByteArray leave = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    push(guide(), "Guide");
    // Kept in a variable, so that the environment is put back before a check can fail.
    const bool said =
        waitUntil([&] { return shows("Web pages cannot be shown while Fernaquil runs as root."); });
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", leave);
    EXPECT_TRUE(said);
    EXPECT_FALSE(shows("nativeView"));
    EXPECT_EQ(server.requestCount("/pages/guide.html"), 0);
}

TEST_F(WebViewTest, StartedByRootItTakesEitherOfChromiumsSandboxSwitches)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "Only root is kept from the browser.";
    const QByteArray leaveSwitch = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const QByteArray leaveFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    // Having some flags is not enough: the first line lacks the sandbox switch and is refused,
    // while the second has it behind another flag and passes.
    const std::pair<const char*, bool> flags[] = {
        {"--disable-background-networking", false},
        {"--disable-background-networking --no-sandbox", true},
        {"--no-sandbox", true},
    };
    for (const auto& [given, allowed] : flags) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", given);
        EXPECT_EQ(Component::browserRefusal().isEmpty(), allowed) << given;
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", leaveFlags);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", leaveSwitch);
    // With the process's own environment back the browser is allowed, so a run as root has to be
    // started with one of the two switches.
    EXPECT_TRUE(Component::browserRefusal().isEmpty());
}

TEST_F(WebViewTest, GivesItsBrowserViewBackWhenLeftAndLoadsThePageAgainOnReturn)
{
    Config::instance().analyticsAccount = "7";
    Config::instance().analyticsServer = server.url() + "/stats/";
    // The guarded pointer turns null when the browser view is deleted, which is how the test sees
    // it given back.
    const QPointer first = push(guide(), "Guide").webView()->webView();
    ASSERT_TRUE(loadsPage(*this, "Spectator Guide"));
    resize(700, 400);
    // The page begins 48 pixels down and takes the rest of the height: 400 - 48 = 352.
    EXPECT_EQ(first->mapRectToScene(first->boundingRect()), QRectF(0, 48, 700, 352));
    // One report although two screens were shown after the account was set: it names the web
    // screen by its title, and the plain screen beneath it sent none.
    ASSERT_EQ(server.requestCount("/stats/*"), 1);
    EXPECT_THAT(server.requests(), Contains(testing::Truly([](const demo::LoggedRequest& request) {
                    return request.query.contains("Android%3AGuide");
                })));

    navigator().setActive(false);
    EXPECT_TRUE(first.isNull());
    // Another title under the same address shows that the page is fetched again on return and not
    // kept from before.
    server.answer("/pages/guide.html", "<title>Second edition</title>", "text/html");
    navigator().setActive(true);
    EXPECT_TRUE(loadsPage(*this, "Second edition"));
}

TEST_F(WebViewTest, LoadsOnRequestAndPassesTheBrowsersReportsOn)
{
    Component page(window().contentItem());
    EXPECT_EQ(page.size(), QSizeF(480, 300));
    // Without automatic loading, setting a source just stores it. The content set after it is what
    // complete shows, and no request has reached the server by then.
    page.autoLoad = false;
    page.setSource(guide());
    // The percent sign, the accent and the hash would come out wrong if the text were put into an
    // address without being encoded.
    page.setContent("<title>100% café #1</title>");
    page.complete();
    ASSERT_TRUE(loadsPage(*this, "100% café #1"));
    page.setSource(server.url() + "/advert/click.html");
    // Only an XML parser takes the CDATA marks away, so the title Typed shows that the content
    // type reached the browser.
    page.loadString("<html xmlns='http://www.w3.org/1999/xhtml'><title><![CDATA[Typed]]></title></html>",
                    "application/xhtml+xml");
    ASSERT_TRUE(loadsPage(*this, "Typed"));
    EXPECT_THAT(server.requests(), IsEmpty());

    // Late reports of the load before must be over before the log starts.
    settle();
    EventLog log;
    log.watch(page, Component::LocationChanging, Component::LocationChange, Component::Complete);
    page.load();
    ASSERT_TRUE(loadsPage(*this, "Pikawool Socks"));
    settle();
    // The browser may report more than these or repeat them, so the log has to contain them and
    // need not equal them.
    EXPECT_THAT(log.take(), testing::IsSupersetOf({"locationChanging", "locationChange", "complete"}));
    // A second load of the same source must ask the server again and show the new answer.
    server.answer("/advert/click.html", "<title>Sold out</title>", "text/html");
    page.load();
    ASSERT_TRUE(loadsPage(*this, "Sold out"));

    page.hide();
    EXPECT_FALSE(shows("nativeView"));
    page.show();
    EXPECT_TRUE(shows("nativeView"));

    // The listener disposes the component in the middle of its own error event, which it has to
    // survive. A load after that must bring no browser view back.
    const Subscription failure = page.addEventListener(Component::Error, [&] { page.dispose(); });
    page.load("file://" + scratch.filePath("missing.html"));
    EXPECT_TRUE(waitUntil([&] { return page.webView() == nullptr; }));
    page.load(guide());
    EXPECT_FALSE(shows("nativeView"));
}

} // namespace
} // namespace fq::test
