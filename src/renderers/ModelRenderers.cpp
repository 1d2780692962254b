/*
 * Fills the standard row from a race, an athlete or a tweet. Each setData lets the base store the
 * data first, then casts it and sets the direct texts, which show only where no field or function
 * is set for that part.
 */
#include "renderers/ModelRenderers.h"

#include "components/Layouts.h"
#include "model/Tour.h"
#include "utilities/general/DateUtils.h"

#include <QLocale>

namespace fq {
namespace {

constexpr QRgb LiveRaceColor = 0xDDDDDD;

double largeIconSize()
{
    return Layouts::instance().style("rowPicture").value("size").toDouble();
}

QString pictureFor(const Tour& tour)
{
    // Any other type, an unknown one included, gets the triathlon picture.
    const bool oneSport =
        tour.type == Tour::Type_Swim || tour.type == Tour::Type_Bike || tour.type == Tour::Type_Run;
    return "race_" + (oneSport ? tour.type : Tour::Type_Triathlon);
}

} // namespace

TourItemRenderer::TourItemRenderer()
{
    iconWidth = iconHeight = largeIconSize();
    setDisclosure(true);
}

void TourItemRenderer::setData(const RowPtr& data)
{
    BaseItemRenderer::setData(data);
    // The row may have shown a highlighted race before, so this comes ahead of the early return.
    reset();
    const auto* tour = qobject_cast<const Tour*>(data.get());
    if (!tour)
        return;
    // The live flag alone is not enough: the highlight also ends once the race's day, judged in
    // its own time zone, is over. The colour is assigned without a signal, and setLabel below
    // announces it.
    if (tour->isLive
        && !DateUtils::isAfterDay(DateUtils::fromMillis(DateUtils::now()), tour->date, tour->timezone))
        highlightColor = LiveRaceColor;
    setLabel(tour->name);
    // The C locale keeps the day and month names English on any device, as in "Saturday, July 4,
    // 2:05 PM".
    setMessage(QLocale::c().toString(tour->date.toLocalTime(), u"dddd, MMMM d, h:mm AP"));
    setIcon(pictureFor(*tour));
}

void AthleteItemRenderer::setData(const RowPtr& data)
{
    BaseItemRenderer::setData(data);
    if (const auto* athlete = qobject_cast<const Athlete*>(data.get()))
        setLabel(athlete->fullName().trimmed());
}

TweetItemRenderer::TweetItemRenderer()
{
    iconWidth = iconHeight = largeIconSize();
    messageIsMultiline = true;
    // _styleName is private to the base, so it is set as a property, which also emits
    // styleChanged.
    setProperty("styleName", "tweetRow");
}

void TweetItemRenderer::setData(const RowPtr& data)
{
    BaseItemRenderer::setData(data);
    const auto* tweet = qobject_cast<const Tweet*>(data.get());
    setLabel(tweet ? tweet->name : QString());
    setMessage(tweet ? tweet->text : QString());
    setIcon(tweet ? tweet->profileImageURL : QString());
}

} // namespace fq
