#pragma once

#include <QString>

namespace fq::test {

/// Ends the set-up of a test that cannot go on, by throwing `std::runtime_error` with that message.
[[noreturn]] void failSetUp(const QString& message);
/// Where a program that scripts/setup installs is found, the sbin folders included; fails the set-up when it
/// is missing.
QString installed(const QString& program);

} // namespace fq::test
