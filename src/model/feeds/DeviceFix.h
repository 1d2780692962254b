#pragma once

#include "model/ModelEvents.h"
#include "platform/XmlDocument.h"

namespace fq {

class Course;

/// What a `rider` element of a device document does to an athlete. Live values only move forward.
namespace DeviceFix {

/// Puts a new athlete at the start, with every leg still to go.
void placeAtStart(Athlete& athlete, const Course& course);

/// Whether the element's fix is later than the last one applied.
bool isNewer(const XmlElement& rider, const Athlete& athlete);

/// Whether the athlete can have made the element's fix: one stamped well after this device's clock, or
/// that implies a speed no one reaches on the legs since the athlete's last move along the course, is a
/// tracker's error, and would otherwise hold the athlete there for the rest of the race. Logs a refusal.
bool isPossible(const XmlElement& rider, const Athlete& athlete, const Stagey& stage);

/// Updates the athlete in place. Gives false for one who has not started: that fix is not recorded.
bool apply(const XmlElement& rider, Athlete& athlete, const Stagey& stage);

} // namespace DeviceFix

} // namespace fq
