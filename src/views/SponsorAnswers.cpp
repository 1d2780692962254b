/*
 * Answers branding questions from the race that is loaded at the time of the call. Nothing is
 * cached, so answers follow a change of race, and without a race the lookups fall back to fixed
 * texts or empty ones. Picture addresses are built only once a sponsor is known to exist.
 */
#include "views/SponsorAnswers.h"

#include "model/Sovrell.h"
#include "platform/Numbers.h"

namespace fq {
namespace {

QString sponsorPicture(const QString& name, bool onBlack)
{
    return Sovrell::instance().config.remoteImageUrl + "/sponsors/sponsor_" + name
           + (onBlack ? "_100x30_bbg@2x.png" : "_100x30_wbg@2x.png");
}

} // namespace

QString SponsorAnswers::stringForRaceTitle() const
{
    const TourPtr tour = Sovrell::instance().tour();
    return tour ? tour->name : QString();
}

QString SponsorAnswers::titleForJersey(const QString& kind) const
{
    // The race's own title wins; the fixed ones below apply only when it is empty. An unknown kind
    // gives an empty text.
    if (QString own = titleForJerseyFromTour(kind); !own.isEmpty())
        return own;
    if (kind == SponsorHelper::GCLeader)
        return "General Classification";
    return kind == SponsorHelper::TeamLeader ? "Team Competition" : QString();
}

QString SponsorAnswers::imageForJersey(const QString& kind) const
{
    if (kind == SponsorHelper::GCLeader)
        return SponsorHelper::leader_jersey;
    return kind == SponsorHelper::TeamLeader ? SponsorHelper::team_jersey : QString();
}

QString SponsorAnswers::sponsorForStage(double index) const
{
    const TourPtr tour = Sovrell::instance().tour();
    // Without a race the stage is null as well, so one test below covers both cases.
    const StagePtr stage = tour ? tour->getStageByIndex(index) : nullptr;
    return stage ? stage->sponsorName : QString();
}

QString SponsorAnswers::sponsorImageForStage(double index, bool onBlack) const
{
    if (sponsorForStage(index).isEmpty())
        return {};
    // Stage indexes count from 0 but the picture names from 1, so index 0 asks for "stage_1".
    return sponsorPicture("stage_" + QString::number(Numbers::toInt(index) + 1), onBlack);
}

QString SponsorAnswers::sponsorImageForPage(const QString& page, bool onBlack) const
{
    // The sponsor lookup is virtual and answers with an empty text in this class, so a picture
    // appears only where a derived class overrides it.
    return sponsorForPage(page).isEmpty() ? QString() : sponsorPicture(page, onBlack);
}

QString SponsorAnswers::titleForJerseyFromTour(const QString& kind)
{
    const TourPtr tour = Sovrell::instance().tour();
    // Only the general leader's jersey can have a title of its own.
    return tour && kind == SponsorHelper::GCLeader ? tour->leaderJerseyTitle : QString();
}

} // namespace fq
