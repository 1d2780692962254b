#pragma once

#include "model/ModelEvents.h"
#include "support/FakeGeolocation.h"
#include "support/served/ServedWorld.h"
#include "views/base/ViewNavigator.h"

#include <QQuickWindow>

namespace fq {
class ListView;
}

namespace fq::test {

/// A served world with a real window, and the means to look at it and tap it as a user would.
class ScreenWorld : public ServedWorld {
public:
    explicit ScreenWorld(demo::RaceOptions race = {.athletes = 40, .routePoints = 600},
                         bool bareServer = false);
    explicit ScreenWorld(demo::ServerOptions options);
    ~ScreenWorld() override;

    /// Also lays the items out, as the next frame would.
    void settle() override;

    /// Made, at 400 by 800, when first asked for.
    QQuickWindow& window();
    void resize(int width, int height);
    /// As the system sets it when the app goes to the background and back. Nothing else changes it here.
    static void setApplicationState(Qt::ApplicationState state);
    /// Ends the window with everything in it.
    virtual void closeWindow();

    /// Shows a screen by itself, as the first of a navigator that fills the window.
    template <class Screen>
    Screen& show()
    {
        return static_cast<Screen&>(showScreen(classOf<Screen>()));
    }
    ViewNavigator& navigator() { return *_navigator; }

    /// Loads one of the server's races, with its athletes, without any screen.
    TourPtr loadRace(int id);
    /// The loaded race's athlete for one of the server's entrants.
    AthletePtr entrant(int index) const;

    /// The topmost item on screen whose accessible name or `objectName` this is; none when there is none.
    QQuickItem* find(const QString& name);
    bool shows(const QString& name) { return find(name) != nullptr; }
    /// Every text on screen, whether or not something covers it.
    QStringList texts();
    /// The labels of the rows that a list screen shows, in order, once it has settled.
    QStringList labelsOf(const ListView& screen);

    /// Taps go through the window, so whatever covers the item gets them. Throws when there is no such item.
    void tap(const QString& name);
    void tapAt(QPointF scenePosition);
    void drag(QPointF from, QPointF to);
    void type(const QString& text);
    void press(Qt::Key key);
    QImage screenshot();
    /// Lets the window come to rest, runs the action, and counts the frames that follow.
    int framesDrawnBy(const std::function<void()>& action);

    FakeGeolocation geolocation;

private:
    BaseView& showScreen(ScreenClass screenClass);
    std::vector<QQuickItem*> itemsOnScreen();

    std::unique_ptr<QQuickWindow> _window;
    std::unique_ptr<ViewNavigator> _navigator;
};

} // namespace fq::test
