#pragma once

#include "components/WebView.h"
#include "views/base/BaseView.h"

namespace fq::base {

/// A screen that shows one web page. Its browser view ends when the screen leaves the display.
class WebView : public fq::BaseView {
    Q_OBJECT
    Q_PROPERTY(fq::components::WebView* webView READ webView NOTIFY webViewChanged)

public:
    WebView() { destructionPolicy = DestructionPolicy::Auto; }

    /// A text is the URL.
    void setData(const ScreenData& data) override;
    /// Also reports the title as a page view.
    void setTitle(const QString& title) override;

    /// What the browser is given. Empty for an address that it may not be given, which then shows as a page
    /// that failed to load.
    const QString& url() const { return _url; }
    /// A page of the install folder is shown from its copy in the storage folder, made now if it is missing.
    void setUrl(const QString& url);

    /// None until the screen is complete.
    components::WebView* webView() const { return _webView.get(); }

signals:
    void webViewChanged();

protected:
    void createChildren() override;
    void creationCompleteHandler() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void showPage();

    QString _url;
    bool _refused = false;
    ItemPtr<components::WebView> _webView;
};

} // namespace fq::base
