/*
 * Turns the command line into options, then prints the help or version text, or builds the
 * platform, the window and the launcher and hands control to the event loop. The long-lived
 * objects are locals of one function, so the order of their declarations fixes both what each can
 * use while it is built and the reverse order in which they end. A command line that cannot be
 * parsed ends the program with code 2.
 */
#include "CommandLine.h"
#include "components/WebView.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/NetworkHttpClient.h"
#include "platform/Settings.h"
#include "platform/device/DeviceGeolocation.h"
#include "platform/device/DeviceLifeCycle.h"
#include "views/Launcher.h"

#include <QGuiApplication>
#include <QQuickWindow>

#include <iostream>

namespace {

using namespace fq;

int run(int argc, char** argv, const CommandLine& options)
{
    components::WebView::initialize();
    const QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName("fernaquil");
    QGuiApplication::setApplicationDisplayName("Fernaquil");
    QGuiApplication::setApplicationVersion(Settings::version());
    QGuiApplication::setDesktopFileName("fernaquil");

    // The real platform. Each of these makes itself the instance of its kind, and ends after all its users.
    SystemClock clock;
    Folders folders(Folders::defaultInstall(),
                    options.storage.isEmpty() ? Folders::defaultStorage() : options.storage);
    Settings settings(folders.install() + "/settings.ini");
    // Has to come before the launcher is built, because the race configuration copies defaults
    // such as the server from the settings when it is constructed.
    options.applyTo(settings);
    NetworkHttpClient network;
    DeviceGeolocation geolocation(options.nmea);
    const SingletonScope singletons;
    QQuickWindow window;
    DeviceLifeCycle lifeCycle(window);

    // Declared after the window it is given, so that it ends first.
    Launcher launcher(window, options.config);
    window.resize(options.size);
    window.show();
    return QGuiApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    // Read before there is an application object, so that --help needs no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromUtf8(argv[i]);
    CommandLine options;
    try {
        options = CommandLine::parse(arguments);
    } catch (const std::invalid_argument& problem) {
        std::cerr << "fernaquil: " << problem.what() << " See --help.\n";
        return 2;
    }

    if (options.helpWanted)
        std::cout << CommandLine::help().toStdString();
    else if (options.versionWanted)
        std::cout << "Fernaquil " << Settings::version().toStdString() << '\n';
    else
        return run(argc, argv, options);
    return 0;
}
