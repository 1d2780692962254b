/*
 * Runs the network client against servers on this machine and checks what its callbacks receive,
 * what it logs, and how many connections and bytes it uses. Many tests go through the fixture's
 * get, which waits for one callback and returns its answer. The small QTcpServers share the test's
 * event loop and so answer while the test waits, and deadlines are reached by advancing the
 * fixture's clock. A Fetch has to be kept for as long as its answer is wanted, since letting go of
 * it calls the request off. Proxies, slow name lookups and nginx behind a path that can be cut
 * serve the later tests.
 */
#include "platform/NetworkHttpClient.h"

#include "platform/Files.h"
#include "support/CategoryLog.h"
#include "support/Fixture.h"
#include "support/Gzip.h"
#include "support/ProxyEnvironment.h"
#include "support/served/NetworkPath.h"
#include "support/served/Nginx.h"
#include "support/served/ServedWorld.h"
#include "support/served/SlowLookups.h"
#include "support/served/TestAuthority.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QThread>
#include <QUrl>

namespace fq::test {
namespace {

using Answer = std::optional<QByteArray>;

/// Answers each request with the given headers and body, for what the race server has no override for.
void answerWith(QTcpServer& server, const QByteArray& head, const QByteArray& body)
{
    // The head begins after the version and may bring further fields, joined by line ends but
    // without one of its own at the end, as in "302 Found\r\nLocation: ...". The length is added
    // here, so callers must not give one.
    const QByteArray message =
        "HTTP/1.1 " + head + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    // With no port given, the system picks a free one, which urlOf reads back. The server must
    // therefore be listening before its URL is asked for.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, [&server, message] {
        // The socket is a child of the server and is neither closed nor deleted after its answer.
        // The client can thus use it again, and a test can count connections by counting the
        // server's child sockets.
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, [socket, message] {
            // A request without a body ends in a blank line, so a read that ends that way is taken
            // as a finished request.
            if (socket->readAll().endsWith("\r\n\r\n"))
                socket->write(message);
        });
    });
}

/// Answers as a server with validators does: 304 to a request that names the current tag, else the body
/// with its tag and date. Keeps each request's head.
void answerWithValidators(QTcpServer& server, const QByteArray& tag, const QByteArray& body,
                          QByteArrayList& heads)
{
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    // The list of heads is captured by reference and has to outlive the server's use of it, while
    // the tag and the body are copied into the slots.
    QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, [&server, tag, body, &heads] {
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, [socket, tag, body, &heads] {
            const QByteArray head = socket->readAll();
            heads << head;
            const QByteArray validators =
                "ETag: " + tag + "\r\nLast-Modified: Tue, 29 Dec 2026 10:00:00 GMT\r\n";
            // Matches the whole line, from line end to line end, so that a longer value which
            // merely contains the tag does not count as the same version.
            if (head.contains("\r\nIf-None-Match: " + tag + "\r\n"))
                socket->write("HTTP/1.1 304 Not Modified\r\n" + validators + "\r\n");
            else
                socket->write("HTTP/1.1 200 OK\r\n" + validators
                              + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        });
    });
}

/// Answers each request with those bytes and hangs up, and counts the requests that come.
void answerAndHangUp(QTcpServer& server, const QByteArray& message, int& requests)
{
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, [&server, message, &requests] {
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, [socket, message, &requests] {
            // Counts the blank lines that end requests rather than the reads, so two requests that
            // arrive together count as two. A request that the client silently repeats shows up
            // here.
            requests += int(socket->readAll().count("\r\n\r\n"));
            socket->write(message);
            // The socket closes after the bytes already handed to it are written, so the message
            // is not cut off by the hang-up.
            socket->disconnectFromHost();
        });
    });
}

/// Answers each request with those bytes, then with the piece again and again for as long as the client
/// reads.
class Endless : public QTcpServer {
public:
    // Each connection keeps itself going: the request starts the first piece, and the signal that
    // bytes were written asks for the next. When the client stops reading, the kernel's buffers
    // fill, no such signal comes and the sending pauses.
    Endless(const QByteArray& head, const QByteArray& piece)
    {
        EXPECT_TRUE(listen(QHostAddress::LocalHost));
        connect(this, &QTcpServer::pendingConnectionAvailable, this, [this, head, piece] {
            QTcpSocket* socket = nextPendingConnection();
            const auto more = [this, socket, piece] {
                // A new piece is queued when less than one is still waiting, so less than two
                // pieces are ever held in the socket object. The count of sent bytes therefore
                // stays close to what the kernel has taken, and can be compared with
                // socketBuffers.
                if (socket->bytesToWrite() < piece.size()
                    && socket->state() == QAbstractSocket::ConnectedState) {
                    socket->write(piece);
                    sent += piece.size();
                }
            };
            connect(socket, &QTcpSocket::bytesWritten, this, more);
            connect(socket, &QTcpSocket::readyRead, this, [socket, head, more] {
                if (socket->readAll().endsWith("\r\n\r\n")) {
                    socket->write(head);
                    more();
                }
            });
        });
    }

    qint64 sent = 0; ///< Of the pieces.
};

/// The most that the kernel may buffer of one connection on loopback, at both of its ends.
qint64 socketBuffers()
{
    // The kernel gives three numbers in these files, the least, the default and the largest, and
    // value(2) picks the last. A file that cannot be opened counts as 0.
    const auto largest = [](const char* file) {
        QFile limits(file);
        return limits.open(QIODevice::ReadOnly)
                   ? limits.readAll().simplified().split(' ').value(2).toLongLong()
                   : 0;
    };
    // Bytes that a server has got rid of but the client has not read sit either in the sender's or
    // in the receiver's buffer, so a bound on sent bytes needs the sum of both.
    return largest("/proc/sys/net/ipv4/tcp_rmem") + largest("/proc/sys/net/ipv4/tcp_wmem");
}

// Names the address instead of a host, so that no lookup is needed and certificates must be made
// out to IP:127.0.0.1.
QString urlOf(const QTcpServer& server, const QString& scheme = "http")
{
    return QString("%1://127.0.0.1:%2/").arg(scheme).arg(server.serverPort());
}

/// A key and a certificate for 127.0.0.1 that signs itself, in PEM.
QByteArray selfSignedForLoopback()
{
    QProcess openssl;
    // The key goes to the standard output, where the certificate goes as well, so one text holds
    // both. The key is left unencrypted and thus loads without a passphrase, and the address is
    // given as an alternative name because clients check an IP address against that field.
    openssl.startCommand(
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj /CN=loopback "
        "-addext subjectAltName=IP:127.0.0.1 -keyout -");
    openssl.waitForFinished();
    return openssl.readAllStandardOutput();
}

/// What a server needs to answer with that key and certificate, in PEM in either order.
QSslConfiguration servingWith(const QByteArray& keyAndCertificate)
{
    QSslConfiguration serving = QSslConfiguration::defaultConfiguration();
    serving.setLocalCertificate(QSslCertificate(keyAndCertificate));
    // The key is looked for by its first line because it may stand before or after the
    // certificate. Both must be in the text, and the key must be an elliptic-curve one, as it is
    // loaded as such.
    serving.setPrivateKey(
        QSslKey(keyAndCertificate.sliced(keyAndCertificate.indexOf("-----BEGIN PRIVATE")), QSsl::Ec));
    // The server asks for no certificate of the client; the checks under test are those that the
    // client makes.
    serving.setPeerVerifyMode(QSslSocket::VerifyNone);
    return serving;
}

// A client and a race server that serves "/a", with helpers that wait for the client's callback
// and return what it brought.
class NetworkHttpClientTest : public Fixture<ServedWorld> {
protected:
    NetworkHttpClientTest() { server.answer("/a", "<a/>"); }

    Answer get(const QString& url, FetchLimits limits = {}) { return get(network, url, limits); }

    // Besides fetching, it holds every call to the client's promises: the callback does not run
    // from within get, even for a URL that cannot be fetched, and it runs exactly once.
    Answer get(HttpClient& client, const QString& url, FetchLimits limits = {})
    {
        std::vector<Answer> answers;
        // The handle stays in scope until the function returns. Without it the request would be
        // dropped and no callback would come.
        const Fetch fetch = client.get(url, limits, [&](const Answer& answer) { answers.push_back(answer); });
        EXPECT_TRUE(answers.empty());
        EXPECT_TRUE(waitUntil([&] { return !answers.empty(); }));
        // Gives a second callback the chance to arrive before the answers are counted.
        World::settle();
        EXPECT_EQ(answers.size(), 1U);
        // If no answer came, at throws and ends the test here instead of reading past the end.
        return answers.at(0);
    }

