/*
 * Shows a picture, an invitation and a button, and turns a tap into a mailto link for the platform
 * to open. The base class does all the work; each derived screen supplies its texts at
 * construction and its mail when tapped.
 */
#include "views/MailViews.h"

#include "utilities/SponsorHelper.h"
#include "views/AlertView.h"

#include <QDesktopServices>
#include <QUrl>

namespace fq {
namespace {

/// A subject or a body as RFC 6068 wants it.
QByteArray encoded(QString text)
{
    // Line breaks become CRLF first, so each "\n" ends up as %0D%0A.
    return QUrl::toPercentEncoding(text.replace("\n", "\r\n"));
}

} // namespace

MailView::MailView(QString picture, QString invitation, QString buttonLabel)
    : _picture(std::move(picture)), _invitation(std::move(invitation)), _buttonLabel(std::move(buttonLabel))
{}

void MailView::buttonClicked()
{
    const auto [address, subject, body] = mail();
    // The parts are already encoded, so the link is parsed as such. An & in the body arrives as
    // %26 and cannot end the field early.
    if (!QDesktopServices::openUrl(QUrl::fromEncoded(
            "mailto:" + address.toUtf8() + "?subject=" + encoded(subject) + "&body=" + encoded(body))))
        AlertView::showMessage(NoMailApp, *this);
}

void MailView::createChildren()
{
    BaseView::createChildren();
    loadLayout("views/MailViewLayout.qml", content());
}

ShareView::ShareView()
    : MailView("share", "Who else is cheering today? Send them the app, and they can follow the race too.",
               "Tell a friend")
{}

// The address stays empty, which leaves the recipient for the user to fill in.
MailView::Mail ShareView::mail() const
{
    const Settings& settings = Settings::instance();
    return {
        {},
        "Fernaquil!",
        QStringLiteral("I'm tracking %1 with Fernaquil, available in Google Play or iTunes. Check it out!\n\n"
                       "The iTunes version is at %2\n\nThe Android version is at %3\n\n")
            .arg(SponsorHelper::stringForRaceTitle(), settings.iosStoreLink, settings.androidStoreLink)};
}

// Calling address() before the base is constructed works only because it is static.
SupportView::SupportView()
    : MailView("mail", "Is something wrong, or missing? Tell us about it at " + address() + u'.',
               "Write to us")
{}

} // namespace fq
