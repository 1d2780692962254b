/*
 * Runs a real nginx as a child process between a test's client and its server. The constructor
 * finds the program, has a certificate signed into the temporary folder and draws two ports, so
 * url() works before start(). start() then writes the configuration, launches nginx and polls for
 * its pid file. From then on authority() and requests() read files back out of the folder that
 * nginx writes to.
 */
#include "support/served/Nginx.h"

#include "support/served/Programs.h"
#include "support/served/TestAuthority.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>

#include <csignal>
#include <set>
#include <sys/prctl.h>

namespace fq::test {
namespace {

/// Below the range from which the kernel hands out ports by itself (32768 on), so that no other socket takes
/// one between the check here and nginx's own bind.
constexpr int LowestPort = 20'000;
constexpr int HighestPort = 32'767;

int freePort()
{
    // The probe lives only for the if statement, so its socket is closed by the time the caller
    // has the number and nginx can bind it. bounded leaves out its upper end, hence the + 1 that
    // lets 32767 be drawn.
    for (;;) {
        const int port = QRandomGenerator::global()->bounded(LowestPort, HighestPort + 1);
        if (QTcpServer probe; probe.listen(QHostAddress::LocalHost, quint16(port)))
            return port;
    }
}

/// One process, with no workers to outlive it. The upstream's connections are kept, so that nginx adds no
/// connections of its own to what the server sees; a client's are kept for longer than nginx's default
/// thousand requests, so that each one the client opens shows.
QByteArray configuration(const QString& folder, const int (&ports)[2], int upstreamPort,
                         int requestsPerConnection)
{
    const QByteArray here = folder.toUtf8();
    // The log format writes five fields with single spaces between them, and requests() relies on
    // that number and order: change both together.
    QByteArray text = R"(daemon off;
master_process off;
pid @/nginx.pid;
error_log @/error.log info;
events {}
http {
    log_format counted '$connection $server_protocol $status $bytes_sent $uri';
    access_log @/access.log counted;
    client_body_temp_path @/temp; proxy_temp_path @/temp; fastcgi_temp_path @/temp;
    uwsgi_temp_path @/temp; scgi_temp_path @/temp;
    ssl_certificate @/server.pem;
    ssl_certificate_key @/server.key;
    keepalive_requests REQUESTS;
    upstream race { server 127.0.0.1:UPSTREAM; keepalive 32; }
    proxy_http_version 1.1;
    proxy_set_header Connection "";
    proxy_set_header Host $http_host;
    server { listen 127.0.0.1:HTTP2 ssl http2; location / { proxy_pass http://race; } }
    server { listen 127.0.0.1:HTTP1 ssl; location / { proxy_pass http://race; } }
}
)";
    // Each placeholder is replaced wherever it occurs, so no other text here may contain @ or
    // those capitals. The match is case-sensitive, which spares proxy_http_version and
    // keepalive_requests.
    return text.replace("@", here)
        .replace("UPSTREAM", QByteArray::number(upstreamPort))
        .replace("REQUESTS", QByteArray::number(requestsPerConnection))
        .replace("HTTP2", QByteArray::number(ports[0]))
        .replace("HTTP1", QByteArray::number(ports[1]));
}

} // namespace

Nginx::Nginx() : _program(installed("nginx"))
{
    if (!_folder.isValid())
        failSetUp("no temporary folder for nginx");
    // Leaves authority.pem, server.pem and server.key in the folder, the names that the
    // configuration and authority() use. The returned PEM is not needed.
    TestAuthority(_folder.path()).sign("server", "IP:127.0.0.1, DNS:localhost", 2);
    _ports[0] = freePort();
    // The first probe has closed by now, so the same number could be drawn again.
    do
        _ports[1] = freePort();
    while (_ports[1] == _ports[0]);
}

Nginx::~Nginx()
{
    if (_process.state() == QProcess::NotRunning)
        return;
    // nginx has to be gone before the members are destroyed, as its folder is removed with them.
    // It gets five seconds to end by itself; the last wait collects it after a kill and returns at
    // once otherwise.
    _process.terminate();
    if (!_process.waitForFinished(5000))
        _process.kill();
    _process.waitForFinished();
}

QString Nginx::url(Protocol protocol) const
{
    // Index 0 is the port that configuration() gives to HTTP/2, index 1 the one for HTTP/1.1
    // alone.
    return QString("https://127.0.0.1:%1").arg(_ports[protocol == Protocol::Http2 ? 0 : 1]);
}

void Nginx::start(int upstreamPort, int requestsPerConnection)
{
    QFile config(file("nginx.conf"));
    if (!QDir(_folder.path()).mkpath("temp"))
        failSetUp("cannot make nginx's temporary folder");
    if (!config.open(QIODevice::WriteOnly)
        || config.write(configuration(_folder.path(), _ports, upstreamPort, requestsPerConnection)) < 0)
        failSetUp("cannot write " + config.fileName());
    // Flushes the buffered text, so that nginx reads the whole configuration.
    config.close();

    _process.setProcessChannelMode(QProcess::MergedChannels);
    // Killed when the test ends, however it ends.
    _process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    _process.start(_program, {"-p", _folder.path(), "-c", config.fileName(), "-e", file("error.log")});
    // It writes its pid once its ports listen.
    const QDeadlineTimer deadline(10'000);
    // waitForFinished serves as a sleep of 20 ms that ends early if nginx exits. As nginx stays in
    // the foreground, the state is that of nginx itself and a bad configuration fails at once, not
    // after ten seconds.
    while (!QFile::exists(file("nginx.pid")) && _process.state() != QProcess::NotRunning
           && !deadline.hasExpired())
        _process.waitForFinished(20);
    if (!QFile::exists(file("nginx.pid"))) {
        QFile log(file("error.log"));
        log.open(QIODevice::ReadOnly);
        failSetUp("nginx did not start: "
                  + QString::fromLocal8Bit(_process.readAll() + log.readAll()).trimmed());
    }
}

QByteArray Nginx::authority() const
{
    QFile pem(file("authority.pem"));
    return pem.open(QIODevice::ReadOnly) ? pem.readAll() : QByteArray();
}

std::vector<Nginx::Request> Nginx::requests() const
{
    std::vector<Request> requests;
    QFile log(file("access.log"));
    // No log yet means no requests, not an error.
    if (!log.open(QIODevice::ReadOnly))
        return requests;
    while (!log.atEnd()) {
        const QList<QByteArray> fields = log.readLine().trimmed().split(' ');
        // A line with any other number of fields is skipped, such as one whose decoded path
        // contains a space.
        if (fields.size() == 5)
            requests.push_back({.connection = fields[0].toLongLong(),
                                .protocol = QString::fromLatin1(fields[1]),
                                .status = fields[2].toInt(),
                                .bytesSent = fields[3].toLongLong(),
                                .path = QString::fromUtf8(fields[4])});
    }
    return requests;
}

qint64 Nginx::connectionsIn(const std::vector<Request>& requests)
{
    // A connection has one line for each of its requests: serials 4, 4 and 7 count as 2.
    std::set<qint64> serials;
    for (const Request& request : requests)
        serials.insert(request.connection);
    return qint64(serials.size());
}

} // namespace fq::test
