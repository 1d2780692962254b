#include "platform/CurlLoop.h"

#include <QSocketNotifier>

#include <vector>

namespace fq {
namespace {

/// curl keeps global state of its own (and of OpenSSL's), set up once for the process.
struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

} // namespace

void CurlLoop::NotifierDeleter::operator()(QSocketNotifier* notifier) const
{
    // Later, as curl may let go of a socket from inside that socket's own notification.
    notifier->setEnabled(false);
    notifier->deleteLater();
}

CurlLoop::CurlLoop(long keptConnections)
{
    static const CurlGlobal global;
    _multi = curl_multi_init();
    curl_multi_setopt(_multi, CURLMOPT_SOCKETFUNCTION, &CurlLoop::onSocket);
    curl_multi_setopt(_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(_multi, CURLMOPT_TIMERFUNCTION, &CurlLoop::onTimer);
    curl_multi_setopt(_multi, CURLMOPT_TIMERDATA, this);
    curl_multi_setopt(_multi, CURLMOPT_MAXCONNECTS, keptConnections);
    curl_multi_setopt(_multi, CURLMOPT_PIPELINING, long{CURLPIPE_MULTIPLEX});
    _timeout.setSingleShot(true);
    connect(&_timeout, &QTimer::timeout, this, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
}

CurlLoop::~CurlLoop()
{
    *_alive = false;
    for (const auto& [easy, done] : _transfers)
        curl_multi_remove_handle(_multi, easy);
    curl_multi_cleanup(_multi);
}

void CurlLoop::add(CURL* easy, Done done)
{
    _transfers.emplace(easy, std::move(done));
    curl_multi_add_handle(_multi, easy);
}

void CurlLoop::remove(CURL* easy)
{
    if (_transfers.erase(easy) > 0) {
        curl_multi_remove_handle(_multi, easy);
        return;
    }
    // Ended by curl, and its `done` not yet called: it never will be.
    if (_ending != nullptr)
        for (Ended& ended : *_ending)
            if (ended.easy == easy)
                ended.done = nullptr;
}

std::vector<CURL*> CurlLoop::transfers() const
{
    std::vector<CURL*> easies;
    for (const auto& [easy, done] : _transfers)
        easies.push_back(easy);
    return easies;
}

int CurlLoop::onSocket(CURL* /*easy*/, curl_socket_t socket, int what, void* loop, void* /*watch*/)
{
    static_cast<CurlLoop*>(loop)->watch(socket, what);
    return 0;
}

int CurlLoop::onTimer(CURLM* /*multi*/, long milliseconds, void* loop)
{
    // Never acted on at once: curl calls this from inside its own functions.
    auto& timeout = static_cast<CurlLoop*>(loop)->_timeout;
    if (milliseconds < 0)
        timeout.stop();
    else
        timeout.start(int(std::min<long>(milliseconds, std::numeric_limits<int>::max())));
    return 0;
}

void CurlLoop::watch(curl_socket_t socket, int what)
{
    if (what == CURL_POLL_REMOVE) {
        _watches.erase(socket);
        return;
    }
    Watch& watch = _watches[socket];
    const auto wait = [&](Notifier& notifier, QSocketNotifier::Type type, int events, bool wanted) {
        if (!wanted) {
            if (notifier)
                notifier->setEnabled(false);
            return;
        }
        if (!notifier) {
            notifier.reset(new QSocketNotifier(qintptr(socket), type));
            connect(notifier.get(), &QSocketNotifier::activated, this,
                    [this, socket, events] { act(socket, events); });
        }
        notifier->setEnabled(true);
    };
    wait(watch.read, QSocketNotifier::Read, CURL_CSELECT_IN, what == CURL_POLL_IN || what == CURL_POLL_INOUT);
    wait(watch.write, QSocketNotifier::Write, CURL_CSELECT_OUT,
         what == CURL_POLL_OUT || what == CURL_POLL_INOUT);
}

void CurlLoop::act(curl_socket_t socket, int events)
{
    int running = 0;
    curl_multi_socket_action(_multi, socket, events, &running);
    // Every ended transfer is taken out before any `done` is called: one may let go of another, whose
    // handle's address a transfer that it starts may then get, and that one has not ended.
    std::vector<Ended> ended;
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(_multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        const auto transfer = _transfers.find(message->easy_handle);
        if (transfer == _transfers.end())
            continue;
        ended.push_back({transfer->first, message->data.result, std::move(transfer->second)});
        _transfers.erase(transfer);
        curl_multi_remove_handle(_multi, message->easy_handle);
    }
    // Each `done` may end or start other transfers, or let go of the last owner of this loop.
    const std::shared_ptr<bool> alive = _alive;
    std::vector<Ended>* const outer = std::exchange(_ending, &ended);
    for (Ended& transfer : ended) {
        if (!transfer.done)
            continue;
        const Done done = std::exchange(transfer.done, nullptr);
        done(transfer.result);
        if (!*alive)
            return;
    }
    _ending = outer;
}

} // namespace fq
