/*
 * Drives an XMLLoader against a test HTTP server and a clock that the tests advance, then compares
 * what the loader reported with an exact list. The Loader subclass writes its hooks, and the
 * fixture's listeners write the Loaded and Error events, into one shared log, so the order between
 * hooks and events is checked too. A test starts requests with loadString, lets time pass with
 * nextWait or advance, and empties the log with heard. A request just sent by nextWait is still
 * unanswered, so what the test serves next decides its answer.
 */
#include "utilities/xml/XMLLoader.h"

#include "platform/Logging.h"
#include "support/CategoryLog.h"
#include "support/Fixture.h"

#include <QDateTime>
#include <QLocale>

namespace fq::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const QString A = World::Server + "/a.xml";
const QString B = World::Server + "/b.xml";

class XMLLoaderTest : public Fixture<> {
protected:
    struct Loader : XMLLoader {
        explicit Loader(QStringList& log) : log(log) {}
        void loadFromXMLWithData(const XmlElement& xml, const Token& data) override
        {
            note(xml.name().toString(), data);
        }
        void loadErrorXMLWithData(const Token& data) override { note("failed", data); }
        void note(const QString& what, const Token& data)
        {
            // An entry is "a:t" for the root name a and a token holding "t", and plain "a" when
            // the token gives no text.
            log.append(data.as<QString>() ? what + u':' + *data.as<QString>() : what);
        }
        QStringList& log;
    };

    XMLLoaderTest()
    {
        // A is there for each test and B is not, so a load of B fails until the test serves it.
        http.serve(A, "<a/>");
        _listening << loader->addEventListener(XMLLoader::Loaded, [this] { _log.append("Loaded"); })
                   << loader->addEventListener(XMLLoader::Error, [this] { _log.append("Error"); });
    }

    /// The hooks and events since the last call.
    QStringList heard()
    {
        // Answers still on their way are let in first, or they would turn up in the next call's
        // list.
        settle();
        return std::exchange(_log, {});
    }

    /// Answers the attempt in flight, then moves on to the start of the next; gives the time between.
    qint64 nextWait()
    {
        // The attempt in flight must be answered before the start is read, since the wait begins
        // at its answer. An attempt that the server holds stays open, and then the result includes
        // its time limit.
        settle();
        const qint64 start = clock.uptime();
        // Steps of one millisecond make the result exact. The timer check ends the loop when
        // nothing is left to wait for, and the time returned then is no wait between attempts.
        for (const auto sent = http.requests.size();
             http.requests.size() == sent && clock.runningTimers() > 0;)
            clock.advance(1);
        return clock.uptime() - start;
    }

    int liveRequests()
    {
        // A request that has ended is no longer visited, so 0 means that the loader has let go of
        // them all.
        int count = 0;
        loader->performSelectorOnAllData([&](XMLLoaderData&) { ++count; });
        return count;
    }

    // Takes a reference to _log before that list is built, which holds because the constructor
    // only binds the reference and logs nothing.
    std::unique_ptr<Loader> loader = std::make_unique<Loader>(_log);
    // The fixture keeps one reference, so a use_count of 1 means that the loader holds no copy.
    const std::shared_ptr<QString> token = std::make_shared<QString>("t");

private:
    QStringList _log;
    Subscriptions _listening;
};

TEST_F(XMLLoaderTest, ASingleAttemptCallsItsHookThenSendsItsEventAndLetsGo)
{
    // None of these values brings a second attempt, not even 4: a minute passes at a delay of one
    // second, and each load has still reported only once.
    for (const int retry : {XMLLoader::RetryNever, 0, 4}) {
        loader->loadString(A, {.data = token, .retry = retry, .delay = 1});
        loader->loadString(B, {.data = token, .retry = retry, .delay = 1});
        EXPECT_EQ(http.openRequests(), 2);
        advance(60000);

        EXPECT_THAT(heard(), ElementsAre("a:t", "Loaded", "failed:t", "Error"));
        EXPECT_EQ(liveRequests(), 0);
        EXPECT_EQ(token.use_count(), 1);
    }
}

