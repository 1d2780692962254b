/*
 * Runs the whole app through a launcher in the test window, each launch first ending the one
 * before.
 */
#include "support/screen/AppWorld.h"

#include <stdexcept>

namespace fq::test {

void AppWorld::launch(const QString& configURL)
{
    closeWindow();
    restart();
    _launcher.emplace(window(), configURL);
    if (!waitUntil([this] { return _launcher->application() != nullptr; }))
        throw std::runtime_error("The first frame did not come");
    advance(1001);
}

void AppWorld::dismissSplash()
{
    tap("Continue");
    advance(1000);
}

void AppWorld::openRace(const QString& name)
{
    launch();
    dismissSplash();
    tap(name);
}

void AppWorld::closeWindow()
{
    // The launcher was built on the window, so it goes before the base class ends that.
    _launcher.reset();
    ScreenWorld::closeWindow();
}

} // namespace fq::test
