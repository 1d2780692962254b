/*
 * Turns window, application and network signals into Activate, Deactivate and NetworkChange
 * events, and lowers the frame rate by filtering the window's update requests. The filter and the
 * _rest timer work as a pair: eventFilter swallows a request that comes too soon, and releaseFrame
 * asks for it again.
 */
#include "platform/device/DeviceLifeCycle.h"

#include <QGuiApplication>
#include <QNetworkInformation>

#ifndef Q_OS_ANDROID
#include <QDBusConnection>
#include <QDBusMessage>
#endif

namespace fq {

DeviceLifeCycle::DeviceLifeCycle(QWindow& window) : _window(&window)
{
    window.installEventFilter(this);
    connect(&window, &QWindow::windowStateChanged, this, &DeviceLifeCycle::updateState);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &DeviceLifeCycle::updateState);
}

void DeviceLifeCycle::setFrameRate(double rate)
{
    _frameRate = rate;
    // Stopping the timer also drops its pending releaseFrame, so a held frame is requested here;
    // otherwise it would wait until something else asked for an update.
    _rest.stop();
    releaseFrame();
}

void DeviceLifeCycle::keepAwake()
{
#ifdef Q_OS_ANDROID
    using Android = QNativeInterface::QAndroidApplication;
    // Android lets window flags change only on its main thread, which is not the one that runs Qt.
    Android::runOnAndroidMainThread([] {
        constexpr int KeepScreenOn = 0x80;
        QJniObject(Android::context())
            .callObjectMethod("getWindow", "()Landroid/view/Window;")
            .callMethod<void>("addFlags", "(I)V", KeepScreenOn);
    });
#else
    // The desktop lifts the inhibition when the connection closes. Where there is none, nobody answers.
    auto inhibit =
        QDBusMessage::createMethodCall("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                       "org.freedesktop.ScreenSaver", "Inhibit");
    inhibit.setArguments({"Fernaquil", "Following a race"});
    QDBusConnection::sessionBus().send(inhibit);
#endif
}

void DeviceLifeCycle::watchNetwork()
{
    if (!QNetworkInformation::loadDefaultBackend())
        return;
    // A switch of medium is announced even when reachability stays the same. Each call adds its
    // own connections, so a second call would double the events.
    const auto announce = [this] { dispatchEvent(NetworkChange); };
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this, announce);
    connect(QNetworkInformation::instance(), &QNetworkInformation::transportMediumChanged, this, announce);
}

void DeviceLifeCycle::exit()
{
    QCoreApplication::exit();
}

// Qt Quick draws a frame for each update request, so holding those back is what lowers the rate.
bool DeviceLifeCycle::eventFilter(QObject* /*watched*/, QEvent* event)
{
    if (event->type() != QEvent::UpdateRequest || _frameRate >= FullFrameRate)
        return false;
    // At a rate of 30 the rest lasts 1000 / 30, about 33 ms: a request 16 ms after a drawn frame
    // is swallowed and repeated when the rest ends.
    _frameHeld = _rest.isRunning();
    if (!_frameHeld)
        _rest.startOnce(1000 / _frameRate, [this] { releaseFrame(); });
    return _frameHeld;
}

void DeviceLifeCycle::updateState()
{
    const Qt::ApplicationState state = QGuiApplication::applicationState();
    const bool inBackground = state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden
                              || (_window && _window->windowStates().testFlag(Qt::WindowMinimized));
    // Two signals lead here, so only a real change is dispatched. An inactive application whose
    // window is still visible counts as foreground.
    if (inBackground != std::exchange(_inBackground, inBackground))
        dispatchEvent(inBackground ? Deactivate : Activate);
}

void DeviceLifeCycle::releaseFrame()
{
    if (std::exchange(_frameHeld, false) && _window)
        _window->requestUpdate();
}

} // namespace fq