TEST_F(XMLLoaderTest, SelectorsTakeThePlaceOfTheHooks)
{
    // The same options serve both loads, and each result picks its own selector. Had a hook run as
    // well, "a:t" or "failed:t" would stand in the list.
    const LoadOptions options{
        .data = token,
        .successSelector = [&](const XmlElement&, const Token& data) { loader->note("yes", data); },
        .errorSelector = [&](const Token& data) { loader->note("no", data); }};
    loader->loadString(A, options);
    loader->loadString(B, options);

    EXPECT_THAT(heard(), ElementsAre("yes:t", "Loaded", "no:t", "Error"));
}

TEST_F(XMLLoaderTest, RetriesInWholeSecondsUntilTheFirstSuccess)
{
    // The delay of 2.5 is cut to 2 seconds, and without a maxDelay it does not grow from failure
    // to failure.
    loader->loadString(B, {.retry = XMLLoader::RetryUntilSuccess, .delay = 2.5});
    EXPECT_EQ(nextWait(), 2000);
    EXPECT_EQ(nextWait(), 2000);
    // The third attempt has been sent but not answered, so it already gets this document. The rest
    // of the minute shows that nothing follows a success.
    http.serve(B, "<b/>");
    advance(60000);

    EXPECT_THAT(heard(), ElementsAre("failed", "Error", "failed", "Error", "b", "Loaded"));
    EXPECT_EQ(liveRequests(), 0);
}

TEST_F(XMLLoaderTest, BacksOffUpToItsCeilingAndRecoversAtOnce)
{
    loader->loadString(B, {.retry = XMLLoader::RetryForever, .delay = 15, .maxDelay = 120});
    // Each failure multiplies the wait by 1.2, starting from the delay: 15 s gives 18 s. The
    // result is cut to whole milliseconds before the next step: 31104 gives 37324.8, kept as
    // 37324, and that gives 44788.8, kept as 44788. After 111444 the product 133732.8 exceeds
    // maxDelay and becomes 120000.
    for (const int wait :
         {18000, 21600, 25920, 31104, 37324, 44788, 53745, 64494, 77392, 92870, 111444, 120000, 120000})
        EXPECT_EQ(nextWait(), wait);

    // One success puts the wait back to the plain delay, and the next failure starts from there
    // again with 15 x 1.2 = 18 s.
    http.serve(B, "<b/>");
    EXPECT_EQ(nextWait(), 15000);
    http.remove(B);
    EXPECT_EQ(nextWait(), 18000);
}

TEST_F(XMLLoaderTest, TheDelayAfterSuccessHoldsFromTheFirstSuccessOn)
{
    // After a success, the failure wait is worked from delayAfterSuccess. With 60 it stays 60 s
    // although maxDelay is 5. With 2.5 it is 2.5 x 1.2 = 3 s, below that ceiling, and the fraction
    // counts, unlike that of a delay. A negative value leaves the ordinary 5 s in force.
    for (const auto& [seconds, afterSuccess, afterFailure] :
         {std::tuple{60.0, 60000, 60000}, {2.5, 2500, 3000}, {-1.0, 5000, 5000}}) {
        loader->reset();
        loader->loadString(
            B, {.retry = XMLLoader::RetryForever, .delay = 5, .maxDelay = 5, .delayAfterSuccess = seconds});
        // There is no success yet: 5 x 1.2 would be 6 s, which maxDelay holds at 5.
        EXPECT_EQ(nextWait(), 5000);
        http.serve(B, "<b/>");
        EXPECT_EQ(nextWait(), afterSuccess);
        http.remove(B);
        EXPECT_EQ(nextWait(), afterFailure);
    }
}

TEST_F(XMLLoaderTest, TheWaitCountsFromTheAnswerOrTheTimeLimitAndHoldsNoDocument)
{
    http.hold(A);
    // The timeout is cut to 3 s, and the 10 s of delay count from its end, which makes 13 s from
    // the start of the attempt.
    loader->loadString(A, {.retry = XMLLoader::RetryForever, .delay = 10, .timeout = 3.9});
    EXPECT_EQ(nextWait(), 13000);
    EXPECT_THAT(heard(), ElementsAre("failed", "Error"));

    // The second attempt is answered 2 s after its start, inside its limit, so the next wait is 10
    // s from that answer.
    advance(2000);
    http.release(A);
    settle();
    loader->performSelectorOnAllData([](XMLLoaderData& request) { EXPECT_FALSE(request.xml); });
    EXPECT_EQ(nextWait(), 10000);
}

