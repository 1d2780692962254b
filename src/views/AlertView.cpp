/*
 * Puts a message over a parent item and gives the caller a guarded pointer, which turns null by
 * itself once the alert is deleted.
 */
#include "views/AlertView.h"

namespace fq {

QPointer<AlertView> AlertView::showMessage(const QString& text, QQuickItem& parent,
                                           const QString& buttonLabel)
{
    const QPointer alert(makeItem<AlertView>(parent).release());
    alert->_message = text;
    alert->_buttonLabel = buttonLabel;
    alert->show(parent);
    return alert;
}

void AlertView::show(QQuickItem& parent)
{
    fill(parent);
    complete();
}

void AlertView::hide()
{
    RetireItem()(this);
}

bool AlertView::goBack()
{
    // Without a button the alert stays up, since only its caller may end it.
    if (!_buttonLabel.isEmpty())
        hide();
    return true;
}

void AlertView::createChildren()
{
    loadLayout("views/AlertViewLayout.qml");
}

} // namespace fq
