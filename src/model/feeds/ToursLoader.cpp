/*
 * Reads the races list into headings, keeps the public races that have an id, a name and a start
 * time, and tells listeners by event how the load ended.
 */
#include "model/feeds/ToursLoader.h"

#include "model/feeds/RaceDocuments.h"
#include "utilities/general/ListUtils.h"
#include "utilities/xml/XmlUtil.h"

namespace fq {

ToursLoader::ToursLoader() : tours(makeList<Tour>()) {}

void ToursLoader::loadTours()
{
    // Without an address nothing is requested, and neither event is sent.
    if (!template_.isEmpty())
        loadString(template_);
}

void ToursLoader::loadFromXMLWithData(const XmlElement& xml, const Token& /*data*/)
{
    std::vector<TourPtr> entries;
    for (const XmlElement& element : xml.children(u"tour")) {
        const TourPtr entry = RaceDocuments::readHeading(element, Tour::Type_Triathlon);
        // A race without a status counts as public.
        if (XmlUtil::getChildString(element, u"status", "public") == u"public" && entry->tour_id != 0
            && !entry->name.isEmpty() && entry->startTime != 0)
            entries.push_back(entry);
    }
    // The entries join those already in the list, so the whole list is sorted again.
    tours->appendAll(entries);
    ListUtils::sortByField(*tours, "startTime", false);
    dispatchEvent(Loaded);
}

void ToursLoader::loadErrorXMLWithData(const Token& /*data*/)
{
    dispatchEvent(Error);
}

} // namespace fq
