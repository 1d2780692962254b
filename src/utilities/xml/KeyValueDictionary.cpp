/*
 * Stores all values as text in a hash, with a separate list for the order of the keys. Numbers and
 * booleans are converted on the way in and out. Every change goes through setValueForKey or
 * deleteKeysIf, which update both containers before calling announce, so listeners find them in
 * agreement.
 */
#include "utilities/xml/KeyValueDictionary.h"

#include "platform/Numbers.h"

#include <algorithm>

namespace fq {

std::optional<QString> KeyValueDictionary::valueForKey(const QString& key) const
{
    const auto found = _dictionary.find(key);
    return found == _dictionary.end() ? std::nullopt : std::optional(*found);
}

QString KeyValueDictionary::valueForKeyWithDefault(const QString& key, const QString& fallback) const
{
    return _dictionary.value(key, fallback);
}

double KeyValueDictionary::numberForKeyWithDefault(const QString& key, double fallback) const
{
    const auto value = valueForKey(key);
    // The fallback is for a missing key only; stored text goes to the number parser whatever it
    // holds.
    return value ? Numbers::fromText(*value) : fallback;
}

bool KeyValueDictionary::booleanForKeyWithDefault(const QString& key, bool fallback) const
{
    const auto value = valueForKey(key);
    // Any stored text but "true" is false, even when the fallback is true.
    return value ? value->toLower() == u"true" : fallback;
}

void KeyValueDictionary::setValueForKey(const QString& value, const QString& key)
{
    const auto old = valueForKey(key);
    if (old == value)
        return;
    // Only a new key is appended, so changing a value keeps the key's place.
    if (!old)
        _keysInOrderAdded.append(key);
    _dictionary.insert(key, value);
    announce();
}

void KeyValueDictionary::setLongForKey(double number, const QString& key)
{
    setValueForKey(Numbers::toText(number), key);
}

void KeyValueDictionary::setBooleanForKey(bool flag, const QString& key)
{
    setValueForKey(flag ? "true" : "false", key);
}

void KeyValueDictionary::deleteKey(const QString& key)
{
    // By value, because the caller may have taken the key from allKeys().
    deleteKeysIf([key](const QString& other) { return other == key; });
}

void KeyValueDictionary::deleteAllKeys()
{
    deleteKeysIf([](const QString&) { return true; });
}

void KeyValueDictionary::deleteKeysIf(const std::function<bool(const QString&)>& test)
{
    if (_dictionary.removeIf([&](const auto& entry) { return test(entry.key()); }) == 0)
        return;
    // The hash was thinned first and now decides which keys stay in the list.
    _keysInOrderAdded.removeIf([this](const QString& key) { return !_dictionary.contains(key); });
    announce();
}

void KeyValueDictionary::resumeNotifications()
{
    // The floor keeps a surplus resume from cancelling a later suspension.
    _suspendCount = std::max(_suspendCount - 1, 0);
    if (_notificationSuspended)
        announce();
}

void KeyValueDictionary::announce()
{
    // Either notes a pending change or clears the note before dispatching. After two suspensions
    // and a change, the first resume only sets the note again and the second sends the event.
    _notificationSuspended = _suspendCount > 0;
    if (!_notificationSuspended)
        dispatchEvent(KeyValueDictionaryEvent(Changed, *this));
}

} // namespace fq
