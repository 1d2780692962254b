#pragma once

#include <QTcpServer>

#include <memory>
#include <vector>

namespace fq::test {

/// A path through a network, on loopback in front of one server: it passes each connection's bytes both ways
/// until the paths die, and from then on swallows whatever the connections open at that moment carry, in
/// both directions, without closing or resetting them, as a lost NAT mapping does. Connections that open
/// afterwards pass as before.
class NetworkPath : public QTcpServer {
public:
    explicit NetworkPath(quint16 target);

    quint16 port() const { return serverPort(); }
    /// The paths of the connections now open die.
    void killPaths();
    /// Connections opened so far.
    int connections() const { return int(_alive.size()); }
    /// Of the connections whose paths died, those that have carried bytes since.
    int swallowing() const { return _swallowing; }

private:
    void join(QTcpSocket* client);

    quint16 _target;
    std::vector<std::shared_ptr<bool>> _alive; ///< One for each connection.
    int _swallowing = 0;
};

} // namespace fq::test
