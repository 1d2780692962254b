/*
 * Turns the command line into a checked `CommandLine` and lays its choices over the settings. One
 * table, `Options`, drives the parser, the checks and the help text, so an option with a text
 * value needs only a field and an entry there. `parse` touches no settings; `applyTo` does that
 * later, for the server and the tiles alone.
 */
#include "CommandLine.h"

#include "platform/Settings.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <array>
#include <stdexcept>

namespace fq {
namespace {

bool isWebUrl(const QString& text)
{
    return (text.startsWith(u"http://") || text.startsWith(u"https://")) && !QUrl(text).host().isEmpty();
}

bool isDocumentUrl(const QString& text)
{
    static const QRegularExpression local("^(file://|bundle://|documents://|app:/|app-storage:/).");
    return isWebUrl(text) || local.match(text).hasMatch();
}

bool isTileTemplate(const QString& text)
{
    return isWebUrl(text) && text.contains(u"{z}") && text.contains(u"{x}") && text.contains(u"{y}");
}

bool isFolder(const QString& text)
{
    // A folder that doesn't exist yet is accepted; only an existing file is refused. Like the
    // other checks this one refuses an empty text, which keeps empty free to mean "not given".
    return !text.isEmpty() && !QFileInfo(text).isFile();
}

bool isReadableFile(const QString& text)
{
    const QFileInfo file(text);
    return file.isReadable() && !file.isDir();
}

// Each side runs from 1 to 9999 without leading zeros. Without a match both captures are empty and
// read as 0, so the result is an empty size, which is what the check of "size" looks for.
QSize sizeFrom(const QString& text)
{
    static const QRegularExpression form("^([1-9][0-9]{0,3})x([1-9][0-9]{0,3})$");
    const auto match = form.match(text);
    return {match.captured(1).toInt(), match.captured(2).toInt()};
}

struct Option {
    const char* name;
    const char* valueName;
    const char* description;
    const char* wanted;
    bool (*accepts)(const QString&);
    // Null for "size", the one value that isn't kept as text; `parse` then fills `size` instead.
    QString CommandLine::*field;
};

constexpr auto TileTemplate = "an http or https URL with {z}, {x} and {y}";

constexpr std::array Options{
    Option{"server", "URL", "The race data server (default: from settings.ini)", "an http or https URL",
           isWebUrl, &CommandLine::server},
    Option{"config", "URL", "Load the race that this configuration document names", "a URL", isDocumentUrl,
           &CommandLine::config},
    Option{"storage", "DIR", "The folder for favourites, stored copies and caches", "a folder", isFolder,
           &CommandLine::storage},
    Option{"street-tiles", "T", "Street tiles: a URL with {z}, {x}, {y} and optionally {key}", TileTemplate,
           isTileTemplate, &CommandLine::streetTiles},
    Option{"hybrid-tiles", "T", "Satellite tiles, in the same form", TileTemplate, isTileTemplate,
           &CommandLine::hybridTiles},
    Option{"nmea", "FILE", "Take the device's position from an NMEA log", "a file that can be read",
           isReadableFile, &CommandLine::nmea},
    Option{"size", "WxH", "The window's size (default: 400x800)", "a size such as 400x800",
           [](const QString& text) { return !sizeFrom(text).isEmpty(); }, nullptr},
};

[[noreturn]] void refuse(const QString& reason)
{
    // `simplified` folds line breaks into spaces, which keeps the promise of one line.
    throw std::invalid_argument(reason.simplified().toStdString());
}

/// The deepest level and the attribution in the settings are those of the provider that is being replaced.
void replaceTiles(TileSource& source, const QString& urlTemplate)
{
    // With the same host, say for another style or key, only the template changes and the level
    // and attribution stay. Another host gets a new source, credited by its host name. An empty
    // template changes nothing.
    if (!urlTemplate.isEmpty() && QUrl(urlTemplate).host() != QUrl(source.urlTemplate).host())
        source = {urlTemplate, "Tiles: " + QUrl(urlTemplate).host()};
    else if (!urlTemplate.isEmpty())
        source.urlTemplate = urlTemplate;
}

} // namespace

CommandLine CommandLine::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.addOptions({QCommandLineOption("help"), QCommandLineOption("version")});
    for (const Option& option : Options)
        parser.addOption(QCommandLineOption(option.name, option.description, option.valueName));
    // `parse`, unlike `process`, neither prints nor exits, so the caller decides how to report an
    // error.
    if (!parser.parse(arguments))
        refuse(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        refuse("Unexpected argument '" + parser.positionalArguments().constFirst() + "'.");

    CommandLine line;
    line.helpWanted = parser.isSet("help");
    line.versionWanted = parser.isSet("version");
    // Runs even when help is wanted, so a bad value beside --help still throws.
    for (const Option& option : Options) {
        if (!parser.isSet(option.name))
            continue;
        // When an option is repeated, the last value counts, and only that one is checked.
        const QString value = parser.value(option.name);
        if (!option.accepts(value))
            refuse(QStringLiteral("--%1 needs %2.").arg(option.name, option.wanted));
        if (option.field)
            line.*option.field = value;
        else
            line.size = sizeFrom(value);
    }
    return line;
}

QString CommandLine::help()
{
    QString text = "Usage: fernaquil [OPTION]...\nFollow athletes live during a race.\n\n";
    const auto add = [&](const QString& option, const QString& description) {
        // Pads to 18 characters to line up the descriptions; a longer option would push its own to
        // the right, not be cut.
        text += "  --" + option.leftJustified(18) + description + u'\n';
    };
    for (const Option& option : Options)
        add(QStringLiteral("%1 %2").arg(option.name, option.valueName), option.description);
    add("help", "Show this help");
    add("version", "Show the version");
    return text;
}

void CommandLine::applyTo(Settings& settings) const
{
    // Drops one closing slash, so that a path starting with "/" can follow.
    if (!server.isEmpty())
        settings.server = server.endsWith(u'/') ? server.chopped(1) : server;
    replaceTiles(settings.streetTiles, streetTiles);
    replaceTiles(settings.hybridTiles, hybridTiles);
}

} // namespace fq
