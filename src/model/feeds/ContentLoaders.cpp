/*
 * Fetches the XML feeds of plays, photos, videos and tweets and turns their elements into records.
 * Each document passes through readNew, which drops what the stage or race already holds; the rest
 * goes to the model in one call, or in none when nothing is new. A stage travels with its request
 * as the token and comes back as the reply's data. Plays can add a chain of numbered documents, in
 * which readPlays and loadNextNumbered take turns and the stage's nextPlayIndex keeps the place.
 */
#include "model/feeds/ContentLoaders.h"

#include "model/Tour.h"
#include "platform/Numbers.h"
#include "utilities/general/DateUtils.h"
#include "utilities/xml/XmlUtil.h"

#include <QSet>

#include <cmath>

namespace fq {
namespace {

using namespace XmlUtil;

/// Seconds. While the numbered documents bring the news, the main one is only a safety net.
constexpr double LivePlaysDelay = 900;
constexpr int PlayIndexLength = 4;

/// The records of a document whose key is not 0 and not among those held.
template <class Record, class Key>
std::vector<std::shared_ptr<Record>> readNew(const std::vector<XmlElement>& elements,
                                             void (*read)(const XmlElement&, Record&), Key Record::*key,
                                             const ObservableList<Record>& held)
{
    // Seeding the set with 0 lets the one test below also drop records without a usable key.
    QSet<Key> known{Key()};
    for (const auto& record : held)
        known.insert(*record.*key);

    std::vector<std::shared_ptr<Record>> fresh;
    for (const XmlElement& element : elements) {
        auto record = std::make_shared<Record>();
        read(element, *record);
        if (!known.contains(*record.*key))
            fresh.push_back(std::move(record));
    }
    return fresh;
}

/// The plays of a document that have an id, each id counted once.
qsizetype countIds(const std::vector<XmlElement>& elements)
{
    QSet<qint64> ids;
    for (const XmlElement& element : elements)
        ids.insert(Numbers::toInt64(getChildNumber(element, u"id")));
    // Elements whose id reads as 0 share one entry, which would otherwise count as a play.
    ids.remove(0);
    return ids.size();
}

void readPlay(const XmlElement& element, Play& play)
{
    play.play_id = Numbers::toInt64(getChildNumber(element, u"id"));
    play.timestamp = getChildNumber(element, u"timestamp");
    play.date = DateUtils::fromMillis(play.timestamp);
    play.title = getChildString(element, u"title");
    play.comment = getChildString(element, u"comment");
}

/// Gives the id.
qint64 readMedium(const XmlElement& element, Medium& medium)
{
    medium.timestamp = getAttributeNumber(element, u"timestamp");
    medium.date = DateUtils::fromMillis(medium.timestamp);
    medium.caption = getChildString(element, u"caption");
    medium.thumbnail = getChildString(element, u"thumbnail");
    return Numbers::toInt64(getAttributeNumber(element, u"id"));
}

void readPhoto(const XmlElement& element, Photo& photo)
{
    photo.photo_id = readMedium(element, photo);
    photo.original = getChildString(element, u"original");
    photo.medium = getChildString(element, u"medium");
}

void readVideo(const XmlElement& element, Video& video)
{
    video.video_id = readMedium(element, video);
    video.source = getChildString(element, u"source_flv");
}

void readTweet(const XmlElement& element, Tweet& tweet)
{
    const double timestamp = getChildNumber(element, u"timestamp");
    // NaN equals nothing, itself included, so as a key it would pass readNew as new on every poll;
    // 0 is dropped there.
    tweet.timestamp = std::isnan(timestamp) ? 0 : timestamp;
    tweet.text = getChildString(element, u"text");
    if (const auto user = element.child(u"user")) {
        tweet.name = getChildString(*user, u"name");
        tweet.handle = getChildString(*user, u"handle");
        tweet.profileImageURL = getChildString(*user, u"profile_image_url");
    }
}

} // namespace

void PlaysLoader::loadPlays(const StagePtr& stage)
{
    if (playsTemplate.isEmpty())
        return;
    stage->nextPlayIndex = 0;
    // Without an index template the main document is the only source of news, so it is polled.
    // With one, a stage that is not live needs it to succeed just once, to start the chain.
    if (playsIndexTemplate.isEmpty())
        poll(getPlaysURL(stage), stage);
    else if (stage->isLive())
        loadString(getPlaysURL(stage), {.data = stage, .retry = RetryForever, .delay = LivePlaysDelay});
    else
        loadString(getPlaysURL(stage), {.data = stage, .retry = RetryUntilSuccess, .delay = delay});
}

QString PlaysLoader::getPlaysURL(const StagePtr& stage) const
{
    return stringFromTemplateAndStage(playsTemplate, stage);
}

void PlaysLoader::reset()
{
    LoaderBase::reset();
    // With playsTemplate empty, loadPlays does nothing until a new one is set.
    playsTemplate = playsIndexTemplate = QString();
}

void PlaysLoader::loadFromXMLWithData(const XmlElement& xml, const Token& data)
{
    readPlays(xml, data.as<Stagey>(), false);
}

void PlaysLoader::readPlays(const XmlElement& xml, const StagePtr& stage, bool numbered)
{
    const auto plays = stage->plays();
    const auto elements = xml.children(u"play");
    auto fresh = readNew(elements, readPlay, &Play::play_id, *plays);
    // readNew compares only with the plays held, so ids that the stage reports as dropped need a
    // test of their own.
    std::erase_if(fresh, [&](const auto& play) { return stage->droppedPlay(play->play_id); });
    // For a numbered piece this return ends the chain, as no next one is asked for.
    if (fresh.empty())
        return;
    // Listeners to playsLoaded may destroy this loader, so the token is taken before the call and
    // tested before any member is read.
    const auto alive = lifetime();
    stage->playsLoaded(fresh);
    // No plays are left when a listener has let go of them, and then no more are wanted.
    if (alive.expired() || playsIndexTemplate.isEmpty() || plays->isEmpty())
        return;
    if (numbered)
        return loadNextNumbered(stage, true);

    // The main document lists every piece so far, so the chain goes on after its last one. A piece that it
    // listed would bring nothing new, and so end the chain: one asked for or waited on now is dropped.
    const qsizetype listed = countIds(elements);
    // The main document's request has the same stage as token, so only its URL tells it from the
    // chain's; without that test it would be killed too.
    const QString main = getPlaysURL(stage);
    const auto inChain = [&](const XMLLoaderData& request) {
        return request.data == Token(stage) && request.urlString != main;
    };
    bool chained = false;
    performSelectorOnAllData([&](const XMLLoaderData& request) { chained = chained || inChain(request); });
    // nextPlayIndex is already one past the piece asked for. With 12 plays listed, 14 means that
    // piece 13 is under way and may bring news, so it stays; 13 means piece 12, which is replaced
    // by a request for 13.
    if (chained && stage->nextPlayIndex > listed + 1)
        return;
    kill(inChain, false);
    // The larger value keeps a chain that had got further from going back: with 12 listed, 0
    // becomes 13, but 20 stays.
    stage->nextPlayIndex = static_cast<int>(std::max<qsizetype>(stage->nextPlayIndex, listed + 1));
    loadNextNumbered(stage, false);
}

void PlaysLoader::loadNextNumbered(const StagePtr& stage, bool paced)
{
    // A server that always has a next piece would otherwise be asked for it as soon as one came.
    const auto read = [this](const XmlElement& xml, const Token& data) {
        // Taking the reply here instead of in loadFromXMLWithData is what marks it as numbered, so
        // that its successor is paced.
        readPlays(xml, data.as<Stagey>(), true);
    };
    loadString(stringFromTemplateAndTourAndStageAndIndexAndLength(playsIndexTemplate, tour(), stage,
                                                                  stage->nextPlayIndex++, PlayIndexLength),
               {.data = stage,
                .retry = RetryUntilSuccess,
                .delay = delay,
                .maxDelay = maxDelay,
                .successSelector = read,
                .wait = paced ? delay : 0});
}

void PhotosLoader::loadPhotos(const StagePtr& stage)
{
    poll(stringFromTemplateAndStage(photosTemplate, stage), stage);
}

void PhotosLoader::reset()
{
    LoaderBase::reset();
    photosTemplate.clear();
}

void PhotosLoader::loadFromXMLWithData(const XmlElement& xml, const Token& data)
{
    const StagePtr stage = data.as<Stagey>();
    const auto fresh = readNew(xml.children(u"photo"), readPhoto, &Photo::photo_id, *stage->photos());
    if (!fresh.empty())
        stage->photosLoaded(fresh);
}

void VideosLoader::loadVideos(const StagePtr& stage)
{
    poll(stringFromTemplateAndStage(videosTemplate, stage), stage);
}

void VideosLoader::reset()
{
    LoaderBase::reset();
    videosTemplate.clear();
}

void VideosLoader::loadFromXMLWithData(const XmlElement& xml, const Token& data)
{
    const StagePtr stage = data.as<Stagey>();
    const auto fresh = readNew(xml.children(u"video"), readVideo, &Video::video_id, *stage->videos());
    if (!fresh.empty())
        stage->videosLoaded(fresh);
}

void TwitterLoader::loadFromXMLWithData(const XmlElement& xml, const Token& /*data*/)
{
    const TourPtr race = tour();
    if (!race)
        return;
    // The timestamp serves as the tweet's key, so one with the same timestamp as a held tweet
    // counts as held.
    const auto fresh = readNew(xml.children(u"status"), readTweet, &Tweet::timestamp, *race->tweets());
    if (!fresh.empty())
        race->tweetsLoaded(fresh);
}

} // namespace fq
