#include "views/base/WebViewScreen.h"

#include "platform/Folders.h"
#include "platform/Logging.h"
#include "utilities/general/FileUtils.h"

#include <QDir>
#include <QRegularExpression>

namespace fq::base {
namespace {

/// Brings a page to the storage folder. Each page is whole in one file, since a local page may read no other.
void copyIfMissing(const QString& storedPage)
{
    // A failure is logged, and the browser then says that the page is missing.
    if (!QFileInfo::exists(storedPage))
        std::ignore = FileUtils::copyFileFromAppToStorage(
            QDir(Folders::instance().storage()).relativeFilePath(storedPage));
}

/// What the browser may be given for an address from the server: an "http:" or "https:" one as it stands, or
/// one of the app's own pages by the app's schemes, which browsers do not know and which on a phone could not
/// read the install folder anyway. None for anything else.
std::optional<QString> urlForBrowser(const QString& url)
{
    if (const QString scheme = QUrl(url).scheme(); scheme == u"http" || scheme == u"https")
        return url;
    const bool installed = url.startsWith(Folders::InstallScheme);
    if (!installed && !url.startsWith(Folders::StorageScheme))
        return std::nullopt;
    const Folders& folders = Folders::instance();
    const auto file = folders.pathForUrl(Folders::StorageScheme + url.section(u'/', 1));
    // No other local file is ever a page: under "xml/" the storage holds what the server sent.
    if (!file || !file->startsWith(folders.storage() + u'/' + Folders::ExtrasFolder + u'/'))
        return std::nullopt;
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
    const auto shown = urlForBrowser(url);
    _url = shown.value_or(QString());
    _refused = !url.isEmpty() && !shown;
    if (_refused)
        qCWarning(components::logPages).noquote() << "Refused to show" << loggable(url);
    if (_webView)
        showPage();
}

void WebView::showPage()
{
    if (_refused)
        _webView->fail("This page cannot be shown.");
    else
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
    showPage();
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
