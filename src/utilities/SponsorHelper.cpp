/*
 * Passes each question on to the delegate and answers with an empty string while there is none, so
 * callers need no check of their own. The delegate is a plain pointer that is not owned here, so
 * whoever sets it must clear it before it is destroyed.
 */
#include "utilities/SponsorHelper.h"

namespace fq::SponsorHelper {

QString sponsorForStage(int index)
{
    return delegate ? delegate->sponsorForStage(index) : QString();
}

QString sponsorImageForStage(double index, bool onBlack)
{
    return delegate ? delegate->sponsorImageForStage(index, onBlack) : QString();
}

QString stringForRaceTitle()
{
    return delegate ? delegate->stringForRaceTitle() : QString();
}

QString titleForPage(const QString& page)
{
    return delegate ? delegate->titleForPage(page) : QString();
}

QString titleForJersey(const QString& kind)
{
    return delegate ? delegate->titleForJersey(kind) : QString();
}

QString imageForJersey(const QString& kind)
{
    return delegate ? delegate->imageForJersey(kind) : QString();
}

QString imageForTeamJersey(const QString& teamCode)
{
    const QString answer = delegate ? delegate->imageForTeamJersey(teamCode) : QString();
    if (!answer.isEmpty())
        return answer;
    // The two generic jerseys are themselves names of pictures, so "leader_jersey" comes back as
    // it is, while any other code without an answer gives "placeholder_jersey".
    return teamCode == leader_jersey || teamCode == team_jersey ? teamCode : placeholder_jersey;
}

QString imageForUpperLeft()
{
    return delegate ? delegate->imageForUpperLeft() : QString();
}

QString imageForUpperRight()
{
    return delegate ? delegate->imageForUpperRight() : QString();
}

QString stringForSovrellTitle()
{
    return delegate ? delegate->stringForSovrellTitle() : QString();
}

QString sponsorForPage(const QString& page)
{
    return delegate ? delegate->sponsorForPage(page) : QString();
}

QString sponsorImageForPage(const QString& page, bool onBlack)
{
    // The delegate gets the page name in lower case, so it must compare with lower-case names.
    return delegate ? delegate->sponsorImageForPage(page.toLower(), onBlack) : QString();
}

} // namespace fq::SponsorHelper
