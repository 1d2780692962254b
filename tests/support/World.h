#pragma once

#include "platform/Folders.h"
#include "platform/Settings.h"
#include "support/FakeHttpClient.h"
#include "support/ManualClock.h"

#include <QTemporaryDir>

namespace fq::test {

/// What `main` sets up for the app, made afresh: a clock moved by hand, a fake network, an empty storage
/// folder and new singletons. Tests, benchmarks and the fuzzer all run inside one.
class World {
public:
    static inline const QString Server = QStringLiteral("http://races.test");

    World();
    virtual ~World();

    /// Ends the singletons and starts with new ones, as the next run of the app would. The storage stays.
    void restart();

    /// Runs the event loop until nothing is left to do without time passing.
    virtual void settle();
    /// Moves the clock, settling after every timer.
    void advance(qint64 ms);
    /// Runs the event loop until the condition holds; false when it does not within some real seconds.
    static bool waitUntil(const std::function<bool()>& condition);

    QTemporaryDir scratch;
    ManualClock clock;
    Folders folders;
    Settings settings;
    FakeHttpClient http;

protected:
    std::optional<SingletonScope> singletons{std::in_place};
};

} // namespace fq::test
