#pragma once

#include <QString>

namespace fq::test {

/// While it lives, every lookup of a name under "slow.test" takes that long and finds 127.0.0.1, in curl's
/// resolver as in any other: this executable's own getaddrinfo stands in front of the system's. Other names
/// go to the system as ever.
class SlowLookups {
public:
    explicit SlowLookups(int milliseconds);
    ~SlowLookups();
    SlowLookups(const SlowLookups&) = delete;
    SlowLookups& operator=(const SlowLookups&) = delete;

    /// A name under the slow domain.
    static QString name(const QString& label) { return label + ".slow.test"; }
    /// Lookups of slow names that have begun, and those that have ended.
    static int begun();
    static int ended();
};

} // namespace fq::test