    /// From a server of its own that answers with that key and certificate.
    Answer getSecurely(const QByteArray& keyAndCertificate)
    {
        // A server for each call means a handshake for each call, so a connection accepted earlier
        // cannot stand in for a new check of the certificate.
        QSslServer secure;
        secure.setSslConfiguration(servingWith(keyAndCertificate));
        answerWith(secure, "200 OK", "<a/>");
        return get(urlOf(secure, "https"));
    }
};

TEST_F(NetworkHttpClientTest, FollowsARedirectAndNamesTheAppOnEachHop)
{
    server.redirect("/old", "/a");

    EXPECT_EQ(get(server.url() + "/old"), "<a/>");

    // One request for "/old" and one for "/a": the second, which the client makes by itself, must
    // carry the same user agent.
    ASSERT_EQ(server.requests().size(), 2U);
    for (const auto& request : server.requests())
        EXPECT_THAT(request.userAgent.toStdString(),
                    testing::MatchesRegex(R"(Fernaquil/[0-9]+\.[0-9]+\.[0-9]+)"));
}

TEST_F(NetworkHttpClientTest, TheBodyOfARedirectIsNoPartOfTheAnswer)
{
    QTcpServer moved;
    answerWith(moved, "302 Found\r\nLocation: " + server.url().toUtf8() + "/a", "<html>Moved</html>");

    // Had the two bodies been joined, the answer would begin with the page that says Moved.
    EXPECT_EQ(get(urlOf(moved)), "<a/>");
}

TEST_F(NetworkHttpClientTest, OnlyTheFinalAnswerMustFitItsLimit)
{
    QTcpServer moved;
    answerWith(moved, "302 Found\r\nLocation: " + server.url().toUtf8() + "/a",
               "<html>" + QByteArray(100 * AnswerSize::KiB, ' ') + "</html>");
    // The redirect's page is over 102400 bytes long, while the limit is below the 70000 that are
    // refused further down. The fetch succeeds because the limit is held against the last answer.
    EXPECT_EQ(get(urlOf(moved), {.maxBytes = AnswerSize::Fix}), "<a/>");

    // It says so at once, and is not left to wait for a body that may never come.
    QTcpServer boasting;
    ASSERT_TRUE(boasting.listen(QHostAddress::LocalHost));
    QObject::connect(&boasting, &QTcpServer::pendingConnectionAvailable, [&boasting] {
        // Sends a head as soon as someone connects and nothing after it. No byte of a body ever
        // arrives, so the announced length is all that the client has to go by.
        boasting.nextPendingConnection()->write("HTTP/1.1 200 OK\r\nContent-Length: 70000\r\n\r\n");
    });
    std::optional<Answer> answer;
    const Fetch fetch = network.get(urlOf(boasting), {.maxBytes = AnswerSize::Fix},
                                    [&](const Answer& given) { answer = given; });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer);
}

TEST_F(NetworkHttpClientTest, SendsBackWhatItWasToldOfTheVersionAndHearsThatNothingChanged)
{
    QTcpServer validating;
    QByteArrayList heads;
    answerWithValidators(validating, R"("v1")", "<a/>", heads);
    const auto ask = [&](const Validators& known, const QTcpServer* at = nullptr) {
        // The alias Answer in this test file is a bare body, so the client's fuller type is
        // written as fq::Answer. An empty optional in the list is a request that failed; an empty
        // list is one still on its way.
        std::vector<std::optional<fq::Answer>> answers;
        const Fetch fetch = network.getIfChanged(urlOf(at ? *at : validating), {}, known,
                                                 [&](const auto& answer) { answers.push_back(answer); });
        EXPECT_TRUE(waitUntil([&] { return !answers.empty(); }));
        return answers.at(0);
    };

    const auto first = ask({});
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->unchanged);
    EXPECT_EQ(first->body, "<a/>");
    EXPECT_EQ(first->validators.entityTag, R"("v1")");
    EXPECT_EQ(first->validators.lastModified, "Tue, 29 Dec 2026 10:00:00 GMT");
    // With nothing known of an earlier version, the request must not carry a condition.
    EXPECT_FALSE(heads.at(0).contains("If-None-Match"));

    const auto again = ask(first->validators);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->unchanged);
    // An unchanged answer brings no document, so whoever asked has to keep the one it got before.
    EXPECT_EQ(again->body, "");
    EXPECT_EQ(again->validators, first->validators);
    // The server decides by the tag alone and would say 304 without the date, so the date has to
    // be looked for in the request itself.
    EXPECT_TRUE(heads.at(1).contains("\r\nIf-Modified-Since: Tue, 29 Dec 2026 10:00:00 GMT\r\n"));

    // A tag that is not the server's gets the document; a 304 to a request that knew nothing is a fault.
    const auto stale = ask({.entityTag = R"("v0")"});
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->body, "<a/>");
    QTcpServer confused;
    answerWith(confused, "304 Not Modified", "");
    EXPECT_EQ(ask({}, &confused), std::nullopt);
}

TEST_F(NetworkHttpClientTest, TellsWhoSentValidatorsOfAClientErrorAndEveryoneOfTheAnswersDate)
{
    const auto ask = [&](const QTcpServer& server, const Validators& known) {
        std::vector<std::optional<fq::Answer>> answers;
        const Fetch fetch = network.getIfChanged(urlOf(server), {}, known,
                                                 [&](const auto& answer) { answers.push_back(answer); });
        EXPECT_TRUE(waitUntil([&] { return !answers.empty(); }));
        return answers.at(0);
    };
    const Validators known{.entityTag = QByteArray(8000, 'v')};
    // An error page longer than what is read of it keeps its status too.
    const QByteArray page = QByteArray(100 * AnswerSize::KiB, 'x');
    // The number is the status expected in clientError, with 0 for no answer at all. The 400, 404,
    // 412 and 431 are handed on to a caller that sent validators, so that it can try without them,
    // while a 500 says nothing about the request and stays a plain failure.
    for (const auto& [status, refusal, body] : {std::tuple{"400 Bad Request", 400, QByteArray()},
                                                {"400 Bad Request", 400, page},
                                                {"412 Precondition Failed", 412, QByteArray()},
                                                {"431 Request Header Fields Too Large", 431, QByteArray()},
                                                {"404 Not Found", 404, QByteArray()},
                                                {"500 Internal Server Error", 0, QByteArray()}}) {
        SCOPED_TRACE(status);
        QTcpServer refusing;
        answerWith(refusing, status, body);
        const auto answer = ask(refusing, known);
        // A failed request is turned into 0 here, so that the 500 and the client errors can be
        // checked by one comparison.
        EXPECT_EQ(answer ? answer->clientError : 0, refusal);
        if (answer) {
            // A client error must pass neither for a new document nor for word that the old one
            // still holds.
            EXPECT_TRUE(answer->body.isEmpty() && !answer->unchanged);
        }
        EXPECT_EQ(ask(refusing, {}), std::nullopt) << "asked without validators, a fault like any other";
    }

    QTcpServer dated;
    answerWith(dated, "200 OK\r\nDate: Fri, 01 Jan 2027 10:00:00 GMT", "<a/>");
    const auto answer = ask(dated, {});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->date, "Fri, 01 Jan 2027 10:00:00 GMT");
}

TEST_F(NetworkHttpClientTest, SendReadsNoBodyAndSaysNothingOfItsSize)
{
    const CategoryLog warnings("fernaquil.network");
    server.answer("/impression", QByteArray(AnswerSize::Document, 'x'), "text/html");

    network.send(server.url() + "/impression");

    // There is no handle and no callback to wait for, so the count of open requests falling to
    // zero is the sign that the request is over.
    EXPECT_TRUE(waitUntil([&] { return network.openRequests() == 0; }));
    EXPECT_EQ(server.requestCount("/impression"), 1);
    EXPECT_THAT(warnings.lines(), testing::IsEmpty());
}

TEST_F(NetworkHttpClientTest, FetchesNothingButHttp)
{
    // Whether empty, without a host, malformed or of another scheme, each URL must still be
    // reported as a failure through the callback, and later rather than from within the call,
    // which get checks. The file exists in none of these answers even though it is named by a full
    // path.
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

    // The sockets stay children of the server after use, so a single child means that all three
    // requests went over one connection.
    EXPECT_EQ(plain.findChildren<QTcpSocket*>().size(), 1);
}

