/*
 * Lays a web page under a title and a close button; closing only dispatches Done, and going back
 * does the same.
 */
#include "views/base/TitleCloseWebView.h"

#include "utilities/general/NetUtils.h"

namespace fq {

TitleCloseWebView::TitleCloseWebView() : _webView(makeItem<base::WebView>(*this))
{
    _webView->titleBarVisible = false;
}

void TitleCloseWebView::setUrl(const QString& url)
{
    // Compared after decoding, so an address that decodes to the current one is not loaded again.
    if (assign(this, _url, NetUtils::urlAfterSmartDecoding(url), &TitleCloseWebView::changed))
        _webView->setUrl(_url);
}

bool TitleCloseWebView::goBack()
{
    closeButtonClicked();
    return true;
}

void TitleCloseWebView::createChildren()
{
    loadLayout("views/base/TitleCloseWebViewLayout.qml");
    _webView->fill(*part("pageArea"));
    _webView->complete();
}

} // namespace fq
