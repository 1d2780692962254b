#pragma once

#include "platform/Settings.h"
#include "views/base/BaseView.h"

namespace fq {

/// A screen with one button, which starts a mail in the user's mail app.
class MailView : public fq::BaseView {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator")
    Q_PROPERTY(QString picture MEMBER _picture CONSTANT)
    Q_PROPERTY(QString invitation MEMBER _invitation CONSTANT)
    Q_PROPERTY(QString buttonLabel MEMBER _buttonLabel CONSTANT)

public:
    /// Said where the platform has no mail app to hand the mail to.
    static inline const QString NoMailApp = QStringLiteral("Sorry, no mail app is set up on this device.");

    Q_INVOKABLE void buttonClicked();

protected:
    struct Mail {
        QString address;
        QString subject;
        QString body;
    };

    MailView(QString picture, QString invitation, QString buttonLabel);

    virtual Mail mail() const = 0;
    void createChildren() override;

private:
    QString _picture;
    QString _invitation;
    QString _buttonLabel;
};

/// Recommends the app to a friend.
class ShareView : public MailView {
public:
    ShareView();

protected:
    Mail mail() const override;
};

/// Writes to the app's support.
class SupportView : public MailView {
public:
    static QString address() { return Settings::instance().supportAddress; }
    static inline const QString subject = QStringLiteral("Fernaquil Feedback");
    static inline const QString body = QStringLiteral(
        "I'm having a problem with Fernaquil for Android or have a request for you. More details below...");

    SupportView();

protected:
    Mail mail() const override { return {address(), subject, body}; }
};

} // namespace fq
