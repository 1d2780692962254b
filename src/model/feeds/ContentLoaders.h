#pragma once

#include "model/LoaderBase.h"

// The feeds of editorial content. Each starts when the model asks for it, and hands over only what the
// model does not hold yet. A stage feed's requests have their stage as token.

namespace fq {

/// A stage's running commentary: one main document, then a chain of small numbered ones, each asked for
/// an interval after the one before.
class PlaysLoader : public LoaderBase {
public:
    void loadPlays(const StagePtr& stage);
    QString getPlaysURL(const StagePtr& stage) const;
    void reset() override;

    QString playsTemplate;
    QString playsIndexTemplate;

protected:
    DocumentKind documentKind() const override { return {u"plays", u"the commentary"}; }
    void loadFromXMLWithData(const XmlElement& xml, const Token& data) override;

private:
    void readPlays(const XmlElement& xml, const StagePtr& stage, bool numbered);
    /// After a numbered piece, the next one waits the interval.
    void loadNextNumbered(const StagePtr& stage, bool paced);
};

/// A stage's photos, polled.
class PhotosLoader : public LoaderBase {
public:
    void loadPhotos(const StagePtr& stage);
    void reset() override;

    QString photosTemplate;

protected:
    DocumentKind documentKind() const override { return {u"photos", u"the photos document"}; }
    void loadFromXMLWithData(const XmlElement& xml, const Token& data) override;
};

/// A stage's videos, polled.
class VideosLoader : public LoaderBase {
public:
    void loadVideos(const StagePtr& stage);
    void reset() override;

    QString videosTemplate;

protected:
    DocumentKind documentKind() const override { return {u"videos", u"the videos document"}; }
    void loadFromXMLWithData(const XmlElement& xml, const Token& data) override;
};

/// The race's messages, polled from `template_`.
class TwitterLoader : public LoaderBase {
public:
    void loadTweets() { poll(template_); }

protected:
    DocumentKind documentKind() const override { return {u"statuses", u"the tweets document"}; }
    void loadFromXMLWithData(const XmlElement& xml, const Token& data) override;
};

} // namespace fq
