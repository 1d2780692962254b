#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace fq {

/// A named key/value store that outlives the run. It is read from the storage folder once; reading a
/// value never touches the disk, and each change is written out at once.
class DeviceStore {
public:
    /// The one store of that name. A missing or damaged file reads as empty.
    static DeviceStore& named(const QString& name);

    std::optional<QString> value(const QString& key) const;

    /// False when the store could not be written. The value then holds until the app closes, and the file
    /// keeps what it held: a full phone still follows whom the user chose for the day. A later write that
    /// succeeds stores it too.
    bool setValue(const QString& key, const QString& value);

private:
    explicit DeviceStore(const QString& name);

    QString _path;
    QHash<QString, QString> _values;
};

} // namespace fq