TEST_F(XMLLoaderTest, AnUnchangedDocumentIsASuccessThatReachesNoHandler)
{
    http.validates = true;
    loader->loadString(A, {.retry = XMLLoader::RetryForever, .delay = 10});
    EXPECT_THAT(heard(), ElementsAre("a", "Loaded"));
    EXPECT_EQ(nextWait(), 10000);
    // The event comes without a hook: listeners learn that the poll worked, while there is no
    // document to hand to a handler.
    EXPECT_THAT(heard(), ElementsAre("Loaded"));
    http.serve(A, "<c/>");
    EXPECT_EQ(nextWait(), 10000);
    EXPECT_THAT(heard(), ElementsAre("c", "Loaded"));

    // Each poll has a cache-busting value of its own, yet they are one address.
    EXPECT_EQ(http.unchangedAnswers, 1);
    EXPECT_NE(http.requests.at(0), http.requests.at(1));

    // Without validators the same document is delivered in full each time: whether it changed is
    // judged by the server's answer, not by comparing contents.
    http.validates = false;
    advance(20000);
    EXPECT_THAT(heard(), ElementsAre("c", "Loaded", "c", "Loaded"));
}

TEST_F(XMLLoaderTest, OnlyAnAnswerThatWasUsedStandsForTheNext)
{
    http.validates = true;
    bool usable = false;
    const auto read = [&](const XmlElement& xml, const Token& data) {
        // The throw rejects the answer, so its validators must not be kept. Otherwise the server
        // would call the next answer unchanged, and the handler would not get the document it
        // still needs.
        if (!usable)
            throw UnusableAnswer("not yet");
        loader->note(xml.name().toString(), data);
    };
    loader->loadString(A, {.retry = XMLLoader::RetryForever, .delay = 10, .successSelector = read});
    advance(10000);
    usable = true;
    // The handler refused the answers at 0 and 10 s. The poll at 20 s brings the document in full,
    // and only the one at 30 s is answered as unchanged.
    advance(20000);

    EXPECT_THAT(heard(), ElementsAre("a", "Loaded", "Loaded"));
    EXPECT_EQ(http.unchangedAnswers, 1);
}

// A hotel's network answers every address with 200 and its login page, which may well be well-formed.
TEST_F(XMLLoaderTest, AnAnswerWithAnotherRootIsAFailedFetchThatKeepsWhatWasKnown)
{
    const CategoryLog log("fernaquil.network");
    // The first part is the root element expected, the second the words that the log uses for the
    // document.
    const DocumentKind athletes{u"riders", u"the athletes document"};
    const QByteArray riders = "<riders><rider/></riders>";
    // A declaration, a doctype, a comment or a byte order mark ahead of the root must not make a
    // true document look like a stranger.
    for (const QByteArray& document :
         {"<?xml version='1.0' encoding='UTF-8'?>\n<!DOCTYPE riders>\n<!-- 9:00 -->\n" + riders,
          "\xEF\xBB\xBF" + riders}) {
        http.serve(B, document);
        loader->loadString(B, {.kind = athletes});
        EXPECT_THAT(heard(), ElementsAre("riders", "Loaded")) << document.toStdString();
    }

    const QString page = "is an HTML page, not the athletes document: a network's login page?";
    const struct {
        QByteArray body;
        QString says;
    } strangers[] = {
        {"<?xml version='1.0'?>\n<!DOCTYPE html PUBLIC '-//W3C//DTD XHTML 1.0 Strict//EN' "
         "'http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd'>\n<html xmlns='http://www.w3.org/1999/xhtml'>"
         "<head><title>Guest Wi-Fi</title></head><body><form><input name='room'/></form></body></html>",
         page},
        {"<!-- portal -->\n<!DOCTYPE html><html><head><meta charset=utf-8><title>Guest Wi-Fi</title></head>"
         "<body><form><input name=room></form></body></html>",
         page},
        {"<cross-domain-policy/>", "is a <cross-domain-policy> document, not the athletes document"},
    };
    http.validates = true;
    http.serve(A, riders);
    loader->loadString(A, {.retry = XMLLoader::RetryForever, .delay = 10, .kind = athletes});
    EXPECT_THAT(heard(), ElementsAre("riders", "Loaded"));
    for (const auto& [body, says] : strangers) {
        SCOPED_TRACE(body.toStdString());
        http.serve(A, body);
        http.dropped.clear();
        // The first two pages give the same message, so its lines are counted before and after
        // each poll.
        const int said = log.count(loggable(A) + u' ' + says);
        advance(10000);
        EXPECT_THAT(heard(), ElementsAre("failed", "Error"));
        EXPECT_EQ(log.count(loggable(A) + u' ' + says), said + 1);
        EXPECT_THAT(http.dropped, ElementsAre(http.requests.back()));

        // Asked again at its own pace, with the validators of the true document, which has not changed.
        http.serve(A, riders);
        const int unchanged = http.unchangedAnswers;
        advance(10000);
        EXPECT_THAT(heard(), ElementsAre("Loaded"));
        EXPECT_EQ(http.unchangedAnswers, unchanged + 1);
        EXPECT_EQ(http.dropped.size(), 1) << "only after the page";
        // Past the minute in which the server has had its line.
        advance(60000);
        heard();
    }

    // Nor are the validators blamed when the request without them brings a page.
    http.serve(A, strangers[0].body);
    // With validators the request is refused, and the one that follows without them gets the page.
    // That is no success, so the validators stay, as the bare "Loaded" below shows: the true
    // document is answered as unchanged.
    http.status = [](const Validators& sent) { return sent.isEmpty() ? 0 : 403; };
    advance(10000);
    EXPECT_THAT(heard(), ElementsAre("failed", "Error"));
    http.status = nullptr;
    http.serve(A, riders);
    advance(10000);
    EXPECT_THAT(heard(), ElementsAre("Loaded"));
}

