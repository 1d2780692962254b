/*
 * Reads item properties by name through Qt's meta-objects and works out sort orders from them.
 * Sorting goes by text, while Field::less compares the values themselves.
 */
#include "utilities/general/ListUtils.h"

#include "platform/Numbers.h"

#include <numeric>

namespace fq::ListUtils {

QVariant Field::value(const QObject& item) const
{
    if (item.metaObject() != _class) {
        _class = item.metaObject();
        // An unknown name gives index -1 and so an invalid property, which reads as an invalid
        // value.
        _property = _class->property(_class->indexOfProperty(_name.constData()));
    }
    return _property.read(&item);
}

QString Field::text(const QObject& item) const
{
    const QVariant field = value(item);
    return field.typeId() == QMetaType::Double ? Numbers::toText(field.toDouble()) : field.toString();
}

bool Field::less(const QObject& a, const QObject& b) const
{
    return QVariant::compare(value(a), value(b)) == QPartialOrdering::Less;
}

std::vector<int> orderByField(const AbstractList& list, const char* fieldName, bool ascending)
{
    const Field field(fieldName);
    // Each key is read once here, not at every comparison.
    std::vector<QString> keys;
    keys.reserve(list.size());
    for (int i = 0; i < list.size(); ++i)
        keys.push_back(field.text(*list.objectAt(i)));

    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    // Swapping the operands, not reversing the result, keeps equal keys in list order when
    // descending too: "b", "a", "b" gives 0, 2, 1.
    std::ranges::stable_sort(order,
                             [&](int a, int b) { return ascending ? keys[a] < keys[b] : keys[b] < keys[a]; });
    return order;
}

} // namespace fq::ListUtils
