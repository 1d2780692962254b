#pragma once

#include "platform/EventDispatcher.h"

#include <QHash>
#include <QStringList>

#include <optional>

namespace fq {

class KeyValueDictionary;

/// Tells that a dictionary has changed.
class KeyValueDictionaryEvent : public Event {
public:
    KeyValueDictionaryEvent(EventType<KeyValueDictionaryEvent> type, KeyValueDictionary& dictionary)
        : Event(type.name), dictionary(dictionary)
    {}

    KeyValueDictionary& dictionary;
};

/// A map from text to text that keeps its keys in the order they came and announces real changes.
class KeyValueDictionary : public EventDispatcher {
public:
    static constexpr EventType<KeyValueDictionaryEvent> Changed{"KeyValueDictionary_Changed"};

    std::optional<QString> valueForKey(const QString& key) const;
    QString valueForKeyWithDefault(const QString& key, const QString& fallback) const;
    double numberForKeyWithDefault(const QString& key, double fallback) const;
    bool booleanForKeyWithDefault(const QString& key, bool fallback) const;
    const QStringList& allKeys() const { return _keysInOrderAdded; }

    void setValueForKey(const QString& value, const QString& key);
    void setLongForKey(double number, const QString& key);
    void setBooleanForKey(bool flag, const QString& key);
    void deleteKey(const QString& key);
    void deleteAllKeys();
    /// One pass and at most one announcement, however many keys go.
    void deleteKeysIf(const std::function<bool(const QString&)>& test);

    /// Suspensions nest; the last resume announces the changes made meanwhile as one.
    void suspendNotifications() { ++_suspendCount; }
    void resumeNotifications();

private:
    void announce();

    QHash<QString, QString> _dictionary;
    QStringList _keysInOrderAdded;
    int _suspendCount = 0;
    bool _notificationSuspended = false;
};

} // namespace fq
