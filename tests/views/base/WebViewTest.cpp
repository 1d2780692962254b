#include "model/Config.h"
#include "platform/Files.h"
#include "support/Disk.h"
#include "support/Fixture.h"
#include "support/screen/WebPages.h"
#include "views/base/WebViewScreen.h"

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
        show<BaseView>();
        navigator().pushView(classOf<base::WebView>(), url, title);
        return static_cast<base::WebView&>(*navigator().activeView());
    }
    QString guide() const { return server.url() + "/pages/guide.html"; }
};

TEST_F(WebViewTest, MapsTheAppsOwnSchemesToStorageAndRefusesPathsThatLeaveTheirFolder)
{
    const Folders own(scratch.filePath("install"), scratch.filePath("phone/storage"));
    for (const char* file :
         {"new/page.html", "new/style.css", "new/other.html", "kept.html", "../secret.html"})
        Files::write(own.install() + '/' + file, "installed");
    Files::write(own.storage() + "/kept.html", "stored");
    const QString stored = "file://" + own.storage();

    const std::vector<std::pair<QString, QString>> cases{
        {"app:/new/page.html#top", stored + "/new/page.html#top"},
        {"app:/kept.html", stored + "/kept.html"},
        {"app:/missing.html", stored + "/missing.html"},
        {"app-storage:/new/other.html?a=b/c", stored + "/new/other.html?a=b/c"},
        {"http://races.test/../page", "http://races.test/../page"},
        {"app:/../secret.html", ""},
        {"app:/new/%2e%2e/%2E%2E/secret.html", ""},
        {"app-storage:/../../secret.html", ""}};
    base::WebView screen;
    for (const auto& [given, shown] : cases) {
        screen.setUrl(given);
        EXPECT_EQ(screen.url(), shown) << given.toStdString();
    }
    EXPECT_THAT(filesIn(scratch.filePath("phone")),
                ElementsAre("storage/kept.html=stored", "storage/new/page.html=installed",
                            "storage/new/style.css=installed"));
}

TEST_F(WebViewTest, GivesItsBrowserViewBackWhenLeftAndLoadsThePageAgainOnReturn)
{
    Config::instance().analyticsAccount = "7";
    Config::instance().analyticsServer = server.url() + "/stats/";
    const QPointer first = push(guide(), "Guide").webView()->webView();
    ASSERT_TRUE(loadsPage(*this, "Spectator Guide"));
    resize(700, 400);
    EXPECT_EQ(first->mapRectToScene(first->boundingRect()), QRectF(0, 48, 700, 352));
    ASSERT_EQ(server.requestCount("/stats/*"), 1);
    EXPECT_THAT(server.requests(), Contains(testing::Truly([](const demo::LoggedRequest& request) {
                    return request.query.contains("Android%3AGuide");
                })));

    navigator().setActive(false);
    EXPECT_TRUE(first.isNull());
    server.answer("/pages/guide.html", "<title>Second edition</title>", "text/html");
    navigator().setActive(true);
    EXPECT_TRUE(loadsPage(*this, "Second edition"));
}

TEST_F(WebViewTest, LoadsOnRequestAndPassesTheBrowsersReportsOn)
{
    Component page(window().contentItem());
    EXPECT_EQ(page.size(), QSizeF(480, 300));
    page.autoLoad = false;
    page.setSource(guide());
    page.setContent("<title>100% café #1</title>");
    page.complete();
    ASSERT_TRUE(loadsPage(*this, "100% café #1"));
    page.setSource(server.url() + "/advert/click.html");
    page.loadString("<html xmlns='http://www.w3.org/1999/xhtml'><title><![CDATA[Typed]]></title></html>",
                    "application/xhtml+xml");
    ASSERT_TRUE(loadsPage(*this, "Typed"));
    EXPECT_THAT(server.requests(), IsEmpty());

    settle();
    EventLog log;
    log.watch(page, Component::LocationChanging, Component::LocationChange, Component::Complete);
    page.load();
    ASSERT_TRUE(loadsPage(*this, "Pikawool Socks"));
    settle();
    EXPECT_THAT(log.take(), testing::IsSupersetOf({"locationChanging", "locationChange", "complete"}));
    server.answer("/advert/click.html", "<title>Sold out</title>", "text/html");
    page.load();
    ASSERT_TRUE(loadsPage(*this, "Sold out"));

    page.hide();
    EXPECT_FALSE(shows("nativeView"));
    page.show();
    EXPECT_TRUE(shows("nativeView"));

    const Subscription failure = page.addEventListener(Component::Error, [&] { page.dispose(); });
    page.load("file://" + scratch.filePath("missing.html"));
    EXPECT_TRUE(waitUntil([&] { return page.webView() == nullptr; }));
    page.load(guide());
    EXPECT_FALSE(shows("nativeView"));
}

} // namespace
} // namespace fq::test
