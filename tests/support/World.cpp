#include "support/World.h"

#include "utilities/general/StringUtils.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QThread>

namespace fq::test {

World::World()
    : folders(FERNAQUIL_INSTALL_FOLDER, scratch.filePath("storage")),
      settings(folders.install() + "/settings.ini")
{
    settings.server = settings.geoServer = Server;
    settings.streetTiles.urlTemplate = settings.hybridTiles.urlTemplate = QString();
    StringUtils::metric = false;
    // Failures are what many tests are about. QT_LOGGING_RULES brings the logs back.
    QLoggingCategory::setFilterRules("fernaquil.*=false");
}

World::~World()
{
    singletons.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void World::restart()
{
    singletons.emplace();
}

void World::settle()
{
    // A turn answers what the turn before asked for, and no chain of requests is longer than this.
    constexpr int Turns = 20;
    for (int turn = 0; turn < Turns; ++turn)
        QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void World::advance(qint64 ms)
{
    settle();
    clock.advance(ms, [this] { settle(); });
}

bool World::waitUntil(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(30000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::usleep(100);
    }
    return true;
}

} // namespace fq::test