TEST_F(NetworkHttpClientTest, StalledRequestsHoldUpNoOtherAndEndAtTheirOwnLimits)
{
    server.stall("/slow");
    int faults = 0;
    std::vector<Fetch> stalled;
    // A timeout of 0 stands for the default of 30 seconds, so five of these have that limit and
    // the sixth has one of 3 seconds.
    for (const double limit : {0, 0, 0, 0, 0, 3})
        stalled.push_back(network.get(server.url() + "/slow", {.timeout = limit},
                                      [&](const Answer& answer) { faults += !answer; }));
    settle();

    // Six requests to this same server are waiting for an answer, and the seventh must not have to
    // wait for any of their connections.
    EXPECT_EQ(get(server.url() + "/a"), "<a/>");

    // The steps reach 2999, 3000, 29999 and 30000 ms. The fetch with 3 seconds fails alone at the
    // second step and the five with the default fail together at the fourth, each one not a
    // millisecond early.
    for (const auto& [ms, ended] : {std::pair{2999, 0}, {1, 1}, {26999, 1}, {1, 6}}) {
        advance(ms);
        EXPECT_EQ(faults, ended) << clock.uptime();
    }
}

TEST_F(NetworkHttpClientTest, AHeadWithoutEndHoldsUpNoOtherFetchAndEndsAtItsBoundOrItsDeadline)
{
    std::vector<Answer> answers;
    // Returns the handle, which the caller has to keep. The answers go into the shared list, which
    // is emptied between the two halves of the test.
    const auto askForParameters = [&] {
        return network.get(server.url() + "/params", {.timeout = 10},
                           [&](const Answer& answer) { answers.push_back(answer); });
    };

    // Poured in, it is refused once it outgrows any true head, with the clock standing still.
    server.floodHead("/params");
    const Fetch poured = askForParameters();
    EXPECT_EQ(get(server.url() + "/a"), "<a/>");
    EXPECT_TRUE(waitUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<Answer>{std::nullopt});
    // The failed callback alone would not show that the connection is gone too; the server has to
    // see the client leave.
    EXPECT_TRUE(waitUntil([&] { return server.stalledCount() == 0; }));
    // The server can send more than the client reads by what the sockets' buffers hold. The
    // further MiB leaves room for the head that was read and for the time it takes to hang up.
    EXPECT_LT(server.floodedBytes(), socketBuffers() + AnswerSize::MiB);
    server.restore("/params");

    // Trickled, it holds its own fetch until its deadline, and then lets go of the connection.
    answers.clear();
    server.trickleHead("/params");
    const Fetch trickled = askForParameters();
    // The request must have reached the server before the other one is tried, or it would not yet
    // be in anyone's way.
    EXPECT_TRUE(waitUntil([&] { return server.stalledCount() == 1; }));
    EXPECT_EQ(get(server.url() + "/a"), "<a/>");
    // With a timeout of 10 seconds, 9999 ms must change nothing and the one that follows must end
    // the fetch, although bytes have kept coming all along.
    advance(9999);
    EXPECT_TRUE(answers.empty());
    advance(1);
    EXPECT_EQ(answers, std::vector<Answer>{std::nullopt});
    EXPECT_TRUE(waitUntil([&] { return server.stalledCount() == 0; }));
    EXPECT_EQ(get(server.url() + "/a"), "<a/>");
}

TEST_F(NetworkHttpClientTest, AnAnswerThatIsNotHttpIsOneFailedRequest)
{
    // The last message is given with its length because it holds a zero byte, at which a plain
    // string would end.
    for (const QByteArray& message :
         {QByteArray("HTTP/1.1 OK\r\nContent-Length: 4\r\n\r\n<a/>"),
          QByteArray("HTTP/1.1 2x0 OK\r\nContent-Length: 4\r\n\r\n<a/>"),
          QByteArray("SSH-2.0-OpenSSH_9.2\r\n"), QByteArray("\x15\x03\x01\x00\x02\x02\x46", 7)}) {
        QTcpServer garbled;
        int requests = 0;
        answerAndHangUp(garbled, message, requests);
        EXPECT_EQ(get(urlOf(garbled)), std::nullopt) << message.toStdString();
        // Bytes that cannot be read are an answer all the same, so the client must not ask again
        // as it does for a connection lost before any answer.
        EXPECT_EQ(requests, 1) << message.toStdString();
    }
}

TEST_F(NetworkHttpClientTest, TheLimitAlsoEndsRequestsThatAreStillQueued)
{
    QTcpServer silent;
    // Connections are accepted but nobody answers on them, so the requests can end by their limit
    // alone.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    int faults = 0;
    std::vector<Fetch> fetches(200);
    for (Fetch& fetch : fetches)
        fetch = network.get(urlOf(silent), {}, [&](const Answer& answer) { faults += !answer; });

    // The limit runs from the call of get and not from the moment a request gets its turn, so one
    // step of 30 seconds ends all 200 together.
    clock.advance(30000);

    // Checked without another wait: the callbacks must have run by the time advance returns.
    EXPECT_EQ(faults, 200);
    EXPECT_EQ(network.openRequests(), 0);
}

TEST_F(NetworkHttpClientTest, DroppingAFetchHangsUpWithoutACallbackButSendNeedsNoHandle)
{
    server.stall("/slow");
    // The callback fails the test if it runs at all, whether during the wait or after the handle
    // is dropped.
    Fetch fetch = network.get(server.url() + "/slow", {}, [](const Answer&) { ADD_FAILURE(); });
    network.send(server.url() + "/a");
    settle();
    EXPECT_EQ(server.requestCount("/a"), 1);
    EXPECT_EQ(server.stalledCount(), 1);

    // Letting go of the handle is how a fetch is called off. The request made by send has no
    // handle and has reached the server without one.
    fetch = nullptr;

    EXPECT_TRUE(waitUntil([&] { return server.stalledCount() == 0; }));
    // The deadline's timer must go along with the fetch, or it would later go off for a request
    // that no longer exists.
    EXPECT_EQ(clock.runningTimers(), 0U);
}

TEST_F(NetworkHttpClientTest, TakesAnAnswerUpToItsLimitAndNoMore)
{
    // The first number is the limit that must hold, the second the one passed in. Passing 0 asks
    // for the default, so that pair checks DefaultMaxBytes itself.
    for (const auto& [limit, given] : {std::pair{HttpClient::DefaultMaxBytes, qint64{0}},
                                       {AnswerSize::Race, AnswerSize::Race},
                                       {AnswerSize::Fix, AnswerSize::Fix}}) {
        server.answer("/big", QByteArray(limit, 'x'), "application/octet-stream");
        // A failed fetch counts as an empty body here, so it shows up as a size of 0 instead of a
        // crash on an empty optional.
        EXPECT_EQ(get(server.url() + "/big", {.maxBytes = given}).value_or("").size(), limit);

        // One byte more than the limit must cost the whole answer, not just the last byte.
        server.answer("/big", QByteArray(limit + 1, 'x'), "application/octet-stream");
        EXPECT_FALSE(get(server.url() + "/big", {.maxBytes = given})) << limit;
    }
}

TEST_F(NetworkHttpClientTest, EndsAnAnswerWithoutEndAtItsLimitHoweverItIsFramed)
{
    using Framing = demo::RaceServer::Framing;
    constexpr qint64 Limit = AnswerSize::MiB;
    for (const Framing framing : {Framing::Chunked, Framing::Length, Framing::Close}) {
        server.flood("/endless", framing);
        // The server's count runs on through all three framings, so each round has to measure from
        // where the last one ended.
        const qint64 before = server.floodedBytes();
        std::vector<Answer> answers;
        const Fetch fetch = network.get(server.url() + "/endless", {.maxBytes = Limit},
                                        [&](const Answer& answer) { answers.push_back(answer); });
        // A busy app reads late; what comes meanwhile must wait outside it, until the server can send no
        // more. An answer that says at once that it is too large may be hung up on before its body starts.
        EXPECT_TRUE(waitUntil([&] { return server.floodedBytes() > before || !answers.empty(); }));
        // This loop sleeps without running the event loop, so the client cannot read while the
        // server goes on sending. It ends when the flood is held up by full buffers or its
        // connection is gone. The 30 seconds are real time, and are there so that a server which
        // never gets held up fails the test instead of hanging it.
        const QDeadlineTimer busy(30000);
        while (server.floodsWaiting() == 0 && server.stalledCount() > 0 && !busy.hasExpired())
            QThread::usleep(100);
        EXPECT_FALSE(busy.hasExpired());

        // The other feeds go on meanwhile.
        EXPECT_EQ(get(server.url() + "/a"), "<a/>");
        EXPECT_TRUE(waitUntil([&] { return !answers.empty(); }));
        EXPECT_EQ(answers, std::vector<Answer>{std::nullopt});
        EXPECT_TRUE(waitUntil([&] { return server.stalledCount() == 0; }));
        // What the sockets' buffers hold at most; unread answers piled up without bound before.
        EXPECT_LT(server.floodedBytes() - before, Limit + socketBuffers() + AnswerSize::MiB) << int(framing);
        // A failed answer must give back what it took from the shared budget, or later answers
        // would find less and less room.
        EXPECT_EQ(network.bytesInFlight(), 0);
        server.restore("/endless");
    }
}

