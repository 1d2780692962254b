#pragma once

#include "model/Athlete.h"
#include "platform/ObservableList.h"

#include <QHash>

namespace fq {

/// Finds an athlete of a list by the number of their bib in constant time. Scanning instead would make
/// one poll of 10,000 athletes take half a minute.
class BibIndex {
public:
    explicit BibIndex(ListPtr<Athlete> athletes);

    /// The first in the list; a text that is not a number matches nobody.
    AthletePtr find(QStringView bib);

private:
    ListPtr<Athlete> _athletes;
    QHash<double, int> _places;
    int _indexed = 0; ///< How many, from the front, are in `_places`. The rest are added when needed.
    Subscription _changes;
};

} // namespace fq
