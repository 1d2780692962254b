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

    /// What the browser is given. Empty for a path that would leave its folder.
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
    QString _url;
    ItemPtr<components::WebView> _webView;
};

} // namespace fq::base
