#pragma once

#include "views/base/WebViewScreen.h"

namespace fq {

/// A web page with a title and a close button, for laying over the whole app.
class TitleCloseWebView : public fq::LayoutItem, public IDisposable {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell")
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY changed)

public:
    /// The user wants it closed, which is up to whoever opened it.
    static constexpr EventType<> Done{"done"};

    TitleCloseWebView();

    const QString& title() const { return _title; }
    void setTitle(const QString& title) { assign(this, _title, title, &TitleCloseWebView::changed); }
    const QString& url() const { return _url; }
    void setUrl(const QString& url);
    base::WebView& webView() const { return *_webView; }

    void dispose() override { _webView->dispose(); }
    bool goBack() override;
    Q_INVOKABLE void closeButtonClicked() { dispatchEvent(Done); }

signals:
    void changed();

protected:
    void createChildren() override;

private:
    QString _title = "TitleCloseWebView";
    QString _url;
    const ItemPtr<base::WebView> _webView;
};

} // namespace fq