TEST_F(NetworkHttpClientTest, AnswersThatTogetherGoOverTheBudgetFailWhileTheRestGoOn)
{
    // Three answers that each stop, unfinished, well within their own limit: whatever order they are read
    // in, two fill the budget and the third goes over it.
    constexpr qint64 Budget = 3 * AnswerSize::MiB, Part = Budget / 2;
    // The budget is 3145728 bytes and each answer stops after 1572864, well under its own 2 MiB.
    // Two such parts fill the budget to the byte, so any further byte of the third is too much.
    NetworkHttpClient client(Budget);
    const CategoryLog warnings("fernaquil.network");
    server.flood("/endless", demo::RaceServer::Framing::Chunked, Part);
    std::vector<Answer> answers;
    std::vector<Fetch> floods;
    for (int i = 0; i < 3; ++i)
        floods.push_back(client.get(server.url() + "/endless", {.maxBytes = 2 * AnswerSize::MiB},
                                    [&](const Answer& answer) { answers.push_back(answer); }));

    // Both conditions have to hold at once: one fetch has failed and given back its share, and the
    // two others are still open and hold the entire budget between them.
    EXPECT_TRUE(waitUntil([&] { return answers.size() == 1 && client.bytesInFlight() == Budget; }));
    EXPECT_EQ(answers, std::vector<Answer>{std::nullopt});
    EXPECT_EQ(warnings.count("over the budget"), 1) << warnings.lines().join("\n").toStdString();
    // Lets the two held-up answers come to their end, which is when their bytes must go back to
    // the budget. The fetch after that shows that the client still has room.
    server.restore("/endless");
    EXPECT_TRUE(waitUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ(client.bytesInFlight(), 0);
    EXPECT_EQ(get(client, server.url() + "/a"), "<a/>");
}

TEST_F(NetworkHttpClientTest, UnpacksACompressedAnswerButNotABomb)
{
    const auto unpack = [this](const QByteArray& text) {
        QTcpServer packing;
        // qCompress puts four bytes of length before the stream.
        answerWith(packing, "200 OK\r\nContent-Encoding: deflate", qCompress(text).sliced(4));
        // The server is local to this call, which works because get returns only after the answer
        // is in.
        return get(urlOf(packing));
    };
    // Three million bytes, at 10 for each element, which shrink to very little and so make an
    // honest feed look much like a bomb.
    const QByteArray feed = QByteArray("<athlete/>").repeated(300000);

    // Compared within EXPECT_TRUE, because EXPECT_EQ would print both texts, millions of bytes
    // long, on a failure.
    EXPECT_TRUE(unpack(feed) == feed);
    EXPECT_FALSE(unpack(QByteArray(Files::MaxSize + 1, ' ')));

    // A bomb ends where the answer's limit does, not at its deadline.
    QTcpServer bomb;
    // The Content-Length is that of the packed bytes and says nothing of the 1 GiB they unpack to,
    // so the client has to count what comes out while it unpacks.
    answerWith(bomb, "200 OK\r\nContent-Encoding: gzip", gzippedZeros(1024 * AnswerSize::MiB));
    EXPECT_FALSE(get(urlOf(bomb), {.maxBytes = AnswerSize::Athletes}));

    // Nor does a stream that unpacks to nothing at all, of empty blocks without end, run on unbounded: what
    // is sent counts too, though it announces no length.
    const CategoryLog warnings("fernaquil.network");
    // Each piece is 5 × 1000 bytes long and adds nothing to the unpacked size. About 210 pieces
    // are received before the 1 MiB limit is passed, and a limit on the output alone would never
    // be reached.
    Endless empty("HTTP/1.1 200 OK\r\nContent-Encoding: deflate\r\n\r\n\x78\x01",
                  QByteArray("\x00\x00\x00\xff\xff", 5).repeated(1000));
    const qint64 before = clock.uptime();
    EXPECT_FALSE(get(urlOf(empty), {.maxBytes = AnswerSize::MiB}));
    EXPECT_EQ(clock.uptime(), before) << "ended by its limit, not by its deadline";
    EXPECT_EQ(warnings.count("answer too large"), 1) << warnings.lines().join("\n").toStdString();
}

TEST_F(NetworkHttpClientTest, RefusesACertificateUntilItIsTrusted)
{
    const QByteArray keyAndCertificate = selfSignedForLoopback();

    // The same certificate is offered before and after trust is called, so nothing but that call
    // can change the outcome.
    EXPECT_EQ(getSecurely(keyAndCertificate), std::nullopt);

    // Reading the certificate and writing it out again leaves the private key behind, which the
    // combined text also holds.
    network.trust(QSslCertificate(keyAndCertificate).toPem());
    EXPECT_EQ(getSecurely(keyAndCertificate), "<a/>");
}

/// An answer's head of that many lines (the status line and the blank line that ends it included) and bytes.
QByteArray headOf(int lines, qint64 bytes)
{
    const QByteArray status = "HTTP/1.1 200 OK\r\n", length = "Content-Length: 4\r\n", end = "\r\n";
    QByteArray fields;
    // The status line, the length and the blank line are the other three, so lines has to be at
    // least 4 for there to be a field to pad.
    const int padded = lines - 3;
    const qint64 room = bytes - status.size() - length.size() - end.size();
    // For 100 lines and 4000 bytes, the fixed lines take 17 + 19 + 2 = 38, which leaves 3962 for
    // 97 fields. The first 96 get 40 bytes each and the last the remaining 122. Each share must be
    // large enough for the field's name and its line end.
    for (int i = 0; i < padded; ++i) {
        // The last field takes up what the others leave of the bytes.
        const qint64 size = i + 1 < padded ? room / padded : room - fields.size();
        const QByteArray name = "X-" + QByteArray::number(i) + ": ";
        fields += name + QByteArray(size - name.size() - 2, 'v') + "\r\n";
    }
    return status + fields + length + end;
}

TEST_F(NetworkHttpClientTest, TakesAHeadOfUpTo32KBIn100LinesTheBlankOneIncluded)
{
    constexpr qint64 Bytes = NetworkHttpClient::MaxHeadBytes;
    constexpr int Lines = NetworkHttpClient::MaxHeadLines;
    const CategoryLog warnings("fernaquil.network");
    // Each bound is tried at its value and one above it while the other is far from reached, and
    // the last case has both at their values at once.
    for (const auto& [lines, bytes, taken] : {std::tuple{Lines, qint64{4000}, true},
                                              {Lines + 1, qint64{4000}, false},
                                              {50, Bytes, true},
                                              {50, Bytes + 1, false},
                                              {Lines, Bytes, true}}) {
        const QByteArray head = headOf(lines, bytes);
        // Checks headOf itself: a head that came out one line or byte off would test the wrong
        // side of the bound.
        ASSERT_EQ(head.count("\r\n"), lines);
        ASSERT_EQ(head.size(), bytes);
        QTcpServer server;
        int requests = 0;
        // The body is the 4 bytes that headOf's Content-Length announces, so a head that is
        // accepted leads to a complete answer.
        answerAndHangUp(server, head + "<a/>", requests);
        EXPECT_EQ(get(urlOf(server)), taken ? Answer("<a/>") : std::nullopt) << lines << " lines, " << bytes;
    }
    // One refusal is for a line too many and one for a byte too many, and both are logged in the
    // same words.
    EXPECT_EQ(warnings.count("head too large"), 2);

    // Each head on its own: a redirect's of 100 lines, then the answer's.
    QByteArray fields;
    // These 96 fields make 100 lines together with the status line, the Location, the length that
    // answerWith adds and the blank line. Counted together with the next head, they would be over
    // the bound.
    for (int i = 0; i < Lines - 4; ++i)
        fields += "X-" + QByteArray::number(i) + ": v\r\n";
    QTcpServer moved;
    answerWith(moved, "302 Found\r\n" + fields + "Location: " + server.url().toUtf8() + "/a", "");
    EXPECT_EQ(get(urlOf(moved)), "<a/>");
}

TEST_F(NetworkHttpClientTest, FollowsTenRedirectsButNotElevenNorToAnythingButHttp)
{
    const CategoryLog warnings("fernaquil.network");
    // Each hop leads to the one before it and the first to "/a", so a fetch of "/hop10" takes ten
    // redirects and one of "/hop11" takes eleven.
    for (int hop = 1; hop <= 11; ++hop)
        server.redirect("/hop" + QString::number(hop), hop == 1 ? "/a" : "/hop" + QString::number(hop - 1));
    EXPECT_EQ(get(server.url() + "/hop10"), "<a/>");
    EXPECT_EQ(get(server.url() + "/hop11"), std::nullopt);
    EXPECT_EQ(warnings.count("too many redirects"), 1);

    for (const char* elsewhere : {"ftp://127.0.0.1/a", "file:///etc/passwd", "data:,a"}) {
        server.redirect("/away", elsewhere);
        // A redirect that is refused makes the whole fetch fail; the caller is not handed the
        // redirect's own answer.
        EXPECT_EQ(get(server.url() + "/away"), std::nullopt) << elsewhere;
    }
    EXPECT_EQ(warnings.count("redirect refused"), 3) << warnings.lines().join("\n").toStdString();
}

TEST_F(NetworkHttpClientTest, KeepsItsConnectionThroughErrorsAndUnwantedBodies)
{
    for (const QByteArray& head : {QByteArray("404 Not Found"), QByteArray("500 Internal Server Error")}) {
        QTcpServer failing;
        // The error page of 2013 bytes is of no use to the caller, but it has to be read to its
        // end before the connection can carry another request.
        answerWith(failing, head, "<html>" + QByteArray(2000, ' ') + "</html>");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(get(urlOf(failing)), std::nullopt);
        network.send(urlOf(failing));
        EXPECT_TRUE(waitUntil([&] { return network.openRequests() == 0; }));
        // Three failed fetches and one send, whose answer nobody reads, must all have shared one
        // connection.
        EXPECT_EQ(failing.findChildren<QTcpSocket*>().size(), 1) << head.toStdString();
    }
}

/// An error's body is read only so far, whatever its framing, and then hung up on.
TEST_F(NetworkHttpClientTest, ReadsAnErrorsEndlessBodyNoFurtherThanItKeepsOfOne)
{
    // Each piece is one complete chunk: 400 in hex is the 1024 bytes that follow. The zero chunk
    // that would end the body never comes.
    Endless failing("HTTP/1.1 500 Internal Server Error\r\nTransfer-Encoding: chunked\r\n\r\n",
                    "400\r\n" + QByteArray(1024, 'x') + "\r\n");
    EXPECT_EQ(get(urlOf(failing)), std::nullopt);
    // The callback may come before the hang-up reaches the server. The server does not delete its
    // sockets, so a socket that is no longer connected counts as gone here.
    EXPECT_TRUE(waitUntil([&] {
        return failing.findChildren<QTcpSocket*>().isEmpty()
               || failing.findChildren<QTcpSocket*>().at(0)->state() != QAbstractSocket::ConnectedState;
    }));
    EXPECT_LT(failing.sent, AnswerSize::Fix + socketBuffers() + AnswerSize::MiB);
}

/// Answers that servers really send are read whole, or refused whole: never half a document as if it were
/// all.
TEST_F(NetworkHttpClientTest, ReadsWhatRealServersSendOrRefusesItWhole)
{
    const QByteArray feed = "<riders>" + QByteArray("<rider/>").repeated(1000) + "</riders>";
    const auto chunked = [](const QByteArray& body) {
        return QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n0\r\n\r\n";
    };
    const auto sized = [](const QByteArray& body) {
        return "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    };
    // Two complete gzip streams, one for the first 4008 bytes of the feed and one for the other
    // 4009. Whoever stops at the end of the first holds a clean-looking half of the document.
    const QByteArray members = gzipped(feed.first(feed.size() / 2)) + gzipped(feed.sliced(feed.size() / 2));
    // curl reads no member after the first, nor a version of HTTP/1 that does not exist; the log says why.
    for (const auto& [name, message, whole, why] : {
             std::tuple{"gzip, then chunked",
                        "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n"
                            + chunked(gzipped(feed)),
                        true, ""},
             {"gzip, chunked",
              "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n"
                  + chunked(gzipped(feed)),
              true, ""},
             {"two gzip members", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n" + sized(members), false,
              "a gzip body that does not end where its first member does, which cannot be unpacked whole"},
             {"gzip and bytes after it",
              "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n" + sized(gzipped(feed) + "\n\n"), false,
              "a gzip body that does not end where its first member does"},
             {"HTTP/1.2", "HTTP/1.2 200 OK\r\n" + sized(feed), false, "Unsupported HTTP version"},
         }) {
        const CategoryLog warnings("fernaquil.network");
        QTcpServer serving;
        int requests = 0;
        answerAndHangUp(serving, message, requests);
        const Answer answer = get(urlOf(serving));
        EXPECT_TRUE(whole ? answer == feed : answer == std::nullopt) << name;
        // An answer that is refused must not be asked for a second time, as it would come out the
        // same.
        EXPECT_EQ(requests, 1) << name;
        EXPECT_EQ(warnings.count(why), whole ? 0 : 1) << name << warnings.lines().join("\n").toStdString();
    }

    // A 304 says nothing of a body, whatever coding it names.
    QTcpServer unchanged;
    answerWith(unchanged, "304 Not Modified\r\nContent-Encoding: x-unheard-of", "");
    // The outer optional tells whether the callback has run and the inner one whether the request
    // succeeded. The wait looks at the outer one, so that a failure ends it too.
    std::optional<std::optional<fq::Answer>> answer;
    const Fetch fetch = network.getIfChanged(urlOf(unchanged), {}, {.entityTag = R"("v1")"},
                                             [&](const auto& given) { answer = given; });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    ASSERT_TRUE(*answer);
    EXPECT_TRUE((*answer)->unchanged);
}

TEST_F(NetworkHttpClientTest, SendsTheCredentialsOfItsAddressButNeverLogsThem)
{
    const CategoryLog warnings("fernaquil.network");
    QTcpServer guarded;
    ASSERT_TRUE(guarded.listen(QHostAddress::LocalHost));
    QObject::connect(&guarded, &QTcpServer::pendingConnectionAvailable, [&guarded] {
        QTcpSocket* socket = guarded.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, [socket] {
            // The user and password of the URL must arrive as one Basic field, the base64 of the
            // two joined by a colon.
            const bool allowed =
                socket->readAll().contains("\r\nAuthorization: Basic " + QByteArray("fan:s3cret").toBase64());
            socket->write(allowed ? "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n<a/>"
                                  : "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"race\"\r\n"
                                    "Content-Length: 0\r\n\r\n");
        });
    });
    const auto address = [&](const QString& password) {
        return QString("http://fan:%1@127.0.0.1:%2/").arg(password).arg(guarded.serverPort());
    };

    EXPECT_EQ(get(address("s3cret")), "<a/>");
    EXPECT_EQ(get(address("wrong")), std::nullopt);
    EXPECT_EQ(warnings.count("status 401"), 1);
    // The second address has "wrong" as its password, so this finds a log line that quotes the URL
    // as it was given.
    EXPECT_EQ(warnings.count("wrong"), 0);
}

TEST_F(NetworkHttpClientTest, NamesEachFaultOfACertificate)
{
    const TestAuthority authority(scratch.path());
    const CategoryLog warnings("fernaquil.network");
    // The last argument is 1 for the certificates that are in date and -1 for the expired one.
    const QByteArray good = authority.sign("good", "IP:127.0.0.1", 1);

    EXPECT_EQ(getSecurely(good), std::nullopt);
    network.trust(authority.certificate());
    EXPECT_EQ(getSecurely(good), "<a/>");
    EXPECT_EQ(getSecurely(authority.sign("elsewhere", "IP:127.0.0.2", 1)), std::nullopt);
    EXPECT_EQ(getSecurely(authority.sign("expired", "IP:127.0.0.1", -1)), std::nullopt);

    // The lines follow the order of the fetches: an unknown authority, another address, an expired
    // certificate. Four fetches leave three lines, because the one that is trusted logs nothing.
    const QStringList lines = warnings.lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_THAT(lines.at(0).toStdString(), testing::HasSubstr("unable to get local issuer certificate"));
    EXPECT_THAT(lines.at(1).toStdString(), testing::HasSubstr("subject name"));
    EXPECT_THAT(lines.at(2).toStdString(), testing::HasSubstr("certificate has expired"));
}

/// As Android keeps them: one file each, named by the older hash of the subject that OpenSSL no longer looks
/// up by, a certificate in PEM with its text beside it.
TEST_F(NetworkHttpClientTest, TrustsTheAuthoritiesOfAStoreFolderWhateverTheirFilesAreCalled)
{
    const TestAuthority authority(scratch.path());
    const QByteArray served = authority.sign("good", "IP:127.0.0.1", 1);
    QProcess openssl;
    openssl.start("openssl",
                  {"x509", "-subject_hash_old", "-noout", "-in", scratch.filePath("authority.pem")});
    ASSERT_TRUE(openssl.waitForFinished());
    const QByteArray oldHash = openssl.readAllStandardOutput().trimmed();
    const QString store = scratch.filePath("cacerts"), other = scratch.filePath("elsewhere");
    // The text before and after the certificate has to be skipped for the authority to be found in
    // the file.
    ASSERT_TRUE(
        Files::write(store + "/" + oldHash + ".0",
                     "Certificate:\n    Data: ...\n" + authority.certificate() + "SHA1 Fingerprint=00\n"));
    // This file has the very name that the right authority would have but holds another
    // certificate, so a client that went by names would be found out.
    ASSERT_TRUE(Files::write(other + "/" + oldHash + ".0", selfSignedForLoopback()));

    for (const auto& [folders, trusted] :
         {std::pair{QStringList{scratch.filePath("missing"), store}, true}, {QStringList{other}, false}}) {
        // The folders are given when a client is made, so each case needs a client of its own. In
        // the first case a missing folder comes before the good one and must not keep it from
        // being read.
        NetworkHttpClient client(NetworkHttpClient::BytesInFlight, folders);
        QSslServer secure;
        secure.setSslConfiguration(servingWith(served));
        answerWith(secure, "200 OK", "<a/>");
        EXPECT_EQ(get(client, urlOf(secure, "https")), trusted ? Answer("<a/>") : std::nullopt)
            << folders.join(' ').toStdString();
    }
}

/// Each hop is judged as curl would take it: of two Location fields, curl follows the first.
TEST_F(NetworkHttpClientTest, NeverFollowsARedirectFromHttpsToHttp)
{
    const QByteArray keyAndCertificate = selfSignedForLoopback();
    network.trust(QSslCertificate(keyAndCertificate).toPem());
    const QByteArray plain = server.url().toUtf8() + "/a";
    QSslServer safe;
    safe.setSslConfiguration(servingWith(keyAndCertificate));
    answerWith(safe, "200 OK", "<a/>");
    const QByteArray secure = urlOf(safe, "https").toUtf8();

    // The flag decides where the fetch begins: at the https server itself, or at the race server's
    // "/up", which leads there first.
    for (const auto& [name, locations, fromHttp] :
         {std::tuple{"to http", "Location: " + plain, false},
          {"first field to http", "Location: " + plain + "\r\nLocation: " + secure, false},
          {"http to https to http", "Location: " + plain, true}}) {
        SCOPED_TRACE(name);
        const CategoryLog warnings("fernaquil.network");
        QSslServer moving;
        moving.setSslConfiguration(servingWith(keyAndCertificate));
        answerWith(moving, "302 Found\r\n" + locations, "");
        // Going up from http to https is allowed, so in the third case it is the second hop that
        // must be refused.
        server.redirect("/up", urlOf(moving, "https"));

        EXPECT_EQ(get(fromHttp ? server.url() + "/up" : urlOf(moving, "https")), std::nullopt);
        EXPECT_EQ(warnings.count("redirect refused"), 1);
        // The race server serves "/a", so a count of 0 shows that the redirect was refused before
        // anything was sent over http.
        EXPECT_EQ(server.requestCount("/a"), 0);
    }
    // The last field alone would have been followed.
    QSslServer moving;
    moving.setSslConfiguration(servingWith(keyAndCertificate));
    // With the two fields the other way round, the first one stays on https and the fetch goes
    // through, although the second names an http address.
    answerWith(moving, "302 Found\r\nLocation: " + secure + "\r\nLocation: " + plain, "");
    EXPECT_EQ(get(urlOf(moving, "https")), "<a/>");
}

/// A redirect's validators are its own: the document at its target may have none.
TEST_F(NetworkHttpClientTest, TakesTheValidatorsOfTheFinalAnswerAlone)
{
    QTcpServer bare, moved;
    answerWith(bare, "200 OK", "<a/>");
    answerWith(moved,
               "301 Moved Permanently\r\nETag: \"moved\"\r\nLast-Modified: Tue, 29 Dec 2026 10:00:00 GMT"
               "\r\nLocation: "
                   + urlOf(bare).toUtf8(),
               "");
    std::optional<std::optional<fq::Answer>> answer;
    const Fetch fetch =
        network.getIfChanged(urlOf(moved), {}, {}, [&](const auto& given) { answer = given; });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    ASSERT_TRUE(*answer);
    EXPECT_EQ((*answer)->body, "<a/>");
    // Had the redirect's tag and date been kept, the next request would ask about the document by
    // validators that never belonged to it.
    EXPECT_TRUE((*answer)->validators.isEmpty());
}

/// A proxy that only tunnels, as proxies do for https: it joins the client to the server that CONNECT names.
class Tunnel : public QTcpServer {
public:
    // A client's socket goes through two stages: ask reads its CONNECT and opens the way to the
    // server, and from then on the bytes are passed on both ways unread.
    Tunnel()
    {
        EXPECT_TRUE(listen(QHostAddress::LocalHost));
        connect(this, &QTcpServer::pendingConnectionAvailable, this, [this] {
            QTcpSocket* client = nextPendingConnection();
            connect(client, &QTcpSocket::readyRead, this, [this, client] { ask(client); });
        });
    }

    QByteArrayList asked; ///< The request line of each CONNECT.

private:
    void ask(QTcpSocket* client)
    {
        // The slot that calls ask stays connected after the joining and runs before the one that
        // passes bytes on. If it read here, it would take the client's bytes away from the server.
        if (client->property("joined").toBool())
            return;
        const QByteArray head = client->readAll();
        // Needs the whole request line in this first read, as first takes no negative length.
        const QByteArray line = head.first(head.indexOf("\r\n"));
        asked << line;
        const QList<QByteArray> words = line.split(' ');
        // The port follows the last colon. A request without a second word gives an empty one and
        // so -1, which leads to the 403 below.
        const int colon = int(words.value(1).lastIndexOf(':'));
        if (words.value(0) != "CONNECT" || colon < 0) {
            client->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n");
            return;
        }
        // As a child of the client's socket, the connection to the server ends with it.
        auto* server = new QTcpSocket(client);
        server->connectToHost(QHostAddress::LocalHost, words.value(1).sliced(colon + 1).toUShort());
        // Set before the server is reached, so that nothing the client sends from here on is read
        // as another CONNECT.
        client->setProperty("joined", true);
        // The client is told of success once the server is connected, and what it sends after that
        // goes to the server.
        connect(server, &QTcpSocket::connected, client,
                [client] { client->write("HTTP/1.1 200 Connection established\r\n\r\n"); });
        connect(server, &QTcpSocket::readyRead, client,
                [client, server] { client->write(server->readAll()); });
        connect(client, &QTcpSocket::readyRead, server,
                [client, server] { server->write(client->readAll()); });
    }
};

/// A plain proxy that answers every GET itself, once it is given the credentials "fan:s3cret" by the scheme
/// it asks for. Counts every request.
class AskingProxy : public QTcpServer {
public:
    enum class Scheme { Basic, Digest };
    static constexpr const char* User = "fan";
    static constexpr const char* Password = "s3cret";

    explicit AskingProxy(Scheme scheme) : _scheme(scheme)
    {
        EXPECT_TRUE(listen(QHostAddress::LocalHost));
        connect(this, &QTcpServer::pendingConnectionAvailable, this, [this] {
            QTcpSocket* client = nextPendingConnection();
            connect(client, &QTcpSocket::readyRead, this, [this, client] {
                // A head may arrive in several reads, so its parts are gathered in a property of
                // the socket until the blank line ends it. This keeps the heads of different
                // connections apart.
                client->setProperty("head", client->property("head").toByteArray() + client->readAll());
                const QByteArray head = client->property("head").toByteArray();
                if (!head.endsWith("\r\n\r\n"))
                    return;
                // Emptied before the answer, so that the next request on the same connection
                // starts afresh instead of following on this one.
                client->setProperty("head", QByteArray());
                ++requests;
                client->write(admits(head)
                                  ? "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n<a/>"
                                  : "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: "
                                        + challenge() + "\r\nContent-Length: 0\r\n\r\n");
            });
        });
    }

    // Gives the value for the proxy's environment variable, with the user and password before the
    // address when they are wanted.
    QString address(bool withCredentials) const
    {
        const QString credentials = withCredentials ? QString("%1:%2@").arg(User, Password) : QString();
        return "http://" + credentials + "127.0.0.1:" + QString::number(serverPort());
    }

    int requests = 0;

private:
    static constexpr const char* Nonce = "f00d";

    // The Digest challenge names neither qop nor an algorithm, so the client has to answer in the
    // plain MD5 form that admits works out.
    QByteArray challenge() const
    {
        return _scheme == Scheme::Basic ? R"(Basic realm="race")"
                                        : R"(Digest realm="race", nonce=")" + QByteArray(Nonce) + '"';
    }

    bool admits(const QByteArray& head) const
    {
        const qsizetype start = head.indexOf("\r\nProxy-Authorization: ");
        if (start < 0)
            return false;
        // The 23 is the length of the text searched for, its leading line end included. The
        // value's end is looked for from start + 2, as the search would otherwise find that same
        // leading line end.
        const QByteArray given = head.sliced(start + 23, head.indexOf("\r\n", start + 2) - start - 23);
        if (_scheme == Scheme::Basic)
            return given == "Basic " + (QByteArray(User) + ':' + Password).toBase64();
        // Without qop: the answer is md5(md5(user:realm:password):nonce:md5(method:uri)).
        const auto md5 = [](const QByteArray& text) {
            return QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex();
        };
        // The 5 skips uri=" itself. The URI is taken as the client states it, since it is part of
        // what the client has hashed.
        const qsizetype uriStart = given.indexOf(R"(uri=")") + 5;
        const QByteArray uri = given.mid(uriStart, given.indexOf('"', uriStart) - uriStart);
        // The realm and the nonce have to be those that challenge sends out, and the method is
        // fixed because the client asks with GET here.
        const QByteArray expected =
            md5(md5(QByteArray(User) + ":race:" + Password) + ':' + Nonce + ':' + md5("GET:" + uri));
        return given.startsWith("Digest ") && given.contains(R"(username="fan")")
               && given.contains(R"(response=")" + expected + '"');
    }

    Scheme _scheme;
};

