/*
 * Fills the extras tab with rows read from key-value lists, each row opening a screen of the app
 * or a web page. creationCompleteHandler loads the bundled list; its Loaded event brings
 * tabsLoaded, which builds the rows and then loads the configured remote list with the same
 * loader, whose arrival builds the rows anew from both.
 */
#include "views/ExtrasView.h"

#include "model/Sovrell.h"
#include "platform/Folders.h"
#include "utilities/general/NetUtils.h"
#include "views/MailViews.h"
#include "views/TwitterView.h"
#include "views/base/WebViewScreen.h"

namespace fq {
namespace {

constexpr QStringView ClassPrefix = u"class:";
constexpr QStringView TopPrefix = u"top:";
/// Each row put at the top renumbers the others, so an endless list would freeze the screen.
constexpr qsizetype MaxRows = 500;

/// None unless it is one of the screens that a list may open.
ScreenClass screenNamed(const QString& qualifiedName)
{
    static const QString package = "com.corvane.pelomara.mobile.views.";
    static const QHash<QString, ScreenClass> screens{{package + "ShareView", classOf<ShareView>()},
                                                     {package + "SupportView", classOf<SupportView>()},
                                                     {package + "TwitterView", classOf<TwitterView>()}};
    return screens.value(qualifiedName);
}

} // namespace

ExtrasView::ExtrasView()
{
    setTitle("FERNAQUIL");
    setLeftButtonTitle("races");
    baseName = "ExtrasView";
    destructionPolicy = DestructionPolicy::Auto;
}

void ExtrasView::dispose()
{
    ListView::dispose();
    _moreTabsLoader.reset();
    _localTabsDictionary.reset();
    _remoteTabsDictionary.reset();
}

void ExtrasView::creationCompleteHandler()
{
    ListView::creationCompleteHandler();
    _localTabsDictionary = std::make_shared<KeyValueDictionary>();
    _moreTabsLoader = std::make_unique<KeyValueLoader>();
    subscriptions() << _moreTabsLoader->addEventListener(KeyValueLoader::Loaded, [this] { tabsLoaded(); });
    _moreTabsLoader->loadDictionaryFromURL(_localTabsDictionary,
                                           NetUtils::NSURL_BUNDLE + Folders::ExtraTabsFile);
}

void ExtrasView::tabsLoaded()
{
    rebuildRows();
    // Loaded is handled here for both lists, and the remote dictionary doubles as the mark that
    // its load was begun; without that test each arrival would start another.
    if (const QString& url = Sovrell::instance().config.extraTabsURL;
        !_remoteTabsDictionary && !url.isEmpty()) {
        _remoteTabsDictionary = std::make_shared<KeyValueDictionary>();
        _moreTabsLoader->loadDictionaryFromURL(_remoteTabsDictionary, url);
    }
}

void ExtrasView::rebuildRows()
{
    // A key that is set again keeps its place.
    KeyValueDictionary merged;
    // Local entries go in first and remote ones over them: local A=1, B=2 with remote A=3, C=4
    // gives A=3, B=2, C=4. Past MaxRows, the remote list's new keys are therefore the first to
    // drop out.
    for (const auto& tabs : {_localTabsDictionary, _remoteTabsDictionary}) {
        for (const QString& key : tabs ? tabs->allKeys() : QStringList())
            merged.setValueForKey(tabs->valueForKeyWithDefault(key, {}), key);
    }
    removeAllItems();
    for (const QString& key : merged.allKeys().mid(0, MaxRows))
        addRow(key, merged.valueForKeyWithDefault(key, {}));
}

void ExtrasView::addRow(const QString& label, const QString& target)
{
    ListViewItem::Fields row{.label = label, .disclosure = true, .detailTitle = label};
    const bool atTop = target.startsWith(TopPrefix);
    // A class: target can open just the screens in screenNamed; an unknown name, like an empty
    // address, leaves detailClass unset and the row is not added. The prefixes do not combine:
    // whatever follows top: is taken as an address, even if it begins with class:.
    if (target.startsWith(ClassPrefix)) {
        row.detailClass = screenNamed(target.sliced(ClassPrefix.size()));
    } else if (const QString url = target.sliced(atTop ? TopPrefix.size() : 0); !url.isEmpty()) {
        row.detailClass = classOf<base::WebView>();
        row.detailData = NetUtils::urlAfterSmartDecodingAddRandom(url, true);
    }
    if (row.detailClass)
        atTop ? addItemAtTop(std::move(row)) : addItem(std::move(row));
}

} // namespace fq
