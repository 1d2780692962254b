#include "components/WebView.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QtWebView/qtwebviewfunctions.h>

#include <unistd.h>

namespace fq::components {

Q_LOGGING_CATEGORY(logPages, "fernaquil.pages", QtWarningMsg)

namespace {

constexpr QSizeF DefaultSize(480, 300);

QtMessageHandler passOn = nullptr;

/// Qt WebEngine 6.4 registers three of its value types with QML whenever it is imported, and warns each time
/// that they are no QML types. Those three lines say nothing about the app; every other message goes on.
void withoutRegistrationNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    static const QString note = QStringLiteral(
        " is neither a QObject, nor default- and copy-constructible. You should not use it as a QML type.");
    static const QStringList types{"QWebEngineCertificateError", "QWebEngineFullScreenRequest",
                                   "QWebEngineLoadingInfo"};
    if (type == QtWarningMsg && message.endsWith(note) && types.contains(message.chopped(note.size())))
        return;
    passOn(type, context, message);
}

/// Qt WebView 6.4 has no settings, and its Chromium view lets a local page read every other local file.
/// Reading any property makes that view now, before a page loads, and its settings are reached through Qt's
/// meta-objects, since phones have no Qt WebEngine to link.
void confineLocalPages(QQuickItem& nativeView)
{
    std::ignore = nativeView.property("title");
    for (const QQuickItem* engineView : nativeView.childItems()) {
        auto* settings = engineView->inherits("QQuickWebEngineView")
                             ? engineView->property("settings").value<QObject*>()
                             : nullptr;
        if (!settings)
            continue;
        settings->setProperty("localContentCanAccessFileUrls", false);
        settings->setProperty("localContentCanAccessRemoteUrls", false);
    }
}

} // namespace

void WebView::initialize()
{
    // Chromium draws into the window's textures, and Qt 6.4's plugin asks for that too late.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    // Or it lists all its settings when it starts.
    QLoggingCategory::setFilterRules("qt.webenginecontext.info=false");
    passOn = qInstallMessageHandler(withoutRegistrationNotes);
    QtWebView::initialize();
}

QString WebView::browserRefusal()
{
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    // Chromium ends the whole process when it is started by root inside its sandbox. Whether to run it as
    // root without one is for whoever starts the app to choose, as Qt WebEngine lets them, not for the app.
    const bool unsandboxed = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")
                             || qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox");
    if (geteuid() == 0 && !unsandboxed)
        return "Web pages cannot be shown while Fernaquil runs as root.";
#endif
    return {};
}

WebView::WebView(QQuickItem* parent) : LayoutItem(parent)
{
    setSize(DefaultSize);
}

void WebView::load(const QString& url)
{
    if (!url.isEmpty())
        assign(this, _source, url, &WebView::sourceChanged);
    navigate(_source);
}

void WebView::loadString(const QString& text, const QString& type)
{
    assign(this, _content, text, &WebView::contentChanged);
    // Qt's own `loadHtml` takes no type.
    navigate("data:" + type + ";charset=utf-8;base64," + QString::fromLatin1(text.toUtf8().toBase64()));
}

void WebView::setSource(const QString& url)
{
    assign(this, _source, url, &WebView::sourceChanged);
    if (autoLoad)
        navigate(url);
}

void WebView::fail(const QString& line)
{
    if (!part("pageFailure"))
        loadLayout("components/WebViewFailureLayout.qml");
    assign(this, _failure, line, &WebView::failureChanged);
    forward(Error, QUrl(_source));
}

void WebView::dispose()
{
    setWebView(nullptr);
    dropLayouts();
}

void WebView::createChildren()
{
    if (const QString refusal = browserRefusal(); !refusal.isEmpty()) {
        static bool told = false;
        if (!std::exchange(told, true)) {
            qCWarning(logPages) << "Chromium cannot run as root inside its sandbox, so no page is shown."
                                << "QTWEBENGINE_DISABLE_SANDBOX=1 would run it without one.";
        }
        fail(refusal);
        return;
    }
    // Only this layout imports the browser, so a run without a page never starts one.
    loadLayout("components/WebViewLayout.qml");
    setWebView(part("nativeView"));
    confineLocalPages(*_webView);
    if (autoLoad && !_source.isEmpty())
        load();
    else if (!_content.isEmpty())
        loadString(_content, mimeType);
}

void WebView::itemChange(ItemChange change, const ItemChangeData& value)
{
    LayoutItem::itemChange(change, value);
    if (change == ItemSceneChange && value.window)
        addedToStageHandler();
}

void WebView::navigate(const QString& url)
{
    if (!_webView || url.isEmpty())
        return;
    assign(this, _failure, QString(), &WebView::failureChanged);
    _webView->setProperty("url", QUrl(url));
}

void WebView::forward(EventType<WebViewEvent> type, const QUrl& url)
{
    // In a later turn, so that a listener may dispose of the view that is reporting.
    QMetaObject::invokeMethod(
        this, [this, type, url] { dispatchEvent(WebViewEvent(type, url.toString())); }, Qt::QueuedConnection);
}

} // namespace fq::components
