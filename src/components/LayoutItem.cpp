#include "components/LayoutItem.h"

#include "components/Layouts.h"

namespace fq {

LayoutItem::~LayoutItem()
{
    // Before QQuickItem's own end makes their bindings read this item again.
    dropLayouts();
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

void LayoutItem::dropLayouts()
{
    // Newest first, since it may lie inside an older one.
    while (!_layouts.empty())
        _layouts.pop_back();
}

void LayoutItem::componentComplete()
{
    EventItem::componentComplete();
    complete();
}

} // namespace fq