// A portal answers every try of every feed: one line for each would bury the rest of the log.
TEST_F(XMLLoaderTest, APageInPlaceOfADocumentIsToldOnceAMinuteForEachServer)
{
    const CategoryLog log("fernaquil.network");
    const QString elsewhere = "http://elsewhere.example/c.xml";
    const QByteArray page = "<html><body>Guest Wi-Fi</body></html>";
    for (const QString& url : {A, B, elsewhere}) {
        http.serve(url, page);
        loader->loadString(url, {.retry = XMLLoader::RetryForever, .delay = 10, .kind = {u"a"}});
    }
    // Six attempts at each address, at 0, 10 and so on to 50 s, make the 18 dropped connections
    // below. A and B share a server and so one line between them; either may be the one named,
    // hence the sum.
    advance(59000);
    const auto toldOf = [&](const QString& url) { return log.count(loggable(url) + " is an HTML page"); };
    EXPECT_EQ(toldOf(A) + toldOf(B), 1);
    EXPECT_EQ(toldOf(elsewhere), 1);
    EXPECT_EQ(log.lines().size(), 2);
    EXPECT_EQ(http.dropped.size(), 18U) << "every page still costs its connection";

    // The attempts at 60 s open a new minute. The other server had brought 6 pages, one of them
    // told, which leaves 5; A and B had brought 12 together, which leaves 11.
    advance(1000);
    EXPECT_EQ(log.lines().size(), 4);
    EXPECT_EQ(log.count(loggable(elsewhere)
                        + " is an HTML page, not the document asked for: a network's login "
                          "page? (and 5 more since)"),
              1);
    EXPECT_EQ(log.count("login page? (and 11 more since)"), 1) << "A and B, on one server";
}

