/*
 * Opens screens in a test window and checks what they show, which events they dispatch and what
 * they report to the test server. Apart from the test of update events, whose page is not shown, a
 * test starts with show, which makes a screen the navigator's first. It then acts through taps,
 * the navigator or the screen's own methods, and reads the outcome from the texts in the window,
 * an event log or the server's requests.
 */
#include "model/Config.h"
#include "support/Fixture.h"
#include "support/screen/ScreenWorld.h"
#include "views/AlertView.h"
#include "views/MenuView.h"
#include "views/base/StageView.h"

#include <QUrlQuery>

namespace fq::test {
namespace {

using testing::ElementsAre;

// The ampersand would cut the query in two if the name were sent unencoded. Name and title differ,
// so a test can tell which of them was used.
struct Page : StageView {
    Page()
    {
        baseName = "A&B";
        setTitle("Own title");
    }
    void updateHandler() override { ++updates; }
    int updates = 0;
};

class BaseViewTest : public Fixture<ScreenWorld> {
protected:
    QStringList pageViews()
    {
        // Settling comes first, so that reports still on their way are counted too.
        settle();
        QStringList names;
        for (const auto& request : server.requests()) {
            if (request.path == "/matomo.php")
                names.append(QUrlQuery(request.query).queryItemValue("action_name", QUrl::FullyDecoded));
        }
        return names;
    }
};

TEST_F(BaseViewTest, APushedScreenTakesItsTitleAndDataAndIsDisposedWhenPopped)
{
    show<Page>();
    EXPECT_FALSE(shows("Back"));
    const auto stage = std::make_shared<Stagey>(nullptr);
    navigator().pushView(classOf<Page>(), stage, "Pushed");
    auto& pushed = static_cast<Page&>(*navigator().activeView());
    EXPECT_THAT(texts(), ElementsAre("Pushed"));
    EXPECT_EQ(pushed.stagey(), stage);
    // Connected after the push, so the stage handed over then is not counted. The one change
    // expected below is its removal when the screen is popped.
    int stageChanges = 0;
    QObject::connect(&pushed, &StageView::stageyChanged, [&] { ++stageChanges; });

    tap("Back");

    EXPECT_THAT(texts(), ElementsAre("Own title"));
    EXPECT_EQ(stageChanges, 1);
    // The test's own pointer is the last one left, so neither the popped screen nor the navigator
    // keeps the stage alive.
    EXPECT_EQ(stage.use_count(), 1);
}

TEST_F(BaseViewTest, TheLeftButtonRisesToTheNavigator)
{
    show<Page>().setLeftButtonTitle("races");
    EventLog log;
    // The log listens to the navigator and not to the page, so the event is seen only if it rises.
    log.watch(navigator(), BaseView::LeftButtonClicked);
    tap("races");
    EXPECT_THAT(log.take(), ElementsAre("leftButtonClicked"));
}

TEST_F(BaseViewTest, ReportsAPageViewEachTimeItShowsOnceThereIsAnAccount)
{
    Config& config = Config::instance();
    config.analyticsServer = server.url();
    config.analyticsVisitorNamespace = "club";
    show<Page>();
    navigator().pushView(classOf<BaseView>());
    EXPECT_TRUE(pageViews().isEmpty());

    config.analyticsAccount = "7";
    // Uncovering the page counts as showing it, and so does making the navigator active again,
    // which gives two reports. The reset in between does not keep the second from carrying account
    // 7.
    navigator().popView();
    config.reset();
    navigator().setActive(false);
    navigator().setActive(true);

    EXPECT_THAT(pageViews(), ElementsAre("Android:A&B", "Android:A&B"));
    const QUrlQuery query(server.requests().back().query);
    EXPECT_EQ(query.queryItemValue("idsite"), "7");
    EXPECT_EQ(query.queryItemValue("rec"), "1");
    EXPECT_EQ(query.queryItemValue("url", QUrl::FullyDecoded), settings.productSite);
    EXPECT_EQ(query.queryItemValue("_cvar", QUrl::FullyDecoded), R"({"1":["visitorNamespace","club"]})");
}

TEST_F(BaseViewTest, HearsAnUpdateEventOnceHoweverOftenItIsRegisteredUntilDisposed)
{
    constexpr EventType<> Ping{"ping"};
    EventDispatcher source;
    // Declared after the dispatcher and so destroyed before it.
    Page page;
    page.addUpdateEvent(source, Ping);
    page.addUpdateEvent(source, Ping);
    // Removing a type that was not registered must leave the registration of Ping alone.
    page.removeUpdateEvent(source, EventType<>{"other"});
    source.dispatchEvent(Ping);
    page.dispose();
    source.dispatchEvent(Ping);
    EXPECT_EQ(page.updates, 1);
}

TEST_F(BaseViewTest, AnAlertTakesEveryTapUntilItsButtonClosesIt)
{
    auto& page = show<Page>();
    page.setLeftButtonTitle("races");
    EventLog log;
    log.watch(page, BaseView::LeftButtonClicked);
    const auto older = AlertView::showMessage("Older", page, "Fine");
    const auto newer = AlertView::showMessage("Newer", page);

    tap("races");
    EXPECT_TRUE(log.take().empty());
    tap("Okay");
    // The pointer that showMessage gave turns null once the alert is closed, while the older alert
    // beneath stays open.
    EXPECT_FALSE(newer);
    EXPECT_TRUE(shows("Older"));
    // Going back closes an alert as its button would, and true says that the step was used up.
    EXPECT_TRUE(page.goBack());
    EXPECT_FALSE(shows("Older"));
}

TEST_F(BaseViewTest, AMenuNumbersItsButtonsWithoutItsTitlesAndStaysOpen)
{
    auto& page = show<Page>();
    const auto menu = makeItem<MenuView>(page);
    menu->addItem("Gone");
    // Resetting drops the button added so far and starts the numbers at 0 again. The title that
    // follows takes no number.
    menu->reset();
    menu->addTitle("Calculate ETA");
    EXPECT_EQ(menu->addItem("To Finish Line"), 0);
    EXPECT_EQ(menu->addItem("Cancel"), 1);
    std::vector<int> tapped;
    const Subscription listening =
        menu->addEventListener(MenuView::Clicked, [&] { tapped.push_back(menu->buttonIndex); });
    menu->show(page);

    tap("Calculate ETA");
    tap("To Finish Line");
    // Going back with the menu open reports 1, the index of Cancel, and leaves the menu on screen
    // until hide.
    page.goBack();

    EXPECT_THAT(tapped, ElementsAre(0, 1));
    EXPECT_FALSE(shows("Gone"));
    menu->hide();
    EXPECT_FALSE(shows("Cancel"));
}

TEST_F(BaseViewTest, AMenuStaysUnderTheThumbWhenItsScreenGrowsAndMovesOnlyToStayInView)
{
    auto& page = show<Page>();
    const auto menu = makeItem<MenuView>(page);
    menu->addItem("Cancel");
    menu->show(page);
    const auto bottom = [&] {
        const QQuickItem* button = find("Cancel");
        return button->mapToScene({0, button->height()}).y();
    };
    const double opened = bottom();
    const QSize size = window().size();

    // As when an advert above the tab bar comes and goes.
    resize(size.width(), size.height() + 56);
    EXPECT_EQ(bottom(), opened);
    resize(size.width(), size.height() - 56);
    // The menu opened at the bottom edge, so a window 56 lower than at first pushes it up by 56.
    // Growing back does not bring it down again.
    EXPECT_EQ(bottom(), opened - 56);
    resize(size.width(), size.height());
    EXPECT_EQ(bottom(), opened - 56);

    // A turned phone lays it out afresh, at the bottom.
    resize(size.width() - 10, size.height() + 56);
    EXPECT_EQ(bottom(), opened + 56);
}

} // namespace
} // namespace fq::test
