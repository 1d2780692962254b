/*
 * Relays TCP connections from the local host to a target port, and can make the open ones go
 * silent without closing them. Each connection has a flag that its handlers share with the path.
 * `killPaths` clears the flags, after which bytes are still read but dropped. Connections made
 * later get a flag of their own and work.
 */
#include "support/served/NetworkPath.h"

#include "support/served/Programs.h"

#include <QTcpSocket>

namespace fq::test {

NetworkPath::NetworkPath(quint16 target) : _target(target)
{
    if (!listen(QHostAddress::LocalHost))
        failSetUp("the network path cannot listen");
    connect(this, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* client = nextPendingConnection())
            join(client);
    });
}

void NetworkPath::killPaths()
{
    for (const auto& alive : _alive)
        *alive = false;
}

void NetworkPath::join(QTcpSocket* client)
{
    auto alive = std::make_shared<bool>(true);
    _alive.push_back(alive);
    // A child of the client's socket, so it is deleted along with it.
    auto* server = new QTcpSocket(client);
    // What the client sends before the server's end is up waits in the client's socket.
    auto swallowed = std::make_shared<bool>(false);
    const auto pass = [this, alive, swallowed](QTcpSocket* from, QTcpSocket* to) {
        if (to->state() != QAbstractSocket::ConnectedState)
            return;
        const QByteArray bytes = from->readAll();
        // Both directions share `swallowed`, so a dead connection is counted once, when it first
        // loses bytes.
        if (*alive)
            to->write(bytes);
        else if (!bytes.isEmpty() && !std::exchange(*swallowed, true))
            ++_swallowing;
    };
    connect(server, &QTcpSocket::connected, client, [=] { pass(client, server); });
    connect(client, &QTcpSocket::readyRead, server, [=] { pass(client, server); });
    connect(server, &QTcpSocket::readyRead, client, [=] { pass(server, client); });
    // A live path passes a hang-up on; a dead one carries nothing, that neither.
    connect(server, &QTcpSocket::disconnected, client, [=] {
        if (*alive)
            client->disconnectFromHost();
    });
    connect(client, &QTcpSocket::disconnected, server, [=] {
        if (*alive)
            server->disconnectFromHost();
    });
    connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    server->connectToHost(QHostAddress::LocalHost, _target);
}

} // namespace fq::test
