#pragma once

#include "components/ItemRenderer.h"
#include "components/PictureCache.h"
#include "platform/Timer.h"

namespace fq {

/// The standard row: an icon and an index on the left, a label over a message, and a value and a decorator
/// on the right. Each part shows only while it has content, which comes from a function of the row's data,
/// else from a field of it, else from what was set directly.
class BaseItemRenderer : public fq::ItemRenderer {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the list control")
    Q_PROPERTY(QString labelText MEMBER _labelText NOTIFY contentChanged)
    Q_PROPERTY(QString messageText MEMBER _messageText NOTIFY contentChanged)
    Q_PROPERTY(QString valueText MEMBER _valueText NOTIFY contentChanged)
    Q_PROPERTY(QString indexText MEMBER _indexText NOTIFY contentChanged)
    Q_PROPERTY(bool hasIcon READ hasIcon NOTIFY contentChanged)
    Q_PROPERTY(QString shownIcon MEMBER _shownIcon NOTIFY contentChanged)
    Q_PROPERTY(QString decorator MEMBER _decorator NOTIFY contentChanged)
    Q_PROPERTY(QSizeF decoratorSize MEMBER _decoratorSize NOTIFY contentChanged)
    Q_PROPERTY(QColor highlight READ highlight NOTIFY contentChanged)
    Q_PROPERTY(double textOpacity MEMBER textOpacity NOTIFY contentChanged)
    Q_PROPERTY(QString styleName MEMBER _styleName NOTIFY styleChanged)
    Q_PROPERTY(double iconWidth MEMBER iconWidth NOTIFY styleChanged)
    Q_PROPERTY(double iconHeight MEMBER iconHeight NOTIFY styleChanged)
    Q_PROPERTY(QString iconFillMode MEMBER iconFillMode NOTIFY styleChanged)
    Q_PROPERTY(QString iconScaleMode MEMBER iconScaleMode NOTIFY styleChanged)
    Q_PROPERTY(QString iconPlaceholder MEMBER iconPlaceholder NOTIFY styleChanged)
    Q_PROPERTY(bool messageIsMultiline MEMBER messageIsMultiline CONSTANT)
    Q_PROPERTY(bool messageIsHtml MEMBER messageIsHtml CONSTANT)

public:
    using Function = std::function<QString(const QObject&)>;

    BaseItemRenderer();

    RowPtr data() const override { return _data; }
    void setData(const RowPtr& data) override;
    QString accessibleName() const override { return _labelText; }

    QString label() const { return _label.direct; }
    void setLabel(const QString& text) { change(_label.direct, text); }
    void setLabelField(const QByteArray& field) override { change(_label.field, field); }
    void setLabelFunction(const Function& function) { change(_label.function, function); }

    QString icon() const { return _icon.direct; }
    void setIcon(const QString& source) { change(_icon.direct, source); }
    void setIconField(const QByteArray& field) { change(_icon.field, field); }
    void setIconFunction(const Function& function) { change(_icon.function, function); }

    QString message() const { return _message.direct; }
    void setMessage(const QString& text) { change(_message.direct, text); }
    void setMessageField(const QByteArray& field) { change(_message.field, field); }
    void setMessageFunction(const Function& function) { change(_message.function, function); }

    QString value() const { return _value.direct; }
    void setValue(const QString& text) { change(_value.direct, text); }
    void setValueField(const QByteArray& field) { change(_value.field, field); }
    void setValueFunction(const Function& function) { change(_value.function, function); }

    QString index() const { return _index.direct; }
    void setIndex(const QString& text) { change(_index.direct, text); }
    void setIndexField(const QByteArray& field) { change(_index.field, field); }
    void setIndexFunction(const Function& function) { change(_index.function, function); }

    void setDecorator(const QString& source) { change(_decorator, source); }
    /// Unless both are above 0, the decorator has its own size.
    void setDecoratorSize(double width, double height) { change(_decoratorSize, QSizeF(width, height)); }

    /// Has a text part shrink from that size, as far as the theme's smallest, to leave 10 pixels free.
    static void fitText(QQuickItem& textPart, double fontSize);
    static PictureCache& iconContentLoader() { return PictureCache::instance(); }

    // Once the row is complete, write these as properties so that its layout follows.
    double iconWidth = 25;
    double iconHeight = 25;
    QString iconFillMode = "scale"; ///< Anything else shows the picture at its own size, cut to the icon's.
    QString iconScaleMode = "letterbox";
    QString iconPlaceholder; ///< Shown while an icon from the network is on its way.

signals:
    void contentChanged();
    void styleChanged();

protected:
    void createChildren() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

    /// True makes the decorator the disclosure arrow; false leaves it as it is.
    void setDisclosure(bool disclosure);
    /// Takes any highlight and dimming off.
    void reset();
    /// Works out what the parts show.
    void commitProperties();

    // For a subclass's constructor.
    bool messageIsMultiline = false;
    bool messageIsHtml = false;
    bool truncateLabel = false; ///< Cut rather than shrunk.
    bool truncateMessage = false;

    double labelOriginalFontSize = 0;
    double messageOriginalFontSize = 0;
    QRgb highlightColor = 0; ///< 0xRRGGBB; 0 is no highlight.
    double textOpacity = 1;  ///< Of the label, the index and the value.

private:
    struct Part {
        QString contentFor(const RowPtr& data) const;

        QString direct;
        QByteArray field;
        Function function;
    };

    template <class T>
    void change(T& setting, const T& value)
    {
        setting = value;
        commitProperties();
    }

    bool hasIcon() const { return !_iconSource.isEmpty() || !_icon.field.isEmpty() || _icon.function; }
    QColor highlight() const { return highlightColor > 0 ? QColor(highlightColor) : Qt::transparent; }
    void showIcon(const QString& source);
    void applyFontSizes();

    RowPtr _data;
    Part _label, _icon, _message, _value, _index;
    QString _labelText, _messageText, _valueText, _indexText;
    QString _iconSource;
    QString _shownIcon; ///< Empty while a network icon waits for its delay.
    Timer _iconTimer;
    QString _decorator;
    QSizeF _decoratorSize;
    QString _styleName = "row";
};

} // namespace fq
