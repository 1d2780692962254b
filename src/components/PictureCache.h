#pragma once

#include "components/DecodedPicture.h"
#include "platform/EventDispatcher.h"
#include "platform/HttpClient.h"

#include <QCache>
#include <QColor>
#include <QImage>

namespace fq {

/// A picture from a URL, shared by everything that shows it.
class FetchedPicture : public EventDispatcher {
public:
    /// It has loaded or failed.
    static constexpr EventType<> Done{"pictureDone"};

    explicit FetchedPicture(const QString& url);

    bool isLoading() const { return _fetch != nullptr; }
    /// Null while loading and after a failure.
    const QImage& image() const { return _picture.image; }
    QSize naturalSize() const { return _picture.naturalSize; }

private:
    Fetch _fetch;
    DecodedPicture _picture;
};

/// The pictures used most recently: fetched ones, and the built-in SVGs drawn at the sizes asked for.
class PictureCache : public Singleton<PictureCache> {
public:
    static constexpr int MaxEntries = 100;

    /// Anything else is the name of a built-in picture.
    static bool isUrl(const QString& source) { return source.contains(u':'); }

    /// Whether the picture has loaded and is still held.
    bool contains(const QString& url) const;
    /// Starts a fetch unless the picture is held or on its way.
    std::shared_ptr<FetchedPicture> fetch(const QString& url);

    /// Empty for a name that no built-in picture has.
    QSize builtInSize(const QString& name);
    /// A valid tint replaces the picture's colours and keeps its shape.
    QImage builtIn(const QString& name, QSize pixels, const QColor& tint = {});

private:
    static constexpr int MaxDrawnBytes = 8 * 1024 * 1024;

    QCache<QString, std::shared_ptr<FetchedPicture>> _fetched{MaxEntries};
    QCache<QString, QImage> _drawn{MaxDrawnBytes};
    QHash<QString, QSize> _sizes;
};

} // namespace fq
