/*
 * Empties a team together with the athletes it holds, and keeps its nationality in step with its
 * code.
 */
#include "model/Team.h"

#include "model/Nationalities.h"

namespace fq {

void Team::dispose()
{
    disposeAll(*athletes);
    for (QString* text : {&name, &code, &nationality, &_nationalityCode})
        text->clear();
}

void Team::setNationalityCode(const QString& countryCode)
{
    _nationalityCode = countryCode;
    nationality = Nationalities::nationalityForCode(countryCode);
}

} // namespace fq
