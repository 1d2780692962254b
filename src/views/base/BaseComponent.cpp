/*
 * Resolves an item's styles, copies them onto its properties, and runs the timer behind the
 * periodic update hook. Style changes after completion go through styleChanged, which copies all
 * registered names again.
 */
#include "views/base/BaseComponent.h"

#include "components/Layouts.h"
#include "platform/Property.h"

namespace fq {

void BaseComponent::complete()
{
    if (std::exchange(_completed, true))
        return;
    // Registers the names first, since creationCompleteHandler copies only the styles registered
    // by then.
    addStyles();
    creationCompleteHandler();
}

void BaseComponent::setStyleName(const QString& name)
{
    if (assign(this, _styleName, name, &BaseComponent::styleNameChanged))
        styleChanged();
}

QVariant BaseComponent::getStyle(const QString& name) const
{
    // An own style wins even when it is null: it hides the theme's value and comes back invalid,
    // so loadStyles leaves the property as it is.
    const QVariant value = _ownStyles.value(name, Layouts::instance().style(_styleName).value(name));
    return value.isNull() ? QVariant() : value;
}

void BaseComponent::setStyle(const QString& name, const QVariant& value)
{
    _ownStyles.insert(name, value);
    styleChanged();
}

void BaseComponent::setUpdateDelay(double delay)
{
    if (assign(this, _updateDelay, delay, &BaseComponent::updateDelayChanged))
        evaluateTimer();
}

void BaseComponent::styleChanged()
{
    loadStyles();
    polish();
}

QVariant BaseComponent::getStyleWithDefault(const QString& name, const QVariant& fallback) const
{
    const QVariant value = getStyle(name);
    return value.isValid() ? value : fallback;
}

void BaseComponent::loadStyles()
{
    for (const QString& name : std::as_const(_styleNames)) {
        if (const QVariant value = getStyle(name); value.isValid())
            setProperty(name.toLatin1().constData(), value);
    }
}

void BaseComponent::componentComplete()
{
    EventItem::componentComplete();
    complete();
}

void BaseComponent::itemChange(ItemChange change, const ItemChangeData& value)
{
    EventItem::itemChange(change, value);
    if (change == ItemParentHasChanged)
        evaluateTimer();
}

void BaseComponent::evaluateTimer()
{
    // Written as a negation so that NaN, the initial delay, also stops the timer; NaN <= 0 would
    // be false. A timer already running at the right interval is left alone, so a new parent does
    // not restart its period.
    if (!parentItem() || !(_updateDelay > 0))
        updateTimer.stop();
    else if (!updateTimer.isRunning() || updateTimer.interval() != Numbers::toInt(_updateDelay))
        updateTimer.startRepeating(_updateDelay, [this] { update(); });
}

} // namespace fq
