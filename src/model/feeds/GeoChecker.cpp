/*
 * Fetches the country document and clears geoOkay when it names a two-letter country outside
 * allowedCountries. An empty list, or a code of another length, changes nothing.
 */
#include "model/feeds/GeoChecker.h"

#include "utilities/xml/XmlUtil.h"

#include <QStringList>

namespace fq {

void GeoChecker::checkGeoOkay()
{
    loadString(url, {.retry = RetryUntilSuccess, .delay = 2, .maxBytes = AnswerSize::Fix});
}

void GeoChecker::reset()
{
    XMLLoader::reset();
    allowedCountries.clear();
    geoOkay = true;
    countryCode.reset();
}

void GeoChecker::loadFromXMLWithData(const XmlElement& xml, const Token& /*data*/)
{
    if (allowedCountries.isEmpty())
        return;
    // A document without a country code counts as "US".
    countryCode = XmlUtil::getChildString(xml, u"countryCode", "US");
    if (countryCode->size() == 2 && !allowedCountries.split(u',').contains(*countryCode))
        geoOkay = false;
}

} // namespace fq
