/*
 * Reads the ini file into one flat hash, from which the constructor fills the public fields once.
 * A missing key leaves its text empty, and a missing tile level becomes 19.
 */
#include "platform/Settings.h"

#include "platform/Files.h"

#include <QHash>

namespace fq {
namespace {

/// Keys as "section/key". QSettings would cut a URL at a semicolon and turn one with a comma into a list.
QHash<QString, QString> readIni(const QString& path)
{
    // Without file contents the hash stays empty. A repeated key keeps its last value, and a key
    // above the first section header is stored as "/key".
    QHash<QString, QString> values;
    QString section;
    for (const QString& raw : QString::fromUtf8(Files::read(path).value_or(QByteArray())).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']'))
            section = line.sliced(1, line.size() - 2);
        else if (!line.startsWith(u';') && line.contains(u'='))
            values.insert(section + u'/' + line.section(u'=', 0, 0).trimmed(),
                          line.section(u'=', 1).trimmed());
    }
    return values;
}

// Takes off one slash at most, and leaves an empty address empty.
QString withoutClosingSlash(const QString& url)
{
    return url.endsWith(u'/') ? url.chopped(1) : url;
}

} // namespace

Settings::Settings(const QString& iniPath)
{
    const auto values = readIni(iniPath);
    const auto tiles = [&](const QString& section) {
        // A level that is present but not a number becomes 0, not 19.
        return TileSource{values[section + "/template"], values[section + "/attribution"],
                          values.value(section + "/maxLevel", "19").toInt()};
    };
    server = withoutClosingSlash(values["servers/data"]);
    geoServer = withoutClosingSlash(values["servers/geo"]);
    streetTiles = tiles("streetTiles");
    hybridTiles = tiles("hybridTiles");
    mapKey = values["map/key"];
    productSite = values["product/site"];
    iosStoreLink = values["product/iosStore"];
    androidStoreLink = values["product/androidStore"];
    supportAddress = values["product/support"];
}

QString Settings::version()
{
    return QStringLiteral(FERNAQUIL_VERSION);
}

} // namespace fq
