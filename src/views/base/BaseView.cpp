/*
 * Carries out what screens share: page-view reports, title bar buttons, going back and disposal.
 * The navigator sets itself through setNavigator, which decides whether there is a way back and
 * lets navigatorChanged dispose of a screen that has been let go.
 */
#include "views/base/BaseView.h"

#include "model/Config.h"
#include "platform/Analytics.h"
#include "utilities/SponsorHelper.h"
#include "views/base/ViewNavigator.h"

namespace fq {
namespace {

/// Made by the first page view for which there is an account; later settings do not reach it.
struct Reporter : Singleton<Reporter> {
    std::optional<Analytics> analytics;
};

} // namespace

void BaseView::reportPageView(const QString& name)
{
    if (name.isEmpty())
        return;
    auto& analytics = Reporter::instance().analytics;
    // While the account is empty nothing is made or sent, and the next page view tries again.
    if (const Config& config = Config::instance(); !analytics && !config.analyticsAccount.isEmpty()) {
        analytics = {config.analyticsAccount, config.analyticsVisitorNamespace, config.analyticsServer,
                     Settings::instance().productSite};
    }
    if (analytics)
        analytics->sendPageView("Android:" + name);
}

void BaseView::dispose()
{
    // Listeners go before the data, because setData is virtual and an override could otherwise set
    // them off.
    _subscriptions.clear();
    setData({});
    removeAllUpdateEvents();
}

bool BaseView::goBack()
{
    // An inner component may use up the request first; false at the end means that nothing here
    // could go back.
    if (LayoutItem::goBack())
        return true;
    if (_canGoBack)
        backButtonClicked();
    return _canGoBack;
}

ViewNavigator* BaseView::navigator() const
{
    return _navigator;
}

void BaseView::setNavigator(ViewNavigator* navigator)
{
    if (navigator == _navigator)
        return;
    _navigator = navigator;
    // With one screen in the navigator 1 > 1 is false and there is no way back; with two there is.
    if (navigator)
        assign(this, _canGoBack, navigator->length() > 1, &BaseView::titleBarChanged);
    navigatorChanged();
}

QString BaseView::leftPicture()
{
    return SponsorHelper::imageForUpperLeft();
}

QString BaseView::rightPicture()
{
    return SponsorHelper::imageForUpperRight();
}

void BaseView::backButtonClicked()
{
    if (_navigator)
        _navigator->popView();
}

void BaseView::leftButtonClicked()
{
    dispatchEvent(Event(LeftButtonClicked, true, true));
}

void BaseView::rightButtonClicked()
{
    dispatchEvent(Event(RightButtonClicked, true, true));
}

void BaseView::createChildren()
{
    loadLayout("views/base/BaseViewLayout.qml");
}

void BaseView::creationCompleteHandler()
{
    // The navigator's context, if it has one, replaces a title set in the constructor.
    if (_navigator && _navigator->context())
        setTitle(*_navigator->context());
}

void BaseView::navigatorChanged()
{
    // A screen that still has a parent is not disposed of here, so the parent must be taken away
    // before the navigator is set to null.
    if (!_navigator && !parentItem())
        dispose();
}

} // namespace fq
