#pragma once

#include "race-server/Race.h"

#include <QByteArray>

#include <optional>

/// Commentary, pictures and tweets. Each feed gains an item at a steady interval from the stage's start.
namespace fq::demo::feeds {

QByteArray plays(const Stage& stage, double now);
/// The play of that number alone, once it has been written.
std::optional<QByteArray> numberedPlay(const Stage& stage, int number, double now);
QByteArray photos(const Stage& stage, double now, const QString& baseUrl);
QByteArray videos(const Stage& stage, double now, const QString& baseUrl);
QByteArray tweets(const Race& race, double now, const QString& baseUrl);

} // namespace fq::demo::feeds
