/*
 * Keeps the title, text and text opacity of one figure as properties, and hands assign the
 * matching signal in each setter so that bindings in the box's layout can follow a change.
 */
#pragma once

#include "components/LayoutItem.h"
#include "platform/Property.h"

namespace fq {

/// One titled figure on an athlete's page.
class DataBox : public fq::LayoutItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString label MEMBER _label NOTIFY labelChanged)
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(double textAlpha READ textAlpha WRITE setTextAlpha NOTIFY textAlphaChanged)

public:
    using LayoutItem::LayoutItem;

    const QString& value() const { return _value; }
    void setValue(const QString& value) { assign(this, _value, value, &DataBox::valueChanged); }
    double textAlpha() const { return _textAlpha; }
    void setTextAlpha(double alpha) { assign(this, _textAlpha, alpha, &DataBox::textAlphaChanged); }

signals:
    void labelChanged();
    void valueChanged();
    void textAlphaChanged();

protected:
    void createChildren() override { loadLayout("views/DataBoxLayout.qml"); }

private:
    QString _label;
    // The same dash that the athlete's page writes for a figure it lacks, so a box not yet filled
    // reads alike.
    QString _value = "-";
    double _textAlpha = 1;
};

} // namespace fq
