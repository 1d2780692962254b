#pragma once

#include "model/ModelEvents.h"
#include "platform/XmlDocument.h"

namespace fq {

class Course;

/// What a `rider` element of a device document does to an athlete. Live values only move forward.
namespace DeviceFix {

/// Puts a new athlete at the start, with every leg still to go.
void placeAtStart(Athlete& athlete, const Course& course);

/// Whether the element's fix is to be applied: later than the last by its tracker's own clock, from no
/// other day, and at a speed that the athlete can have made since the last fix that told its distance, or
/// since the start. Learns how the tracker's clock stands as it goes; logs a refusal.
bool admit(const XmlElement& rider, Athlete& athlete, const Stagey& stage);

/// Updates the athlete in place, and records the fix in its history. Gives false for one who has not
/// started: that fix is not recorded.
bool apply(const XmlElement& rider, Athlete& athlete, const Stagey& stage);

} // namespace DeviceFix

} // namespace fq
