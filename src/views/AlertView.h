#pragma once

#include "components/LayoutItem.h"

#include <QPointer>

namespace fq {

/// A message with one button that closes it. It covers its parent and takes every tap on it.
class AlertView : public fq::LayoutItem {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by showMessage")
    Q_PROPERTY(QString message MEMBER _message NOTIFY changed)
    Q_PROPERTY(QString buttonLabel MEMBER _buttonLabel NOTIFY changed)

public:
    /// The alert belongs to the parent, and is deleted once it has been hidden. With an empty button label it
    /// shows a busy indicator instead of a button, and the caller hides it.
    static QPointer<AlertView> showMessage(const QString& text, QQuickItem& parent,
                                           const QString& buttonLabel = "Okay");

    void show(QQuickItem& parent);
    Q_INVOKABLE void hide();
    bool goBack() override;

signals:
    void changed();

protected:
    void createChildren() override;

private:
    QString _message;
    QString _buttonLabel = "Okay";
};

} // namespace fq
