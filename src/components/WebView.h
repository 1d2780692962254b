#pragma once

#include "components/LayoutItem.h"
#include "platform/Property.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>

namespace fq::components {

Q_DECLARE_LOGGING_CATEGORY(logPages)

/// A report of the native view about a page.
class WebViewEvent : public Event {
public:
    WebViewEvent(EventType<WebViewEvent> type, QString location)
        : Event(type.name), location(std::move(location))
    {}

    const QString location;
};

/// The platform's own web view, kept over this item's area.
///
/// On a phone that view lies above everything the app draws. So it shows only while this item is visible and
/// enabled, and whatever covers the item has to hide or disable it.
class WebView : public fq::LayoutItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(WebArea)
    Q_PROPERTY(bool autoLoad MEMBER autoLoad NOTIFY autoLoadChanged)
    Q_PROPERTY(QQuickItem* webView READ webView WRITE setWebView NOTIFY webViewChanged)
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(bool hidden MEMBER _hidden NOTIFY hiddenChanged)
    Q_PROPERTY(QString failure READ failure NOTIFY failureChanged)

public:
    static constexpr EventType<WebViewEvent> Complete{"complete"};
    static constexpr EventType<WebViewEvent> Error{"error"};
    static constexpr EventType<WebViewEvent> LocationChanging{"locationChanging"};
    static constexpr EventType<WebViewEvent> LocationChange{"locationChange"};

    /// Has to run before the application object is made. It starts no browser.
    static void initialize();
    /// Why this process may not start the browser, as a line for the screen; empty when it may.
    static QString browserRefusal();

    explicit WebView(QQuickItem* parent = nullptr);
    ~WebView() override { dispose(); }

    /// Without a URL, loads the source again.
    void load(const QString& url = {});
    void loadString(const QString& text, const QString& type = "text/html");

    /// None before the item is complete, and after its disposal.
    QQuickItem* webView() const { return _webView; }
    void setWebView(QQuickItem* view) { assign(this, _webView, view, &WebView::webViewChanged); }
    const QString& source() const { return _source; }
    void setSource(const QString& url);
    /// A text to show in place of a URL.
    const QString& content() const { return _content; }
    void setContent(const QString& text) { loadString(text, mimeType); }

    /// A line shown in place of the page, which then counts as one that failed to load.
    const QString& failure() const { return _failure; }
    void fail(const QString& line);

    void hide() { assign(this, _hidden, true, &WebView::hiddenChanged); }
    void show() { assign(this, _hidden, false, &WebView::hiddenChanged); }
    /// Gives the native view back, for good.
    void dispose();
    /// The items inside are the browser's, and none of them is a back button.
    bool goBack() override { return false; }

    // The native view's reports, passed on by the layout.
    Q_INVOKABLE void loadStarted(const QUrl& url) { forward(LocationChanging, url); }
    Q_INVOKABLE void locationChanged(const QUrl& url) { forward(LocationChange, url); }
    Q_INVOKABLE void loadEnded(const QUrl& url, bool succeeded)
    {
        forward(succeeded ? Complete : Error, url);
    }

    bool autoLoad = true;
    QString mimeType = "text/html";

signals:
    void autoLoadChanged();
    void webViewChanged();
    void sourceChanged();
    void contentChanged();
    void hiddenChanged();
    void failureChanged();

protected:
    void createChildren() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void addedToStageHandler() { show(); }

private:
    void navigate(const QString& url);
    void forward(EventType<WebViewEvent> type, const QUrl& url);

    QPointer<QQuickItem> _webView;
    QString _source;
    QString _content;
    QString _failure;
    bool _hidden = false;
};

} // namespace fq::components
