#pragma once

#include "race-server/Race.h"

#include <QByteArray>

/// The documents with which organisers steer the app.
namespace fq::demo::feeds {

QByteArray triathlonConfiguration(const QString& baseUrl);
QByteArray stageRaceConfiguration(const QString& baseUrl);
QByteArray parameters(const Race& race, double now, const QString& baseUrl);
QByteArray extras(const QString& baseUrl);
QByteArray versions(const Race& race);
QByteArray country();
QByteArray crossDomain();

} // namespace fq::demo::feeds
