#pragma once

#include "platform/Singleton.h"

#include <QString>

namespace fq {

/// Where the map's tiles of one kind come from.
struct TileSource {
    QString urlTemplate; ///< With {z}, {x}, {y} and optionally {key}.
    QString attribution;
    int maxLevel = 19;
};

/// The values that differ between deployments, read from "settings.ini" in the install folder.
/// The command line overrides some of them before anything else is made.
class Settings : public Singleton<Settings> {
public:
    explicit Settings(const QString& iniPath);

    /// The number in the app's package descriptor.
    static QString version();

    QString server; ///< The race data server, without a closing slash.
    QString geoServer;
    TileSource streetTiles;
    TileSource hybridTiles;
    QString mapKey;
    QString productSite;
    QString iosStoreLink;
    QString androidStoreLink;
    QString supportAddress;
};

} // namespace fq
