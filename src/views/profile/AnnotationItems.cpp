/*
 * Carries one annotation onto the profile as three items. They are made once and start out hidden.
 * After that, each layout takes what request() asks for, works out a place, and hands it to
 * show(), which only moves and restyles the same items.
 */
#include "views/profile/AnnotationItems.h"

#include "components/Layouts.h"

#include <QFontMetricsF>

namespace fq::profile {
namespace {

constexpr int LongLabelSize = 12;
constexpr int ShortLabelSize = 8;
constexpr QSizeF LabelMargin(10, 4);
constexpr double FadedOpacity = 0.2;

QFont labelFont(int size)
{
    QFont font;
    font.setFamilies({"Myriad Pro", "Roboto"});
    font.setPixelSize(size);
    return font;
}

} // namespace

// The annotation is kept by reference and read again at each request() and show(), so it has to
// outlive this object.
AnnotationItems::AnnotationItems(BaseAnnotation& annotation, QQuickItem& profile)
    : _annotation(annotation), _icon(&profile),
      _label(Layouts::instance().make("views/profile/ProfileLabel.qml", profile, profile)),
      _leader(Layouts::instance().make("views/profile/ProfileLeader.qml", profile, profile))
{
    _icon.setSource(annotation.image());
    const QString text = annotation.profileLabel();
    // Measured once, with the long text in the large font. request() reports this size even while
    // short labels are shown.
    _label->setSize(QFontMetricsF(labelFont(LongLabelSize)).size(Qt::TextSingleLine, text) + LabelMargin);
    annotation.view = &_icon;
    annotation.labelView = _label.get();
    hide();
}

AnnotationPlace AnnotationItems::request() const
{
    // The icon asks for its scaled size: a picture 40 wide with a scale of 0.5 asks for 20.
    return {.distance = _annotation.location()->distance,
            .height = _annotation.profilePositionHeight(),
            .centerOffset = _annotation.centerOffset(),
            .iconSize = QSizeF(_icon.naturalSize()) * _annotation.imageScale(),
            .labelSize = _label->size()};
}

void AnnotationItems::show(const AnnotationPlace& place, const Look& look)
{
    const double opacity = place.faded ? FadedOpacity : 1;
    _icon.setPosition(place.icon.topLeft());
    _icon.setSize(place.icon.size());
    _icon.setOpacity(opacity);
    _icon.setVisible(true);

    const QString text = look.shortLabels ? _annotation.shortProfileLabel() : _annotation.profileLabel();
    _label->setPosition(place.label.bottomLeft());
    // A fix moves the label, but only a change of the profile's height changes its font.
    if (_shortFont != look.shortLabels) {
        // An empty optional equals neither true nor false, so the first show() always sets a font.
        _shortFont = look.shortLabels;
        _label->setProperty("font", labelFont(look.shortLabels ? ShortLabelSize : LongLabelSize));
    }
    _label->setProperty("color", look.textColor);
    // A long label's box stands a little to the left; its letters still belong over the icon's middle.
    _label->setProperty("topPadding", 2 * (place.icon.center().x() - place.label.center().x()));
    _label->setProperty("text", text);
    _label->setOpacity(opacity);
    _label->setVisible(look.labels);

    // Raising the item by half its height puts the middle of its left edge on p1.
    _leader->setPosition(place.leader.p1() - QPointF(0, _leader->height() / 2));
    _leader->setWidth(place.leader.length());
    // QLineF counts angles counter-clockwise and an item turns clockwise, hence the sign: a line
    // straight up has 90 and gets -90.
    _leader->setRotation(-place.leader.angle());
    _leader->setProperty("color", look.lineColor);
    _leader->setVisible(true);
}

void AnnotationItems::hide()
{
    for (QQuickItem* item : {_label.get(), _leader.get(), static_cast<QQuickItem*>(&_icon)})
        item->setVisible(false);
}

} // namespace fq::profile
