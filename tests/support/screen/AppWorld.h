#pragma once

#include "support/FakeLifeCycle.h"
#include "support/screen/ScreenWorld.h"
#include "views/Launcher.h"

namespace fq::test {

/// The whole app in the window, started as `main` starts it.
class AppWorld : public ScreenWorld {
public:
    static inline const QString Triathlon = QStringLiteral("Heron Point Triathlon");
    static inline const QString RunRace = QStringLiteral("Meadowlark Foothills Run");
    static inline const QString StageRace = QStringLiteral("Tour of the Thin Air");

    using ScreenWorld::ScreenWorld;
    ~AppWorld() override { AppWorld::closeWindow(); }

    /// Starts the app and waits for the splash screen. One that is running ends first; the storage stays.
    void launch(const QString& configURL = {});
    /// Taps on to the races list, which takes one second.
    void dismissSplash();
    /// Launches, and picks the race of that name.
    void openRace(const QString& name);
    void closeWindow() override;

    ApplicationBaseView& app() { return *_launcher->application(); }

    FakeLifeCycle lifeCycle;

private:
    std::optional<Launcher> _launcher;
};

} // namespace fq::test