/// A proxy's 407 names neither the document nor its validators: it is one failed request, logged as the
/// proxy asking, without the credentials. Given them, the client answers the scheme that the proxy asks for,
/// and sends Basic ones at once once it knows.
TEST_F(NetworkHttpClientTest, AnswersAProxyThatAsksForCredentialsByItsOwnSchemeOrSaysThatItAsks)
{
    using Scheme = AskingProxy::Scheme;
    const Validators known{.entityTag = R"("v1")"};
    // The number is what the second fetch may cost. Without credentials a 407 ends it after 1
    // request. With them, Basic goes along at once and costs 1, while Digest is refused first and
    // then answered, which makes 2.
    for (const auto& [scheme, withCredentials, requestsEach] : {std::tuple{Scheme::Basic, false, 1},
                                                                {Scheme::Digest, false, 1},
                                                                {Scheme::Basic, true, 1},
                                                                {Scheme::Digest, true, 2}}) {
        SCOPED_TRACE(testing::Message() << (scheme == Scheme::Basic ? "Basic" : "Digest") << withCredentials);
        // This client hides the fixture's own and is new in each case, so what it learns of one
        // proxy's scheme cannot help it with the next.
        NetworkHttpClient network;
        AskingProxy proxy(scheme);
        // Has to be in place before the first fetch, and goes with the end of this round, as do
        // the proxy and the log.
        const ProxyEnvironment environment("http_proxy", proxy.address(withCredentials).toLatin1());
        const CategoryLog warnings("fernaquil.network");
        const auto ask = [&] {
            std::optional<std::optional<fq::Answer>> answer;
            // The host need not exist: the client hands the whole URL to the proxy, which answers
            // by itself.
            const Fetch fetch = network.getIfChanged("http://feeds.test/a", {}, known,
                                                     [&](const auto& given) { answer = given; });
            EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }));
            return answer.value_or(std::nullopt);
        };

        const auto first = ask();
        // Takes the first fetch's count and sets it back to 0 in one step, so that the second
        // fetch is counted alone.
        const int firstRequests = std::exchange(proxy.requests, 0);
        const auto second = ask();

        EXPECT_EQ(proxy.requests, requestsEach);
        if (withCredentials) {
            EXPECT_TRUE(first && second && second->body == "<a/>");
            // The first fetch may need a second request, since the client cannot know the scheme
            // before the proxy has asked.
            EXPECT_LE(firstRequests, 2);
            EXPECT_THAT(warnings.lines(), testing::IsEmpty());
        } else {
            EXPECT_EQ(first, std::nullopt)
                << "not a refusal of the validators, which would have them dropped";
            EXPECT_EQ(firstRequests, 1);
            EXPECT_EQ(warnings.count(
                          QString("the proxy 127.0.0.1:%1 asks for credentials").arg(proxy.serverPort())),
                      2)
                << warnings.lines().join("\n").toStdString();
        }
        // The log may name the proxy's address but not the password that its URL carries.
        EXPECT_EQ(warnings.count(AskingProxy::Password), 0);
    }
}