// The race and its documents are asked for once: a real failure ends the load. A login page does not, or the
// race would never come once the network lets the phone through.
TEST_F(XMLLoaderTest, ARequestThatRetriesPagesIsAskedAgainPastThemOnlyAndBacksOff)
{
    // No retry is set, so retryPages alone keeps the request going.
    const LoadOptions once{.delay = 5, .maxDelay = 30, .kind = {u"a"}, .retryPages = true};
    http.serve(A, "<?xml version='1.0'?><html xmlns='http://www.w3.org/1999/xhtml'><body/></html>");
    http.serve(B, "<!DOCTYPE html><html><body>Guest Wi-Fi</body></html>");
    loader->loadString(A, once);
    std::vector<qint64> waits;
    for (int attempt = 0; attempt < 12; ++attempt)
        waits.push_back(nextWait());
    // The wait grows by 1.2 from the delay: 5 s gives 6, then 7.2, until 25795 x 1.2 = 30954
    // passes maxDelay and becomes 30 s.
    EXPECT_THAT(waits,
                ElementsAre(6000, 7200, 8640, 10368, 12441, 14929, 17914, 21496, 25795, 30000, 30000, 30000));
    // Reading the log also answers the thirteenth attempt with the page, so the document served
    // next arrives only with the attempt 30 s later.
    EXPECT_THAT(heard().mid(0, 4), ElementsAre("failed", "Error", "failed", "Error"));
    http.serve(A, "<a/>");
    advance(30000);
    EXPECT_THAT(heard(), ElementsAre("a", "Loaded"));
    EXPECT_EQ(liveRequests(), 0);

    // A page that does not parse is one too; a missing file, or a page for a request that does not retry
    // them, ends the request.
    for (const auto& [url, options] :
         {std::pair{B, once}, {World::Server + "/missing.xml", once}, {B, {.kind = {u"a"}}}}) {
        loader->loadString(url, options);
        advance(6000);
        EXPECT_EQ(liveRequests(), url == B && options.retryPages ? 1 : 0) << url.toStdString();
        // The first case would go on asking, so it is killed before the next one is counted.
        loader->killAllRequests();
    }
}

TEST_F(XMLLoaderTest, RequestsThatShareAKnownVersionSendItOnlyToItsOwnAddress)
{
    http.validates = true;
    http.serve(B, "<b/>");
    const auto known = std::make_shared<KnownVersion>();
    // The shared record holds one address at a time: the second A is unchanged, B takes A's place,
    // and so the last A comes in full. The final load of B has no record to use and comes in full
    // too.
    for (const QString& url : {A, A, B, B, A})
        loader->loadString(url, {.known = known}), settle();
    loader->loadString(B, {});

    EXPECT_THAT(heard(),
                ElementsAre("a", "Loaded", "Loaded", "b", "Loaded", "Loaded", "a", "Loaded", "b", "Loaded"));
}

TEST_F(XMLLoaderTest, SendsNoValidatorsToAnotherAddressThoughItsDocumentIsTheSame)
{
    http.validates = true;
    http.serve(A, "<same/>");
    http.serve(B, "<same/>");
    const auto known = std::make_shared<KnownVersion>();
    // Only the third load follows one of its own address, so it alone may send validators. Were
    // those of A sent to B, equal contents could make the server call B unchanged, though nothing
    // had been fetched from there.
    for (const QString& url : {A, B, B, A})
        loader->loadString(url, {.known = known}), settle();

    EXPECT_THAT(heard(), ElementsAre("same", "Loaded", "same", "Loaded", "Loaded", "same", "Loaded"));
    ASSERT_EQ(http.sent.size(), 4U);
    EXPECT_TRUE(http.sent[0].isEmpty());
    EXPECT_TRUE(http.sent[1].isEmpty());
    EXPECT_FALSE(http.sent[2].isEmpty());
    EXPECT_TRUE(http.sent[3].isEmpty());
}

TEST_F(XMLLoaderTest, KeepsTheValidatorsThatItSentWhateverA304Names)
{
    http.validates = true;
    loader->loadString(A, {.retry = XMLLoader::RetryForever, .delay = 10});
    settle();
    ASSERT_EQ(http.sent.size(), 1U);
    EXPECT_TRUE(http.sent[0].isEmpty());
    advance(10000);
    ASSERT_EQ(http.sent.size(), 2U);
    const Validators known = http.sent.back();
    ASSERT_FALSE(known.isEmpty());

    // None at all, those of a changed document, and a Last-Modified where only an entity tag was sent.
    const Validators named[] = {
        {}, {.entityTag = "\"changed\""}, {.lastModified = "Sat, 01 Jan 2028 00:00:00 GMT"}};
    for (const Validators& validators : named) {
        // Only answers that say unchanged are altered. The poll after that, with the alteration
        // off, shows in its request what the loader kept.
        http.rewrite = [&](Answer& answer) {
            if (answer.unchanged)
                answer.validators = validators;
        };
        advance(10000);
        http.rewrite = nullptr;
        advance(10000);
        EXPECT_EQ(http.sent.back(), known) << validators.entityTag.toStdString();
    }
    // One poll before the loop and two for each of the three rows.
    EXPECT_EQ(http.unchangedAnswers, 7);
    EXPECT_THAT(heard(), ElementsAre("a", "Loaded", "Loaded", "Loaded", "Loaded", "Loaded", "Loaded",
                                     "Loaded", "Loaded"));
}

