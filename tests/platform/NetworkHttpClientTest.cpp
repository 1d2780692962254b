#include "platform/NetworkHttpClient.h"

#include "platform/Files.h"
#include "support/Fixture.h"
#include "support/served/ServedWorld.h"

#include <QProcess>
#include <QSslKey>
#include <QSslServer>

namespace fq::test {
namespace {

using Answer = std::optional<QByteArray>;

/// Answers each request with the given headers and body, for what the race server has no override for.
void answerWith(QTcpServer& server, const QByteArray& head, const QByteArray& body)
{
    const QByteArray message =
        "HTTP/1.1 " + head + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, [&server, message] {
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, [socket, message] {
            if (socket->readAll().endsWith("\r\n\r\n"))
                socket->write(message);
        });
    });
}

QString urlOf(const QTcpServer& server, const QString& scheme = "http")
{
    return QString("%1://127.0.0.1:%2/").arg(scheme).arg(server.serverPort());
}

class NetworkHttpClientTest : public Fixture<ServedWorld> {
protected:
    NetworkHttpClientTest() { server.answer("/a", "<a/>"); }

    Answer get(const QString& url)
    {
        std::vector<Answer> answers;
        const Fetch fetch = network.get(url, 0, [&](const Answer& answer) { answers.push_back(answer); });
        EXPECT_TRUE(answers.empty());
        EXPECT_TRUE(waitUntil([&] { return !answers.empty(); }));
        World::settle();
        EXPECT_EQ(answers.size(), 1U);
        return answers.at(0);
    }
};

TEST_F(NetworkHttpClientTest, FollowsARedirectAndNamesTheAppOnEachHop)
{
    server.redirect("/old", "/a");

    EXPECT_EQ(get(server.url() + "/old"), "<a/>");

    ASSERT_EQ(server.requests().size(), 2U);
    for (const auto& request : server.requests())
        EXPECT_THAT(request.userAgent.toStdString(),
                    testing::MatchesRegex(R"(Fernaquil/[0-9]+\.[0-9]+\.[0-9]+)"));
}

TEST_F(NetworkHttpClientTest, TheBodyOfARedirectIsNoPartOfTheAnswer)
{
    QTcpServer moved;
    answerWith(moved, "302 Found\r\nLocation: " + server.url().toUtf8() + "/a", "<html>Moved</html>");

    EXPECT_EQ(get(urlOf(moved)), "<a/>");
}

TEST_F(NetworkHttpClientTest, FetchesNothingButHttp)
{
    for (const QString& url : QStringList{"", "http://", "http://[", "data:,text",
                                          "file://" + folders.install() + "/settings.ini"})
        EXPECT_EQ(get(url), std::nullopt) << url.toStdString();
}

TEST_F(NetworkHttpClientTest, ReusesItsConnection)
{
    QTcpServer plain;
    answerWith(plain, "200 OK", "<a/>");

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(get(urlOf(plain)), "<a/>");

    EXPECT_EQ(plain.findChildren<QTcpSocket*>().size(), 1);
}

TEST_F(NetworkHttpClientTest, StalledRequestsHoldUpNoOtherAndEndAtTheirOwnLimits)
{
    server.stall("/slow");
    int faults = 0;
    std::vector<Fetch> stalled;
    for (const double limit : {0, 0, 0, 0, 0, 3})
        stalled.push_back(
            network.get(server.url() + "/slow", limit, [&](const Answer& answer) { faults += !answer; }));
    settle();

    EXPECT_EQ(get(server.url() + "/a"), "<a/>");

    for (const auto& [ms, ended] : {std::pair{2999, 0}, {1, 1}, {26999, 1}, {1, 6}}) {
        advance(ms);
        EXPECT_EQ(faults, ended) << clock.uptime();
    }
}

TEST_F(NetworkHttpClientTest, TheLimitAlsoEndsRequestsThatAreStillQueued)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    int faults = 0;
    std::vector<Fetch> fetches(200);
    for (Fetch& fetch : fetches)
        fetch = network.get(urlOf(silent), 0, [&](const Answer& answer) { faults += !answer; });

    clock.advance(30000);

    EXPECT_EQ(faults, 200);
    EXPECT_EQ(network.openRequests(), 0);
}

TEST_F(NetworkHttpClientTest, DroppingAFetchHangsUpWithoutACallbackButSendNeedsNoHandle)
{
    server.stall("/slow");
    Fetch fetch = network.get(server.url() + "/slow", 0, [](const Answer&) { ADD_FAILURE(); });
    network.send(server.url() + "/a");
    settle();
    EXPECT_EQ(server.requestCount("/a"), 1);
    EXPECT_EQ(server.stalledCount(), 1);

    fetch = nullptr;

    EXPECT_TRUE(waitUntil([&] { return server.stalledCount() == 0; }));
    EXPECT_EQ(clock.runningTimers(), 0U);
}

TEST_F(NetworkHttpClientTest, TakesAnAnswerOf32MegabytesAndNoMore)
{
    constexpr qsizetype Limit = 32 << 20;
    server.answer("/big", QByteArray(Limit, 'x'), "application/octet-stream");
    EXPECT_EQ(get(server.url() + "/big").value_or("").size(), Limit);

    server.answer("/big", QByteArray(Limit + 1, 'x'), "application/octet-stream");
    EXPECT_FALSE(get(server.url() + "/big"));
}

TEST_F(NetworkHttpClientTest, UnpacksACompressedAnswerButNotABomb)
{
    const auto unpack = [this](const QByteArray& text) {
        QTcpServer packing;
        // qCompress puts four bytes of length before the stream.
        answerWith(packing, "200 OK\r\nContent-Encoding: deflate", qCompress(text).sliced(4));
        return get(urlOf(packing));
    };
    const QByteArray feed = QByteArray("<athlete/>").repeated(300000);

    EXPECT_TRUE(unpack(feed) == feed);
    EXPECT_FALSE(unpack(QByteArray(Files::MaxSize + 1, ' ')));
}

TEST_F(NetworkHttpClientTest, RefusesACertificateUntilItIsTrusted)
{
    QProcess openssl;
    openssl.startCommand(
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj /CN=loopback "
        "-addext subjectAltName=IP:127.0.0.1 -keyout -");
    ASSERT_TRUE(openssl.waitForFinished());
    const QByteArray keyAndCertificate = openssl.readAllStandardOutput();
    const QSslCertificate certificate(keyAndCertificate);
    const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    QSslConfiguration serving = original;
    serving.setLocalCertificate(certificate);
    serving.setPrivateKey(QSslKey(keyAndCertificate, QSsl::Ec));
    serving.setPeerVerifyMode(QSslSocket::VerifyNone);
    const auto getSecurely = [&] {
        QSslServer secure;
        secure.setSslConfiguration(serving);
        answerWith(secure, "200 OK", "<a/>");
        return get(urlOf(secure, "https"));
    };

    EXPECT_EQ(getSecurely(), std::nullopt);

    QSslConfiguration trusting = original;
    trusting.setCaCertificates({certificate});
    QSslConfiguration::setDefaultConfiguration(trusting);
    EXPECT_EQ(getSecurely(), "<a/>");
    QSslConfiguration::setDefaultConfiguration(original);
}

} // namespace
} // namespace fq::test