TEST_F(NetworkHttpClientTest, ReachesAnHttpsFeedThroughTheTunnelOfTheProxyThatTheEnvironmentNames)
{
    Tunnel proxy;
    const ProxyEnvironment environment("https_proxy",
                                       QString("http://127.0.0.1:%1").arg(proxy.serverPort()).toLatin1());
    const QByteArray keyAndCertificate = selfSignedForLoopback();
    network.trust(QSslCertificate(keyAndCertificate).toPem());
    QSslServer secure;
    secure.setSslConfiguration(servingWith(keyAndCertificate));
    answerWith(secure, "200 OK", "<a/>");

    EXPECT_EQ(get(urlOf(secure, "https")), "<a/>");
    // The proxy sees the server's address and nothing more of the request, for the encrypted
    // connection runs through the tunnel to the server itself.
    EXPECT_EQ(proxy.asked,
              QByteArrayList{"CONNECT 127.0.0.1:" + QByteArray::number(secure.serverPort()) + " HTTP/1.1"});
    // https_proxy is for https alone.
    EXPECT_EQ(get(server.url() + "/a"), "<a/>");
    EXPECT_EQ(proxy.asked.size(), 1);
}

/// How long the call held the event loop, in ms.
qint64 stallOf(const std::function<void()>& call)
{
    // Measures real time, which the fixture's clock would not show, as it stands still while a
    // call blocks.
    QElapsedTimer held;
    held.start();
    call();
    return held.elapsed();
}