TEST_F(XMLLoaderTest, BlamesTheValidatorsForARefusalOnlyWhenTheSameRequestWithoutThemSucceeds)
{
    struct Row {
        int conditional; ///< The status of the answer to a request with validators,
        int plain;       ///< and to one without; 0 serves the document.
        QString sent;    ///< By the two polls after the first: V with validators, - without.
        bool used;       ///< Whether those polls brought the document.
    };
    // The sent column reads poll by poll: "V- -" is a poll refused with validators and repeated at
    // once without them, then a poll that sends none.
    const Row rows[] = {
        // The validators were at fault, and the same document's are never sent again.
        {412, 0, "V- -", true},
        {431, 0, "V- -", true},
        {400, 0, "V- -", true},
        {403, 0, "V- -", true},
        // Refused for another reason: each poll fails, and sends them again.
        {403, 403, "V- V-", false},
        {400, 429, "V- V-", false},
        {412, 503, "V- V-", false},
        // Statuses that name another cause are not asked again at once, and other faults are no refusals.
        {429, 0, "V V", false},
        {408, 0, "V V", false},
        {404, 0, "V V", false},
        {503, 0, "V V", false},
    };
    http.validates = true;
    for (const auto& [conditional, plain, sent, used] : rows) {
        SCOPED_TRACE(conditional);
        SCOPED_TRACE(plain);
        // The request of the last row goes first, and the status rule is lifted so that the first
        // load succeeds and gives the loader validators to send.
        loader->reset();
        http.status = nullptr;
        loader->loadString(A, {.retry = XMLLoader::RetryForever, .delay = 10});
        heard();
        http.status = [&](const Validators& known) { return known.isEmpty() ? plain : conditional; };
        auto from = http.sent.size();
        // Moves from along as it reads, so each call gives just the requests sent since the last
        // call.
        const auto polled = [&] {
            QString polled;
            for (; from < http.sent.size(); ++from)
                polled += http.sent[from].isEmpty() ? u'-' : u'V';
            return polled;
        };
        advance(10000);
        const QString second = polled();
        advance(10000);
        EXPECT_EQ(second + u' ' + polled(), sent);
        const QStringList each = used ? QStringList{"a", "Loaded"} : QStringList{"failed", "Error"};
        // A poll reports once even when it took two requests, and a refusal that the second
        // request made good leaves no entry.
        EXPECT_EQ(heard(), each + each);
    }
}

TEST_F(XMLLoaderTest, KeepsNoLastModifiedThatIsLaterThanItsAnswer)
{
    const auto httpDate = [](double ms) {
        // The C locale keeps the day and month names English on any system, as HTTP dates require.
        return QLocale::c()
            .toString(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), Qt::UTC),
                      "ddd, dd MMM yyyy hh:mm:ss 'GMT'")
            .toLatin1();
    };
    constexpr double Minute = 60'000;
    const double now = clock.now();
    struct Row {
        QByteArray lastModified;
        QByteArray date;
        bool kept;
    };
    // A date equal to the answer's is kept, and one a second later is dropped. Without a Date, 10
    // minutes ahead of the phone passes and 120 do not. A text that is no date is sent back as it
    // came.
    const Row rows[] = {
        {httpDate(now - 60 * Minute), httpDate(now), true},
        {httpDate(now), httpDate(now), true},
        {httpDate(now + Minute / 60), httpDate(now), false},
        {httpDate(now + 10 * Minute), httpDate(now), false},
        // The server's clock hours ahead of the phone's, but agreeing with itself.
        {httpDate(now + 300 * Minute), httpDate(now + 300 * Minute), true},
        // Without a Date only the phone's clock can judge, and it may be slow.
        {httpDate(now + 10 * Minute), "", true},
        {httpDate(now + 120 * Minute), "", false},
        {httpDate(now - 24 * 60 * Minute), "", true},
        {"yesterday", httpDate(now), true},
    };
    for (const auto& [lastModified, date, kept] : rows) {
        loader->reset();
        http.rewrite = [&](Answer& answer) {
            answer.validators.lastModified = lastModified;
            answer.date = date;
        };
        loader->loadString(A, {.retry = XMLLoader::RetryForever, .delay = 10});
        advance(10000);
        EXPECT_EQ(http.sent.back().lastModified, kept ? lastModified : QByteArray())
            << lastModified.toStdString() << " / " << date.toStdString();
    }
}

