/*
 * Points the XML loader at answers that are broken, endless, too large or misdirected, over real
 * HTTP on loopback but with time moved by hand. One test sends a single loader through them all,
 * with a good document after each; the other destroys the loader from inside its own callback.
 */
#include "utilities/xml/XMLLoader.h"

#include "platform/Files.h"
#include "support/Fixture.h"
#include "support/served/ServedWorld.h"

#include <QTcpServer>

namespace fq::test {
namespace {

using HostileAnswersTest = Fixture<ServedWorld>;

// Each level names the one below ten times, so &e10; stands for ten to the tenth "ha",
// 20,000,000,000 characters, in a document of less than a kilobyte.
QByteArray entityBomb()
{
    QString entities = "<!ENTITY e0 'ha'>";
    for (int level = 1; level <= 10; ++level)
        entities +=
            QString("<!ENTITY e%1 '%2'>").arg(level).arg(QString("&e%1;").arg(level - 1).repeated(10));
    return "<!DOCTYPE a [" + entities.toUtf8() + "]><a>&e10;</a>";
}

QString closedPort()
{
    // The system picks the port, and the server closes as the function returns, so connections to
    // it are refused.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return QString("http://127.0.0.1:%1/").arg(server.serverPort());
}

TEST_F(HostileAnswersTest, EachEndsInExactlyOneErrorAndTheLoaderCarriesOn)
{
    // The file is well-formed, so following the redirect to it would show as a load instead of an
    // error.
    ASSERT_TRUE(Files::write(scratch.filePath("private.xml"), "<private/>"));
    server.fail("/500", 500);
    server.fail("/302-to-nowhere", 302);
    server.answer("/empty", "");
    server.cutOff("/cut-off");
    server.stall("/stall");
    server.trickle("/trickle");
    server.redirect("/loop", "/loop");
    server.redirect("/to-file", "file://" + scratch.filePath("private.xml"));
    server.answer("/text", "Please log in", "text/plain");
    server.answer("/bomb", entityBomb());
    // Properly nested and closed, so that depth is all that can be wrong with it.
    server.answer("/deep", QByteArray("<a>").repeated(200000) + QByteArray("</a>").repeated(200000));
    // The tags make the body seven bytes longer than MaxSize.
    server.answer("/huge", "<a>" + QByteArray(Files::MaxSize, 'x') + "</a>", "application/octet-stream");
    server.answer("/good", "<a/>");
    QStringList urls{closedPort()};
    for (const char* path : {"/404", "/500", "/302-to-nowhere", "/empty", "/cut-off", "/stall", "/trickle",
                             "/loop", "/to-file", "/text", "/bomb", "/deep", "/huge"})
        urls.append(server.url() + path);

    XMLLoader loader;
    EventLog events;
    events.watch(loader, XMLLoader::Loaded, XMLLoader::Error);
    for (const QString& url : urls) {
        SCOPED_TRACE(url.toStdString());
        int errors = 0;
        loader.loadString(url, {.errorSelector = [&](const Token&) { ++errors; }});
        // Just short of the time at which a silent or trickling answer is given up; the others
        // must have failed by now. The second, longer step would also bring out an error reported
        // twice.
        advance(29999);
        EXPECT_EQ(errors, url.endsWith("/stall") || url.endsWith("/trickle") ? 0 : 1);
        advance(60000);
        EXPECT_EQ(errors, 1);

        loader.loadString(server.url() + "/good");
        settle();
        EXPECT_THAT(events.take(), testing::ElementsAre("XMLLoader_Error", "XMLLoader_Loaded"));
        // A timeout left running by either load would be counted here.
        EXPECT_EQ(clock.runningTimers(), 0U);
    }
}

TEST_F(HostileAnswersTest, AHandlerMayDestroyItsLoaderWhileOtherAnswersAreOnTheirWay)
{
    server.answer("/good", "<a/>");
    server.stall("/stall");
    // The three paths end in a success, an error and no answer at all.
    for (const char* path : {"/good", "/404", "/stall"}) {
        auto loader = std::make_unique<XMLLoader>();
        int calls = 0;
        const auto destroy = [&](const auto&...) {
            loader.reset();
            ++calls;
        };
        // Eight loads are asked for, but the first callback destroys the loader, so the other
        // seven must stay silent and their requests must be closed.
        for (int i = 0; i < 8; ++i)
            loader->loadString(
                server.url() + path,
                {.retry = XMLLoader::RetryForever, .successSelector = destroy, .errorSelector = destroy});
        advance(60000);

        EXPECT_EQ(calls, 1) << path;
        EXPECT_EQ(network.openRequests(), 0) << path;
    }
}

} // namespace
} // namespace fq::test
