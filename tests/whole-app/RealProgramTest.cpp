/*
 * Runs the app as a process of its own, in two tests against a race server in another, and judges
 * it from outside: by colours on its screen, its output, its exit code and what it stores. Each
 * wait names a colour and a rectangle, and the next tap follows once the screen shows them.
 */
#include "platform/DeviceStore.h"
#include "support/Fixture.h"
#include "support/processes/Programs.h"

#include <unistd.h>

namespace fq::test {
namespace {

using RealProgramTest = Fixture<>;

constexpr QRect Content(0, 56, 400, 682);
/// Of a list without a search box.
constexpr QRect FirstListRow(0, 60, 400, 48);

TEST_F(RealProgramTest, TapsFromTheSplashScreenToAFollowedAthleteAndThroughEveryTab)
{
    constexpr demo::RaceOptions Race{.athletes = 12, .routePoints = 600};
    // The test builds the race from the same options as the server to learn an entrant's name, so
    // both have to be given the same Race.
    const QString cyclist = demo::RaceSite(Race, 0, {}).entrants(demo::RaceSite::Triathlon)[2].name;
    const ServerProgram server(Race);
    AppProgram app(server.url, folders.storage());

    app.openRace("heron");
    app.searchAndTap(cyclist.section(' ', 0, 0).toLower());
    app.waitFor("the tick in the athlete's row", 0xFE8A15, {350, 130, 50, 52}, 150);
    app.openTab(AppProgram::Data);
    app.waitFor("the ETA button, which takes a fix", 0xFE8A15, Content, 15000);
    app.openTab(AppProgram::Profile);
    app.waitFor("the bike leg's silhouette", 0xFE6015, Content, 5000);
    app.openTab(AppProgram::Map);
    app.waitFor("the bike leg's line", 0xFE6015, Content, 300);
    app.openTab(AppProgram::Extras);
    app.waitFor("the last of the extras", 0xFFFFFF, {0, 290, 400, 40}, 30);
    app.openTab(AppProgram::Athletes);

    EXPECT_EQ(DeviceStore::named("PelomaraFavorites").value(cyclist), "true");
    EXPECT_EQ(app.state(), QProcess::Running);
    for (const QByteArray& line : app.readAllStandardError().split('\n'))
        EXPECT_TRUE(line.isEmpty() || line.contains("XDG_RUNTIME_DIR")) << line.constData();

    // The first page starts the browser, whose QML types Qt WebEngine registers with three lines of its own.
    app.openTab(AppProgram::Extras);
    app.tapRow(0);
    app.waitFor("the About page's heading", 0xFE8A15, Content, 300);
    QByteArray printed = app.readAllStandardError();
    // Reads on until the app has been silent for two seconds, since its lines may come after the
    // heading is drawn.
    while (app.waitForReadyRead(2000))
        printed += app.readAllStandardError();
    EXPECT_FALSE(printed.contains("QML type")) << printed.constData();
}

TEST_F(RealProgramTest, StartedByRootWithoutTheSandboxSwitchItSaysWhyItShowsNoPage)
{
    // Chromium refuses to run as root with its sandbox on, so for other users the case does not
    // arise.
    if (geteuid() != 0)
        GTEST_SKIP() << "Only root is kept from the browser.";
    const ServerProgram server({.athletes = 12, .routePoints = 600});
    AppProgram app(server.url, folders.storage(), {"QTWEBENGINE_DISABLE_SANDBOX"});
    app.openRace("heron");
    app.openTab(AppProgram::Extras);
    app.tapRow(0);
    // The Extras list is white where the line goes, so it has to have gone first.
    app.waitForNone("the Extras list to go", 0xFFFFFF, FirstListRow);
    app.waitFor("the line in the page's place", 0xFFFFFF, Content, 30);
    EXPECT_EQ(app.state(), QProcess::Running);
    QByteArray printed;
    // Output arrives in pieces, so they are added up; the text could otherwise be split between
    // two reads and missed.
    EXPECT_TRUE(waitUntil([&] { return (printed += app.readAllStandardError()).contains("SANDBOX=1"); }));
}

TEST_F(RealProgramTest, AnswersForItsOptionsWithoutADisplay)
{
    const auto run = [](const QString& option) {
        // An empty DISPLAY names no X server, so an option that needed a window before it answered
        // would fail here.
        Program app("fernaquil", {option}, {"DISPLAY="});
        app.waitForFinished();
        return std::tuple(app.exitCode(), app.readAllStandardOutput(),
                          app.readAllStandardError().count('\n'));
    };
    EXPECT_THAT(run("--version"),
                testing::FieldsAre(0, "Fernaquil " + Settings::version().toUtf8() + '\n', 0));
    EXPECT_TRUE(std::get<QByteArray>(run("--help")).contains("--street-tiles"));
    // A bad value ends with exit code 2, nothing on standard output and one line on standard
    // error.
    EXPECT_THAT(run("--size=big"), testing::FieldsAre(2, "", 1));
}

} // namespace
} // namespace fq::test
