/*
 * Converts between the model's units and others with one multiplication or division by a fixed
 * factor. The two directions of a pair use the same factor, so a round trip gives the input back
 * up to floating-point rounding. Everything works in double and at compile time where needed.
 * Nothing is rounded, clamped or checked, so negative values and NaN pass straight through.
 */
#pragma once

/// Unit factors. The model keeps miles, feet, miles per hour and milliseconds; metric is only for texts.
namespace fq::Conversions {

inline constexpr double FeetPerMeter = 3.2808399;
inline constexpr double MilesPerKilometer = 0.621371192237;
inline constexpr double FeetPerMile = 5280;
inline constexpr double MphPerKnot = 1.15077945;

// clang-format off
constexpr double metersToFeet(double meters) { return meters * FeetPerMeter; }
constexpr double feetToMeters(double feet) { return feet / FeetPerMeter; }
constexpr double milesToKilometers(double miles) { return miles / MilesPerKilometer; }
constexpr double kilometersToMiles(double kilometers) { return kilometers * MilesPerKilometer; }
// The hour is the same in both units, so converting the distance is enough: 60 mph gives about
// 96.56 kph.
constexpr double mphToKph(double mph) { return milesToKilometers(mph); }
constexpr double kphToMph(double kph) { return kilometersToMiles(kph); }
constexpr double milesToFeet(double miles) { return miles * FeetPerMile; }
constexpr double feetToMiles(double feet) { return feet / FeetPerMile; }
constexpr double hoursToMilliseconds(double hours) { return hours * 3600000; }
constexpr double minutesToMilliseconds(double minutes) { return minutes * 60000; }
constexpr double secondsToMilliseconds(double seconds) { return seconds * 1000; }
constexpr double millisecondsToHours(double ms) { return ms / 3600000; }
constexpr double millisecondsToMinutes(double ms) { return ms / 60000; }
constexpr double millisecondsToSeconds(double ms) { return ms / 1000; }
constexpr double knotsToMilesPerHour(double knots) { return knots * MphPerKnot; }
constexpr double milesPerHourToKnots(double mph) { return mph / MphPerKnot; }
// clang-format on

} // namespace fq::Conversions