TEST_F(XMLLoaderTest, ResolvesTheUrlAfreshForEachAttempt)
{
    // The value follows the clock in steps of 5 s, rounded down: 1355000004321 gives
    // 1355000000000, and one second later 1355000005321 gives 1355000005000.
    clock.setNow(1355000004321);
    loader->loadString(A, {.retry = XMLLoader::RetryForever, .delay = 1});
    nextWait();
    // The second attempt is already out, so only the third goes without the parameter.
    loader->addRandom = false;
    nextWait();

    EXPECT_THAT(http.requests, ElementsAre(A + "?random=1355000000000", A + "?random=1355000005000", A));
}

TEST_F(XMLLoaderTest, AMissingUrlFailsEveryAttemptWithoutAFetch)
{
    // The failures at 0 and 1 s take the usual path of hook, event and retry. nextWait would not
    // end here, since it watches for a new request and none is sent.
    loader->loadString({}, {.retry = XMLLoader::RetryUntilSuccess, .delay = 1});
    advance(1000);

    EXPECT_THAT(heard(), ElementsAre("failed", "Error", "failed", "Error"));
    EXPECT_THAT(http.requests, IsEmpty());
}

TEST_F(XMLLoaderTest, AKilledRequestIsNeverHeardOfAgainAndOthersGoOn)
{
    // Equal text in another object: killing by token goes by identity, so this token's request
    // must survive.
    const auto lookalike = std::make_shared<QString>(*token);
    loader->loadString(A, {.data = token, .retry = XMLLoader::RetryForever, .delay = 5});
    loader->loadString(B, {.data = lookalike, .retry = XMLLoader::RetryForever, .delay = 5});
    heard();
    // Now the token has one request waiting and one in flight, and both have to go.
    loader->loadStringWithData(A, token);

    loader->killRequestForData(token);
    advance(5000);
    EXPECT_THAT(heard(), ElementsAre("failed:t", "Error"));

    loader->killAllRequests();
    advance(60000);
    EXPECT_THAT(heard(), IsEmpty());
    EXPECT_EQ(liveRequests(), 0);
}

TEST_F(XMLLoaderTest, ResettingOrDestroyingTheLoaderLeavesNothingBehind)
{
    for (const bool destroy : {false, true}) {
        loader->loadString(A, {.data = token, .retry = XMLLoader::RetryForever, .delay = 5});
        heard();
        loader->loadStringWithData(A, token);
        loader->loadStringWithData("documents://a.xml", token);

        // loader.reset() destroys the object through its pointer, while loader->reset() only
        // empties it. Either way a waiting request, one in flight and one for a documents address
        // must let go of the token.
        destroy ? loader.reset() : loader->reset();

        EXPECT_EQ(clock.runningTimers(), 0U);
        EXPECT_EQ(token.use_count(), 1);
        EXPECT_THAT(heard(), IsEmpty());
    }
}

TEST_F(XMLLoaderTest, PauseHoldsOnlyTheWaitingAndResumeAttemptsThemAtOnce)
{
    loader->loadString(A, {.retry = XMLLoader::RetryForever, .delay = 5});
    settle();
    loader->loadString(B, {.retry = XMLLoader::RetryForever, .delay = 5});

    // A is waiting when the pause comes and B is in flight. B's open attempt is answered and its
    // polls go on at 5 and 10 s, which makes three.
    loader->pause();
    advance(12000);
    EXPECT_TRUE(loader->paused);
    EXPECT_EQ(http.count(A), 1);
    EXPECT_EQ(http.count(B), 3);

    http.requests.clear();
    loader->addRandom = false;
    // Both are waiting by now, and both go out before the clock moves.
    loader->resume();
    EXPECT_FALSE(loader->paused);
    EXPECT_THAT(http.requests, ElementsAre(A, B));

    loader->pause();
    loader->reset();
    // The reset lifts the pause but leaves addRandom as the caller set it.
    EXPECT_FALSE(loader->paused);
    EXPECT_FALSE(loader->addRandom);
}

