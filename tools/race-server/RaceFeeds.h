#pragma once

#include "race-server/Race.h"

#include <QByteArray>

#include <span>

/// The documents that define a race, track it and rank it.
namespace fq::demo::feeds {

QByteArray races(std::span<const Race* const> all);
QByteArray definition(const Race& race);
QByteArray route(const Stage& stage);
QByteArray teams(const Race& race);
QByteArray athletes(const Race& race);
QByteArray device(const Race& race, const Entrant& entrant, double now);
QByteArray results(const Stage& stage, double now);
QByteArray standings(const Race& race, double now);

} // namespace fq::demo::feeds
