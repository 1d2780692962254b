/*
 * Looks athletes up by bib number through a hash that is filled from the front of the list as
 * lookups need it. A change inside the indexed part empties the hash; one behind it just waits for
 * the next lookup.
 */
#include "model/BibIndex.h"

#include "platform/Numbers.h"

#include <cmath>

namespace fq {

BibIndex::BibIndex(ListPtr<Athlete> athletes) : _athletes(std::move(athletes))
{
    _changes = _athletes->addEventListener(AbstractList::Changed, [this](const ListChange& change) {
        if (change.index < _indexed) {
            _places.clear();
            _indexed = 0;
        }
    });
}

AthletePtr BibIndex::find(QStringView bib)
{
    for (; _indexed < _athletes->size(); ++_indexed) {
        const double number = Numbers::fromText(_athletes->at(_indexed)->bib);
        if (!std::isnan(number) && !_places.contains(number))
            _places.insert(number, _indexed);
    }
    const int place = _places.value(Numbers::fromText(bib), -1);
    return place < 0 ? nullptr : _athletes->at(place);
}

} // namespace fq
