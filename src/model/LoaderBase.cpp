/*
 * Fills the placeholders of URL templates with the ids of a race and stage, and starts the
 * repeated requests of the feeds built on it. The stage functions fill the race's part first and
 * hand the result to `fillStage()`. Some take the race as an argument, others use the one held
 * from `setTour()`.
 */
#include "model/LoaderBase.h"

#include "model/Tour.h"
#include "platform/Numbers.h"

namespace fq {
namespace {

// Takes the stage by reference, so callers check for null first. With a `stage_id` of 12,
// "s/$STAGE_ID$" becomes "s/12".
QString fillStage(const QString& text, const Stagey& stage)
{
    return StringUtils::replaceKeys(
        text, {{"$STAGE_NUMBER$", stage.number}, {"$STAGE_ID$", QString::number(stage.stage_id)}});
}

} // namespace

// The template must be set again before the next load.
void LoaderBase::reset()
{
    XMLLoader::reset();
    _tour = nullptr;
    template_.clear();
}

QString LoaderBase::stringFromTemplateAndReplacements(const QString& text,
                                                      const StringUtils::Replacements& pairs)
{
    return StringUtils::stringFromTemplateAndReplacements(text, pairs);
}

QString LoaderBase::stringFromTemplateAndTourID(const QString& text, double id)
{
    return stringFromTemplateAndReplacements(text, {{"$TOUR_ID$", Numbers::toText(id)}});
}

QString LoaderBase::stringFromTemplateAndTour(const QString& text, const TourPtr& tour)
{
    return tour ? stringFromTemplateAndTourID(text, static_cast<double>(tour->tour_id)) : text;
}

// Both are needed: with a race but no stage, even "$TOUR_ID$" stays in the text.
QString LoaderBase::stringFromTemplateAndTourAndStage(const QString& text, const TourPtr& tour,
                                                      const StagePtr& stage)
{
    return tour && stage ? fillStage(stringFromTemplateAndTour(text, tour), *stage) : text;
}

QString LoaderBase::stringFromTemplateAndStage(const QString& text, const StagePtr& stage) const
{
    return stringFromTemplateAndTourAndStage(text, _tour, stage);
}

// The id given fills the template; the race held only has to exist.
QString LoaderBase::stringFromTemplateAndTourIDAndStage(const QString& text, double id,
                                                        const StagePtr& stage) const
{
    return _tour && stage ? fillStage(stringFromTemplateAndTourID(text, id), *stage) : text;
}

QString LoaderBase::stringFromTemplateAndTourAndStageAndIndexAndLength(const QString& text,
                                                                       const TourPtr& tour,
                                                                       const StagePtr& stage, double index,
                                                                       int length)
{
    if (!tour || !stage)
        return text;
    return stringFromTemplateAndReplacements(
        stringFromTemplateAndTourAndStage(text, tour, stage),
        {{"$INDEX$", StringUtils::stringFromNumberWithLength(index, length)}});
}

// `delay` is read at the call, so set it before polling.
void LoaderBase::poll(const QString& url, const Token& data)
{
    if (!url.isEmpty())
        loadString(url, {.data = data, .retry = RetryForever, .delay = delay});
}

} // namespace fq
