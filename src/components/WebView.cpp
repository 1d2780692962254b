#include "components/WebView.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QtWebView/qtwebviewfunctions.h>

namespace fq::components {
namespace {

constexpr QSizeF DefaultSize(480, 300);

} // namespace

void WebView::initialize()
{
    // Chromium draws into the window's textures, and Qt 6.4's plugin asks for that too late.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    // Or it lists all its settings when it starts.
    QLoggingCategory::setFilterRules("qt.webenginecontext.info=false");
    QtWebView::initialize();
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

void WebView::dispose()
{
    setWebView(nullptr);
    dropLayouts();
}

void WebView::createChildren()
{
    // Only this layout imports the browser, so a run without a page never starts one.
    loadLayout("components/WebViewLayout.qml");
    setWebView(part("nativeView"));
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
    if (_webView && !url.isEmpty())
        _webView->setProperty("url", QUrl(url));
}

void WebView::forward(EventType<WebViewEvent> type, const QUrl& url)
{
    // In a later turn, so that a listener may dispose of the view that is reporting.
    QMetaObject::invokeMethod(
        this, [this, type, url] { dispatchEvent(WebViewEvent(type, url.toString())); }, Qt::QueuedConnection);
}

} // namespace fq::components
