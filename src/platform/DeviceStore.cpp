/*
 * Loads a named store from its JSON file when it is first asked for, and keeps it in a shared map,
 * so that later calls get the same object. Reads are answered from memory, while a change writes
 * the whole store back to its file.
 */
#include "platform/DeviceStore.h"

#include "platform/Files.h"
#include "platform/Folders.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <map>

namespace fq {
namespace {

struct OpenStores : Singleton<OpenStores> {
    // A std::map leaves its elements in place when others are added, so the references that
    // `named` has given out stay valid.
    std::map<QString, DeviceStore> byName;
};

} // namespace

DeviceStore& DeviceStore::named(const QString& name)
{
    auto& stores = OpenStores::instance().byName;
    const auto open = stores.find(name);
    return open != stores.end() ? open->second : stores.emplace(name, DeviceStore(name)).first->second;
}

DeviceStore::DeviceStore(const QString& name)
    : _path(QStringLiteral("%1/%2/%3.json").arg(Folders::instance().storage(), Folders::StoresFolder, name))
{
    const QJsonObject stored = QJsonDocument::fromJson(Files::read(_path).value_or(QByteArray())).object();
    for (auto entry = stored.begin(); entry != stored.end(); ++entry) {
        // Entries that are not strings are passed over, and so are gone from the file after the
        // next successful write.
        if (entry->isString())
            _values.insert(entry.key(), entry->toString());
    }
}

std::optional<QString> DeviceStore::value(const QString& key) const
{
    const auto found = _values.find(key);
    return found == _values.end() ? std::nullopt : std::optional(*found);
}

bool DeviceStore::setValue(const QString& key, const QString& value)
{
    _values.insert(key, value);
    QJsonObject stored;
    for (auto entry = _values.cbegin(); entry != _values.cend(); ++entry)
        stored.insert(entry.key(), *entry);
    return Files::write(_path, QJsonDocument(stored).toJson());
}

} // namespace fq
