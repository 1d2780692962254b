#pragma once

#include <QSize>
#include <QStringList>

namespace fq {

class Settings;

/// The program's options. An empty text is an option that was not given.
struct CommandLine {
    /// Throws `std::invalid_argument`, with one line for the user, when an option is bad.
    static CommandLine parse(const QStringList& arguments);
    static QString help();

    void applyTo(Settings& settings) const;

    bool helpWanted = false;
    bool versionWanted = false;
    QString server;
    QString config;
    QString storage;
    QString streetTiles;
    QString hybridTiles;
    QString nmea;
    QSize size{400, 800};
};

} // namespace fq
