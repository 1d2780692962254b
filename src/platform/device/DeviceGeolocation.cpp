#include "platform/device/DeviceGeolocation.h"

#include "platform/Logging.h"

#include <QFile>
#include <QNmeaPositionInfoSource>

namespace fq {
namespace {

/// None when the device has no source, or the log cannot be read.
QGeoPositionInfoSource* makeSource(const QString& nmeaLog, QObject* parent)
{
    if (nmeaLog.isEmpty())
        return QGeoPositionInfoSource::createDefaultSource(parent);
    auto log = std::make_unique<QFile>(nmeaLog);
    if (!log->open(QIODevice::ReadOnly)) {
        qCWarning(logStorage).noquote() << "Could not read" << nmeaLog + u':' << log->errorString();
        return nullptr;
    }
    auto* replay = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, parent);
    replay->setDevice(log.get());
    log.release()->setParent(replay);
    return replay;
}

} // namespace

bool DeviceGeolocation::isSupported()
{
    if (!_supported) {
        QObject probe;
        _supported = !_nmeaLog.isEmpty() || makeSource(_nmeaLog, &probe) != nullptr;
    }
    return *_supported;
}

Geolocation::Watch DeviceGeolocation::watch(int interval, std::function<void(const Fix&)> onFix,
                                            std::function<void()> onDisabled)
{
    // The calls are queued on the owner, so they come outside the source's code and end with the watch.
    auto owner = std::make_shared<QObject>();
    QGeoPositionInfoSource* source = makeSource(_nmeaLog, owner.get());
    // On Linux there is a source even where no service answers. It would neither report nor fail.
    if (!source || !source->supportedPositioningMethods()) {
        QMetaObject::invokeMethod(owner.get(), std::move(onDisabled), Qt::QueuedConnection);
        return owner;
    }

    const auto update = [source, interval, onFix = std::move(onFix)](const QGeoPositionInfo& info) {
        if (!info.coordinate().isValid())
            return;
        // Only now, because some sources would hold the first fix back for a whole interval.
        if (source->updateInterval() < interval)
            source->setUpdateInterval(interval);
        onFix({info.coordinate().longitude(), info.coordinate().latitude()});
    };
    const auto fail = [source, onDisabled = std::move(onDisabled)](QGeoPositionInfoSource::Error error) {
        if (error == QGeoPositionInfoSource::UpdateTimeoutError || error == QGeoPositionInfoSource::NoError
            || source->signalsBlocked())
            return;
        source->stopUpdates();
        source->blockSignals(true);
        onDisabled();
    };
    QObject::connect(source, &QGeoPositionInfoSource::positionUpdated, owner.get(), update,
                     Qt::QueuedConnection);
    QObject::connect(source, &QGeoPositionInfoSource::errorOccurred, owner.get(), fail, Qt::QueuedConnection);
    source->startUpdates();
    return owner;
}

} // namespace fq
