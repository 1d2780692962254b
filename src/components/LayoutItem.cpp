#include "components/LayoutItem.h"

#include "components/Layouts.h"

namespace fq {

LayoutItem::~LayoutItem()
{
    // Innermost first, and before QQuickItem's own end makes their bindings read this item again.
    while (!_layouts.empty())
        _layouts.pop_back();
}

void LayoutItem::complete()
{
    if (std::exchange(_completed, true))
        return;
    createChildren();
    creationCompleteHandler();
}

QQuickItem& LayoutItem::loadLayout(const QString& path, QQuickItem* parent)
{
    return *_layouts.emplace_back(Layouts::instance().make(path, *this, parent ? *parent : *this));
}

void LayoutItem::componentComplete()
{
    EventItem::componentComplete();
    complete();
}

} // namespace fq
