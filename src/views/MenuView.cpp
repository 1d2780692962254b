/*
 * Collects titles and numbered buttons into one list for the layout, and reports each tap as an
 * event.
 */
#include "views/MenuView.h"

namespace fq {

void MenuView::reset()
{
    _entries.clear();
    _itemCount = 0;
    emit entriesChanged();
}

void MenuView::addTitle(const QString& text)
{
    // The number -1 marks a title, so it uses up no button number.
    add(text, -1);
}

int MenuView::addItem(const QString& title)
{
    add(title, _itemCount);
    return _itemCount++;
}

void MenuView::show(QQuickItem& parent)
{
    fill(parent);
    complete();
}

bool MenuView::goBack()
{
    buttonClicked(_itemCount - 1);
    return true;
}

void MenuView::buttonClicked(int number)
{
    // Stored before the event goes out, because listeners read it from there.
    buttonIndex = number;
    dispatchEvent(Clicked);
}

void MenuView::createChildren()
{
    loadLayout("views/MenuViewLayout.qml");
}

void MenuView::add(const QString& text, int number)
{
    _entries.append(QVariantMap{{"text", text}, {"number", number}});
    emit entriesChanged();
}

} // namespace fq