TEST_F(XMLLoaderTest, NoRequestEverHasTwoAttemptsUnderWay)
{
    // The handler asks for all waiting loads while its own attempt is still being handled. If that
    // request already counted as waiting, it would start itself again and again.
    loader->loadString(
        A, {.retry = XMLLoader::RetryForever,
            .delay = 5,
            .successSelector = [&](const XmlElement&, const Token&) { loader->loadAllWaitingLoads(); }});
    settle();
    http.hold(B);
    loader->loadString(B, {.retry = XMLLoader::RetryForever, .delay = 5});

    // A is waiting and is started; B, held by the server, is in flight and is left alone.
    loader->loadAllWaitingLoads();
    settle();
    http.release(B);
    settle();

    EXPECT_EQ(http.count(A), 2);
    EXPECT_EQ(http.count(B), 1);
    // One wait for each request, with none left over from the wait that was cut short.
    EXPECT_EQ(clock.runningTimers(), 2U);
}

TEST_F(XMLLoaderTest, AHandlerOrListenerThatThrowsFailsTheAttemptWithoutAnErrorEvent)
{
    int calls = 0;
    // Throws on the second success only, and throws an int, so catching std::exception alone would
    // not be enough.
    const Subscription listening = loader->addEventListener(XMLLoader::Loaded, [&] {
        if (calls == 2)
            throw 1;
    });
    loader->loadString(A, {.retry = XMLLoader::RetryUntilSuccess,
                           .delay = 10,
                           .maxDelay = 60,
                           .successSelector = [&](const XmlElement&, const Token&) {
                               if (++calls == 1)
                                   throw UnusableAnswer("too early");
                           }});

    EXPECT_THAT(heard(), IsEmpty());
    // The handler's throw counts as a failure for the wait, 10 x 1.2 = 12 s, and the listener's
    // adds the next step, 14.4 s. The request ends only with the third attempt, in which neither
    // throws.
    EXPECT_EQ(nextWait(), 12000);
    EXPECT_THAT(heard(), ElementsAre("Loaded"));
    EXPECT_EQ(nextWait(), 14400);
    EXPECT_THAT(heard(), ElementsAre("Loaded"));
    EXPECT_EQ(liveRequests(), 0);
}

TEST_F(XMLLoaderTest, AHandlerMayResetItsLoaderAndLoadAgain)
{
    // After the reset this request is gone, yet its handler goes on to use data and its captured
    // next. Both must stay alive until it returns.
    loader->loadString(A, {.data = std::make_shared<QString>("own"),
                           .retry = XMLLoader::RetryForever,
                           .delay = 5,
                           .successSelector = [&, next = B](const XmlElement& xml, const Token& data) {
                               loader->reset();
                               loader->note(xml.name().toString(), data);
                               loader->loadString(next);
                           }});
    // The reset in the handler takes this load with it, so its root never appears in the log.
    loader->loadString(A);
    advance(60000);

    EXPECT_THAT(heard(), ElementsAre("a:own", "Loaded", "failed", "Error"));
}

TEST_F(XMLLoaderTest, AHandlerOrListenerMayDestroyItsLoader)
{
    for (const QString& url : QStringList{A, B, "documents://missing.xml"}) {
        for (const bool inHandler : {true, false}) {
            auto doomed = std::make_unique<XMLLoader>();
            // Takes any arguments, to fit both selectors and listeners. A second call finds the
            // pointer empty and does nothing.
            const auto destroy = [&](const auto&...) { doomed.reset(); };
            Subscriptions listening;
            listening << doomed->addEventListener(XMLLoader::Loaded, destroy)
                      << doomed->addEventListener(XMLLoader::Error, destroy);
            LoadOptions options{.retry = XMLLoader::RetryForever, .delay = 5};
            if (inHandler) {
                options.successSelector = destroy;
                options.errorSelector = destroy;
            }
            doomed->loadString(url, options);
            // Still needs the loader, so a load must not report from inside loadString, whatever
            // its address. This second request is there to be cut off when the first answer
            // destroys the loader.
            doomed->loadString(url, options);
            settle();

            EXPECT_FALSE(doomed);
            EXPECT_EQ(clock.runningTimers(), 0U);
        }
    }
}

} // namespace
} // namespace fq::test
