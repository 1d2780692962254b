#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <vector>

namespace fq::test {

/// A real nginx of the test's own, on loopback in front of one server: TLS with a certificate that a
/// certificate authority made for the test signed for 127.0.0.1 and localhost, HTTP/2 on one port and
/// HTTP/1.1 alone on another. Its folder holds its configuration, logs and keys; it runs as a child process
/// that ends with the test, and logs every request that it answers.
class Nginx {
public:
    enum class Protocol { Http2, Http1 };

    /// One line of its log.
    struct Request {
        qint64 connection = 0; ///< nginx's serial number of the client's connection.
        QString protocol;      ///< "HTTP/2.0" or "HTTP/1.1"
        int status = 0;
        qint64 bytesSent = 0; ///< The answer's head and body as framed, before TLS.
        QString path;         ///< Without the query.
    };

    /// Makes the keys and picks the ports. Throws `std::runtime_error` when nginx or openssl is missing.
    Nginx();
    ~Nginx();
    Q_DISABLE_COPY_MOVE(Nginx)

    /// "https://127.0.0.1:PORT", known before it starts.
    QString url(Protocol protocol) const;
    /// Starts it in front of the server on that port of 127.0.0.1, and waits until it listens. A client's
    /// connection is closed after that many requests. Throws `std::runtime_error` with nginx's own complaint
    /// when it cannot start.
    void start(int upstreamPort, int requestsPerConnection = 100'000);
    /// The certificate authority that signed its certificate, in PEM.
    QByteArray authority() const;

    /// In the order they were answered.
    std::vector<Request> requests() const;
    /// The connections that clients have opened and sent a request on.
    qint64 connections() const { return connectionsIn(requests()); }
    /// Those that the requests went on.
    static qint64 connectionsIn(const std::vector<Request>& requests);

private:
    QString file(const QString& name) const { return _folder.filePath(name); }

    QString _program;
    QTemporaryDir _folder;
    int _ports[2] = {};
    QProcess _process;
};

} // namespace fq::test
