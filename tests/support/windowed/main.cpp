#include "components/WebView.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

// NOLINTNEXTLINE(bugprone-reserved-identifier): LeakSanitizer asks for this name.
extern "C" const char* __lsan_default_suppressions()
{
    // The graphics driver, the font library, D-Bus and Chromium keep memory until the process ends.
    // Qt WebView's plugin loses a QML component with every view.
    return "leak:libdbus-1\nleak:libfontconfig\nleak:swrast_dri\nleak:libGLX_mesa\nleak:libLLVM\n"
           "leak:libQt6WebEngineCore\nleak:libqtwebview_webengine\n";
}

// NOLINTNEXTLINE(bugprone-reserved-identifier): AddressSanitizer asks for this name.
extern "C" const char* __asan_default_options()
{
    // Chromium gives the wrong size for an object that it deletes with every page. No narrower switch exists.
    return "new_delete_type_mismatch=0";
}

namespace {

/// Gives this process a virtual screen of its own, so that tests running side by side cannot take the
/// keyboard from one another. Qt's offscreen platform would draw no custom geometry.
void startVirtualScreen()
{
    std::array<int, 2> channel{};
    if (pipe(channel.data()) != 0)
        qFatal("Could not make a pipe");
    if (fork() == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", std::to_string(channel[1]).c_str(), "-screen", "0",
               "1400x1000x24", "-noreset", nullptr);
        _exit(1);
    }
    close(channel[1]);
    QByteArray display = ":";
    for (char digit = 0; read(channel[0], &digit, 1) == 1 && digit != '\n';)
        display += digit;
    if (display.size() == 1)
        qFatal("Could not start Xvfb");
    qputenv("DISPLAY", display);
    qputenv("QT_QPA_PLATFORM", "xcb");
}

void prepareBrowser()
{
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-background-networking");
    // Chromium refuses to start as root with its sandbox on.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    fq::components::WebView::initialize();
}

/// Any warning, such as one from a QML binding, fails the test that causes it.
void failOnWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const std::string text = qFormatLogMessage(type, context, message).toStdString();
    // Qt WebEngine 6.4 says this of three of its own types whenever it is imported.
    if (message.startsWith("QWebEngine") && message.endsWith("You should not use it as a QML type."))
        return;
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtFatalMsg || message.contains("XDG_RUNTIME_DIR"))
        std::cerr << text << '\n';
    else
        ADD_FAILURE() << text;
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    startVirtualScreen();
    prepareBrowser();
    const QGuiApplication application(argc, argv);
    qInstallMessageHandler(failOnWarning);
    const int result = RUN_ALL_TESTS();
#ifdef __SANITIZE_ADDRESS__
    // Now rather than at exit: once the graphics driver is unloaded, what it kept looks like a leak of ours.
    __lsan_do_leak_check();
#endif
    return result;
}
