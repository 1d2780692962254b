/*
 * Keeps pictures in memory under two limits: a number of entries for those fetched from URLs, and
 * a number of bytes for built-in SVGs drawn at a given size and tint. A `FetchedPicture` starts
 * loading when it is constructed and dispatches `Done` once it has loaded or failed.
 */
#include "components/PictureCache.h"

#include "utilities/general/NetUtils.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace fq {
namespace {

/// Decoding runs on the app's thread, so it has to stay short.
constexpr qint64 MaxPixels = 2048LL * 2048;
/// Fetched pictures are avatars, logos and banners: nothing shows them larger than this.
constexpr QSize MaxKeptSize(1280, 640);

QString resourcePath(const QString& name)
{
    return ":/pictures/" + name + ".svg";
}

} // namespace

FetchedPicture::FetchedPicture(const QString& url)
{
    const auto finish = [this](const QByteArray& bytes) {
        _picture = decodePicture(bytes, MaxPixels, MaxKeptSize);
        // Cleared before the event, so that listeners find `isLoading` false.
        _fetch = nullptr;
        dispatchEvent(Done);
    };
    _fetch = NetUtils::loadText(url, finish, [finish] { finish({}); }, {.maxBytes = AnswerSize::Picture});
}

bool PictureCache::contains(const QString& url) const
{
    const auto* held = _fetched.object(url);
    return held && !(*held)->image().isNull();
}

std::shared_ptr<FetchedPicture> PictureCache::fetch(const QString& url)
{
    // A failed picture is neither loading nor contained, so asking for it again starts a new
    // fetch.
    if (const auto* held = _fetched.object(url); held && ((*held)->isLoading() || contains(url)))
        return *held;
    auto picture = std::make_shared<FetchedPicture>(url);
    // The cache holds one share of the picture; when the entry is evicted, items that show it keep
    // theirs.
    _fetched.insert(url, new std::shared_ptr(picture));
    return picture;
}

QSize PictureCache::builtInSize(const QString& name)
{
    if (!_sizes.contains(name) && QFile::exists(resourcePath(name)))
        _sizes.insert(name, QSvgRenderer(resourcePath(name)).defaultSize());
    return _sizes.value(name, {0, 0});
}

QImage PictureCache::builtIn(const QString& name, QSize pixels, const QColor& tint)
{
    // An untinted gear at 48 by 48 has the key "gear 48x48 0", so another size or tint is drawn
    // separately.
    const QString key = QStringLiteral("%1 %2x%3 %4")
                            .arg(name)
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(tint.isValid() ? tint.rgba() : 0);
    if (const QImage* drawn = _drawn.object(key))
        return *drawn;
    if (pixels.isEmpty() || builtInSize(name).isEmpty())
        return {};

    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(resourcePath(name)).render(&painter);
    if (tint.isValid()) {
        // Paints the tint where the picture is opaque and in proportion to its alpha, which keeps
        // soft edges.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), tint);
    }
    painter.end();
    // The cost is in bytes: 48 by 48 pixels of four bytes count 9216. `insert` deletes at once an
    // image that exceeds the whole limit, so the local one is returned.
    _drawn.insert(key, new QImage(image), image.sizeInBytes());
    return image;
}

} // namespace fq
