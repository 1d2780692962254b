#pragma once

#include "components/EventItem.h"
#include "components/PictureCache.h"

namespace fq {

/// The app's picture control. It shows a built-in SVG by its name ("gear" is assets/pictures/gear.svg),
/// drawn sharp at the item's size, or a picture from a URL. Its implicit size is the picture's own.
class Picture : public fq::EventItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY lookChanged)
    Q_PROPERTY(bool keepAspect READ keepAspect WRITE setKeepAspect NOTIFY lookChanged)
    Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged)

public:
    /// A picture has become ready: inside `setSource` when it is at hand, otherwise when it has loaded.
    static constexpr EventType<> Ready{"ready"};

    explicit Picture(QQuickItem* parent = nullptr);

    const QString& source() const { return _source; }
    /// An empty source shows nothing.
    void setSource(const QString& source);
    /// Draws a built-in picture in one colour; an invalid colour leaves it its own.
    QColor tint() const { return _tint; }
    void setTint(const QColor& tint);
    /// Centred and whole rather than stretched; true at first.
    bool keepAspect() const { return _keepAspect; }
    void setKeepAspect(bool keep);

    bool isReady() const { return !_naturalSize.isEmpty(); }
    QSize naturalSize() const { return _naturalSize; }

signals:
    void sourceChanged();
    void lookChanged();
    void readyChanged();

protected:
    void geometryChange(const QRectF& now, const QRectF& before) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    void invalidate();
    void setNaturalSize(QSize size);
    QRectF paintedRect() const;

    QString _source;
    QColor _tint;
    bool _keepAspect = true;
    QSize _naturalSize{0, 0};
    std::shared_ptr<FetchedPicture> _fetched;
    Subscription _loading;
    bool _stale = false; ///< `_image` has to be made anew, as soon as the item is visible.
    QImage _image;
    qint64 _uploaded = 0; ///< The cache key of the image that the texture holds.
};

} // namespace fq
