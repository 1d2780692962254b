#pragma once

#include "utilities/xml/KeyValueLoader.h"
#include "views/base/ListView.h"

namespace fq {

/// The Extras tab: the pages and screens that the app comes with, merged with those that the race adds.
///
/// Each list maps a label to a page URL, to "top:" and a page URL, or to "class:" and the name of a screen.
class ExtrasView : public ListView {
public:
    ExtrasView();

    void dispose() override;

protected:
    void creationCompleteHandler() override;

private:
    void tabsLoaded();
    void rebuildRows();
    void addRow(const QString& label, const QString& target);

    std::shared_ptr<KeyValueDictionary> _localTabsDictionary;
    std::shared_ptr<KeyValueDictionary> _remoteTabsDictionary;
    std::unique_ptr<KeyValueLoader> _moreTabsLoader;
};

} // namespace fq