TEST_F(NetworkHttpClientTest, ALookupThatOutlastsItsFetchHoldsUpNothingAndServesTheNextFetch)
{
    // A lookup takes 2000 ms of real time and a call may hold the loop for 100. A call that waited
    // for its lookup to finish would thus be far over the mark.
    constexpr int Lookup = 2000, Stall = 100;
    constexpr double Deadline = 1;
    const SlowLookups slow(Lookup);
    const auto at = [&](const QString& label) {
        return QString("http://%1:%2/a").arg(SlowLookups::name(label)).arg(server.port());
    };
    std::vector<Answer> answers;
    const auto ask = [&](HttpClient& client, const QString& label) {
        return client.get(at(label), {.timeout = Deadline},
                          [&](const Answer& answer) { answers.push_back(answer); });
    };

    const Fetch ended = ask(network, "race");
    // The lookup must be under way before the deadline passes, or there would be nothing for the
    // client to wait on.
    ASSERT_TRUE(waitUntil([] { return SlowLookups::begun() == 1; }));
    EXPECT_LE(stallOf([&] { clock.advance(qint64(Deadline * 1000)); }), Stall);
    EXPECT_EQ(answers, std::vector<Answer>{std::nullopt});

    // Dropped, and then the client, as when the app ends.
    std::optional<NetworkHttpClient> ending(std::in_place);
    Fetch dropped = ask(*ending, "feed");
    ASSERT_TRUE(waitUntil([] { return SlowLookups::begun() == 2; }));
    EXPECT_LE(stallOf([&] { dropped = nullptr; }), Stall);
    // Even the client's end must not wait for the lookup that it began. That lookup therefore has
    // to manage without the client.
    EXPECT_LE(stallOf([&] { ending.reset(); }), Stall);

    // The lookup went on past its fetch's deadline, and the next fetch needs no other.
    EXPECT_TRUE(waitUntil([] { return SlowLookups::ended() == 2; }));
    EXPECT_EQ(get(at("race"), {.timeout = Deadline}), "<a/>");
    // Two names were looked up once each, so the fetch just made has used the result of the first
    // lookup.
    EXPECT_EQ(SlowLookups::begun(), 2);
    // The fetch that ended at its deadline is the only one to have called back; the dropped one
    // stayed silent, even after its lookup finished.
    EXPECT_EQ(answers.size(), 1U);

    // A minute on, the name is asked afresh while the addresses it had serve the fetch at once.
    clock.advance(61'000);
    EXPECT_EQ(get(at("race"), {.timeout = Deadline}), "<a/>");
    // The new lookup has not ended, so the fetch was answered from the earlier addresses instead
    // of waiting for it.
    EXPECT_EQ(SlowLookups::ended(), 2);
    // Its thread may take a moment to begin on a busy machine.
    EXPECT_TRUE(waitUntil([] { return SlowLookups::begun() == 3; }));

    // A redirect to another name has it looked up the same way.
    server.redirect("/away", at("elsewhere"));
    Fetch redirected =
        network.get(server.url() + "/away", {}, [&](const Answer& answer) { answers.push_back(answer); });
    ASSERT_TRUE(waitUntil([] { return SlowLookups::begun() == 4; }));
    // Dropped while the redirect's target is still being looked up, which must not hold the loop
    // either.
    EXPECT_LE(stallOf([&] { redirected = nullptr; }), Stall);
}

/// nginx closes each connection after its first request, over HTTP/2 with a GOAWAY that may cross the next
/// requests on their way: each chain of fetches asks the next at once on each answer.
TEST_F(NetworkHttpClientTest, AsksOnceMoreForWhatAConnectionLostBeforeAnyAnswer)
{
    Nginx closing;
    // The 1 is how many requests nginx serves on a connection before it closes it.
    closing.start(server.port(), 1);
    network.trust(closing.authority());
    constexpr int Chains = 12, Links = 20;
    int answered = 0, lost = 0;
    std::vector<Fetch> chains(Chains);
    // Calls itself by reference from within the callbacks, so it has to outlive all the fetches;
    // the wait below sees to that.
    std::function<void(int, int)> ask = [&](int chain, int link) {
        // Replaces the handle of the very fetch whose callback is running, so the client must bear
        // a handle being dropped from within its own callback.
        chains[chain] = network.get(closing.url(Nginx::Protocol::Http2) + "/a", {},
                                    [&, chain, link](const Answer& answer) {
                                        ++(answer ? answered : lost);
                                        if (link + 1 < Links)
                                            ask(chain, link + 1);
                                    });
    };
    for (int chain = 0; chain < Chains; ++chain)
        ask(chain, 0);

    EXPECT_TRUE(waitUntil([&] { return answered + lost == Chains * Links; }));
    // All 240 fetches, 12 chains of 20, must be answered. A request lost with its connection has
    // to be sent again by the client, since the test itself repeats none.
    EXPECT_EQ(lost, 0);
}

/// nginx in front of the race server, over each protocol, and a path to it that can die.
class NetworkHttpClientPathTest : public NetworkHttpClientTest,
                                  public testing::WithParamInterface<Nginx::Protocol> {
protected:
    // The client trusts nginx's authority from the start, so that a failed fetch in these tests
    // comes from the path and not from the certificate.
    NetworkHttpClientPathTest()
    {
        nginx.start(server.port());
        network.trust(nginx.authority());
    }

    // Leads to the path's own port instead of nginx's, so that the traffic can be counted and cut
    // off on its way.
    QString alongThePath(const QString& file) const
    {
        return QString("https://127.0.0.1:%1%2").arg(path.port()).arg(file);
    }

    Nginx nginx;
    // Must be declared after nginx, because members are made in that order and this one asks nginx
    // for its port. It does so before the constructor's body starts nginx.
    NetworkPath path{quint16(QUrl(nginx.url(GetParam())).port())};
};

TEST_P(NetworkHttpClientPathTest, APathThatDiesCostsOneDeadline)
{
    constexpr int Devices = 12;
    constexpr double Deadline = 10;
    std::vector<Answer> answers;
    std::vector<Fetch> fetches;
    // Clearing the handles calls off whatever the last round left open. The device number gives
    // each of the twelve fetches a URL of its own.
    const auto poll = [&] {
        answers.clear();
        fetches.clear();
        for (int i = 0; i < Devices; ++i)
            fetches.push_back(network.get(alongThePath("/a?device=" + QString::number(i)),
                                          {.timeout = Deadline},
                                          [&](const Answer& answer) { answers.push_back(answer); }));
    };
    poll();
    ASSERT_TRUE(waitUntil([&] { return answers.size() == Devices; }));
    EXPECT_EQ(answers, std::vector<Answer>(Devices, "<a/>"));
    // How many connections twelve fetches need depends on the protocol, so the number is taken
    // down here and compared with later.
    const int opened = path.connections();

    // Nothing answers, nothing resets: each request goes on a connection it has, and is lost there.
    path.killPaths();
    poll();
    // Each connection of the first round must have swallowed something before the clock moves,
    // which shows that the requests really went out on the dead ones.
    ASSERT_TRUE(waitUntil([&] { return path.swallowing() == opened; }));
    clock.advance(qint64(Deadline * 1000));
    EXPECT_EQ(answers, std::vector<Answer>(Devices, std::nullopt));

    poll();
    EXPECT_TRUE(waitUntil([&] { return answers.size() == Devices; }));
    EXPECT_EQ(answers, std::vector<Answer>(Devices, "<a/>"));
    // The third round had to open new connections. Had it gone back to the old ones, it would have
    // been lost like the second and cost another deadline.
    EXPECT_GT(path.connections(), opened);
}

TEST_P(NetworkHttpClientPathTest, TakesTheConnectionsToAServerOutOfUseWhenTold)
{
    QTcpServer other;
    answerWith(other, "200 OK", "<a/>");
    EXPECT_EQ(get(alongThePath("/a")), "<a/>");
    EXPECT_EQ(get(urlOf(other)), "<a/>");

    // The scheme, host and port name the server; the path and the query are of no account and need
    // not be those fetched before.
    network.dropConnections(alongThePath("/elsewhere?on=the&same=server"));
    EXPECT_EQ(get(alongThePath("/a")), "<a/>");
    EXPECT_EQ(get(urlOf(other)), "<a/>");
    EXPECT_EQ(get(alongThePath("/a")), "<a/>");

    // One connection served the fetch before the drop and a second one both fetches after it. The
    // other server was not meant and keeps its single connection.
    EXPECT_EQ(path.connections(), 2);
    EXPECT_EQ(other.findChildren<QTcpSocket*>().size(), 1);
}

/// Over HTTP/1.1 a fetch on its way has a connection of its own, which a page to another fetch says nothing
/// of; over HTTP/2 the fetches share one with the page's, and go again on a new one.
TEST_P(NetworkHttpClientPathTest, LeavesAFetchOnItsWayItsOwnConnectionWhenToldToDropTheServers)
{
    const bool shared = GetParam() == Nginx::Protocol::Http2;
    // Over HTTP/2 two fetches are held up, to show that both move to the same new connection; over
    // HTTP/1.1 one is enough.
    const int together = shared ? 2 : 1;
    EXPECT_EQ(get(alongThePath("/a")), "<a/>");
    const QString slow = "/races/tours.xml";
    server.stall(slow);
    std::vector<Answer> answers;
    std::vector<Fetch> fetches;
    for (int i = 0; i < together; ++i)
        fetches.push_back(network.get(alongThePath(slow + "?fetch=" + QString::number(i)), {},
                                      [&](const Answer& answer) { answers.push_back(answer); }));
    // The requests have to be with the server before the drop, since it is fetches already on
    // their way that are tested.
    ASSERT_TRUE(waitUntil([&] { return server.stalledCount() == together; }));
    const int opened = path.connections();

    // Called while the answers are still held back. The restore that follows lets them come, be it
    // on the old connection or on a new one.
    network.dropConnections(alongThePath("/a"));
    server.restore(slow);

    ASSERT_TRUE(waitUntil([&] { return int(answers.size()) == together; }));
    for (const Answer& answer : answers)
        EXPECT_TRUE(answer && answer->startsWith("<?xml"));
    // Over HTTP/2 exactly one more connection serves both fetches, while over HTTP/1.1 the count
    // must not change, as the fetch keeps the one it has.
    EXPECT_EQ(path.connections(), opened + (shared ? 1 : 0));
}

// Runs each test above once over each protocol. The names given here end up in the tests' names,
// where letters, digits and underscores are allowed.
INSTANTIATE_TEST_SUITE_P(Protocols, NetworkHttpClientPathTest,
                         testing::Values(Nginx::Protocol::Http2, Nginx::Protocol::Http1),
                         [](const auto& info) {
                             return info.param == Nginx::Protocol::Http2 ? "Http2" : "Http1";
                         });

} // namespace
} // namespace fq::test
