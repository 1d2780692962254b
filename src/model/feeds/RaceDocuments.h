#pragma once

#include "model/Tour.h"
#include "platform/XmlDocument.h"

/// Turns the documents that define a race into the model. Nothing here fetches or fails: what is missing
/// gets its default, and what cannot be used is skipped.
namespace fq::RaceDocuments {

/// A race with only what the races list knows too: id, name, start, time zone and type.
TourPtr readHeading(const XmlElement& element, const QString& defaultType);

/// A race with its stages and their courses.
TourPtr readRace(const XmlElement& root);

/// Adds the teams, and their riders, to the race.
void readTeams(const XmlElement& root, Tour& tour);

/// Gives the course the legs of a `course` element. Without any, the course stays as it is.
void readRoutes(const XmlElement& element, Course& course);

} // namespace fq::RaceDocuments
