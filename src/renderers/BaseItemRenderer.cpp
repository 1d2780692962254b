/*
 * Works out what a list row shows and hands it to its QML layout through properties. New data or a
 * changed setting runs commitProperties, which resolves the parts and ends in showIcon, whose
 * contentChanged makes the layout read them all again. Font sizes take a separate path, from
 * styleChanged to applyFontSizes.
 */
#include "renderers/BaseItemRenderer.h"

#include "components/Layouts.h"
#include "renderers/IBaseItemRendererData.h"
#include "utilities/general/ListUtils.h"

#include <QQmlProperty>

namespace fq {

BaseItemRenderer::BaseItemRenderer()
{
    connect(this, &BaseItemRenderer::styleChanged, this, &BaseItemRenderer::applyFontSizes);
}

void BaseItemRenderer::setData(const RowPtr& data)
{
    _data = data;
    if (const auto* record = dynamic_cast<const IBaseItemRendererData*>(data.get())) {
        _label.direct = record->label();
        _icon.direct = record->icon();
        _message.direct = record->message();
        _index.direct = record->index();
        setDisclosure(record->disclosure());
    }
    // The direct texts above are written without change(), so they reach the layout only through
    // this call.
    commitProperties();
}

void BaseItemRenderer::fitText(QQuickItem& textPart, double fontSize)
{
    constexpr int Spare = 10;
    // The dotted name needs QQmlProperty, since setProperty does not resolve grouped properties.
    QQmlProperty::write(&textPart, "font.pixelSize", fontSize);
    textPart.setProperty("fontSizeMode", "HorizontalFit");
    textPart.setProperty("rightPadding", Spare);
}

void BaseItemRenderer::createChildren()
{
    QQuickItem& layout = loadLayout("renderers/BaseItemRendererLayout.qml");
    applyFontSizes();
    const auto followHeight = [this, &layout] { setImplicitHeight(layout.implicitHeight()); };
    // The signal reports later changes only, so the first height is taken by hand.
    followHeight();
    connect(&layout, &QQuickItem::implicitHeightChanged, this, followHeight);
}

void BaseItemRenderer::itemChange(ItemChange change, const ItemChangeData& value)
{
    ItemRenderer::itemChange(change, value);
    // Not when it is the whole list that hides: its rows would change height, and it would lose its place.
    if (change == ItemVisibleHasChanged && !value.boolValue && parentItem() && parentItem()->isVisible()) {
        // This is a virtual call, so a subclass's setData must cope with null. Clearing the icon
        // as well stops a waiting timer, and removes an icon set directly, which would outlast the
        // data.
        setData(nullptr);
        showIcon({});
    }
}

void BaseItemRenderer::setDisclosure(bool disclosure)
{
    if (disclosure)
        setDecorator("disclosure");
}

void BaseItemRenderer::reset()
{
    textOpacity = 1;
    highlightColor = 0;
    emit contentChanged();
}

void BaseItemRenderer::commitProperties()
{
    _labelText = _label.contentFor(_data);
    _messageText = _message.contentFor(_data);
    _valueText = _value.contentFor(_data);
    _indexText = _index.contentFor(_data);
    showIcon(_icon.contentFor(_data));
}

QString BaseItemRenderer::Part::contentFor(const RowPtr& data) const
{
    // Once a function or field is set, the direct text is out of play: without data the part is
    // empty and does not fall back to it.
    if (!function && field.isEmpty())
        return direct;
    if (!data)
        return {};
    return function ? function(*data) : ListUtils::Field(field).text(*data);
}

void BaseItemRenderer::showIcon(const QString& source)
{
    // An unchanged source leaves a running delay alone, so repeated commits don't put the icon
    // off.
    if (source != std::exchange(_iconSource, source)) {
        _iconTimer.stop();
        _shownIcon = source;
        // The delay spares the network the icons of rows that only fly past.
        const double delay = Layouts::instance().style(_styleName).value("iconDelay").toDouble();
        if (delay > 0 && PictureCache::isUrl(source) && !iconContentLoader().contains(source)) {
            _shownIcon.clear();
            // The change() call commits again and comes back to showIcon, but with the same
            // source, so it only emits contentChanged and starts no new timer.
            _iconTimer.startOnce(delay, [this] { change(_shownIcon, _iconSource); });
        }
    }
    emit contentChanged();
}

void BaseItemRenderer::applyFontSizes()
{
    QQuickItem* label = part("label");
    // The style can change before the layout is loaded; createChildren calls this again once there
    // is a label.
    if (!label)
        return;
    Layouts& layouts = Layouts::instance();
    const QVariantMap style = layouts.style(_styleName);
    labelOriginalFontSize = style["fontSize"].toDouble();
    // A message style without a fontSize takes over the label's size.
    messageOriginalFontSize = layouts.style(style["messageStyleName"].toString())
                                  .value("fontSize", labelOriginalFontSize)
                                  .toDouble();
    if (!truncateLabel)
        fitText(*label, labelOriginalFontSize);
    if (!truncateMessage && !messageIsMultiline)
        fitText(*part("message"), messageOriginalFontSize);
}

} // namespace fq
