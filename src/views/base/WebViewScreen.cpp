#include "views/base/WebViewScreen.h"

#include "platform/Folders.h"
#include "utilities/general/FileUtils.h"

#include <QDir>
#include <QRegularExpression>

namespace fq::base {
namespace {

/// Brings a page to the storage folder, with the style sheet that the pages of its folder share.
void copyIfMissing(const QString& storedPage)
{
    const QDir storage(Folders::instance().storage());
    for (const QString& file : {storedPage, QFileInfo(storedPage).dir().filePath("style.css")}) {
        // A failure is logged, and the browser then says that the page is missing.
        if (!QFileInfo::exists(file))
            std::ignore = FileUtils::copyFileFromAppToStorage(storage.relativeFilePath(file));
    }
}

/// Browsers know neither of the app's schemes, and on a phone they cannot read the install folder.
QString urlForBrowser(const QString& url)
{
    const bool installed = url.startsWith(Folders::InstallScheme);
    if (!installed && !url.startsWith(Folders::StorageScheme))
        return url;
    const auto file = Folders::instance().pathForUrl(Folders::StorageScheme + url.section(u'/', 1));
    if (!file)
        return {};
    if (installed)
        copyIfMissing(*file);
    static const QRegularExpression queryAndFragment("[?#].*");
    return QUrl::fromLocalFile(*file).toString() + queryAndFragment.match(url).captured();
}

} // namespace

void WebView::setData(const ScreenData& data)
{
    BaseView::setData(data);
    if (const auto* text = std::get_if<QString>(&data))
        setUrl(*text);
}

void WebView::setTitle(const QString& title)
{
    BaseView::setTitle(title);
    if (title != baseName)
        reportPageView(title);
}

void WebView::setUrl(const QString& url)
{
    _url = urlForBrowser(url);
    if (_webView)
        _webView->setSource(_url);
}

void WebView::createChildren()
{
    BaseView::createChildren();
    _webView = makeItem<components::WebView>(*this);
    _webView->fill(*content());
    _webView->complete();
    emit webViewChanged();
}

void WebView::creationCompleteHandler()
{
    _webView->setSource(_url);
    BaseView::creationCompleteHandler();
}

void WebView::itemChange(ItemChange change, const ItemChangeData& value)
{
    BaseView::itemChange(change, value);
    if (change == ItemSceneChange && !value.window && _webView) {
        _webView->hide();
        _webView->dispose();
    }
}

} // namespace fq::base
