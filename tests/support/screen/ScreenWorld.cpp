/*
 * Opens a real window on the served world, finds items by walking the item tree, and sends mouse
 * and key events to the window. Lookups by name or text settle first, so that the items are laid
 * out before the tree is read. The input methods settle afterwards, so that the next call sees
 * their effect. The window is made on first use, and a screen shown by itself lives in a navigator
 * that fills it.
 */
#include "support/screen/ScreenWorld.h"

#include "model/Sovrell.h"
#include "views/base/ListView.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

#include <stdexcept>

namespace fq::test {
namespace {

/// Chromium's items have no type information, which the sanitizer takes for a fault.
QList<QQuickItem*> childrenOf(const QQuickItem& item)
{
    return item.inherits("QQuickWebEngineView") ? QList<QQuickItem*>() : item.childItems();
}

void collectVisible(QQuickItem& item, const QRectF& view, std::vector<QQuickItem*>& items)
{
    if (!item.isVisible())
        return;
    const QRectF rect = item.mapRectToScene(item.boundingRect());
    // The centre decides: an item partly out of view counts while its centre is inside. Its
    // children are visited either way, since they may lie outside their parent.
    if (view.contains(rect.center()))
        items.push_back(&item);
    // Only a clipping item narrows the view. If a clipped list spans y 100 to 300, a row centred
    // at y 350 is left out, though the window is 800 high.
    for (QQuickItem* child : childrenOf(item))
        collectVisible(*child, item.clip() ? view & rect : view, items);
}

void layOut(QQuickItem& item)
{
    const QList<QQuickItem*> children = childrenOf(item);
    // Laying out one child may delete another, so the children are held by guarded pointers, which
    // turn null.
    for (const QPointer<QQuickItem>& child : QList<QPointer<QQuickItem>>(children.begin(), children.end())) {
        if (child && child->isVisible())
            layOut(*child);
    }
    // Polished after its children, as its own layout may depend on their sizes.
    item.ensurePolished();
}

QString accessibleName(QQuickItem* item)
{
    const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace

ScreenWorld::ScreenWorld(demo::RaceOptions race, bool bareServer) : ServedWorld(race, bareServer)
{
    Sovrell::debug = false;
}

ScreenWorld::ScreenWorld(demo::ServerOptions options) : ServedWorld(std::move(options))
{
    Sovrell::debug = false;
}

ScreenWorld::~ScreenWorld()
{
    // A destructor does not reach overrides in derived classes, so a class with its own
    // `closeWindow` has to call that in its own destructor. The items may still use the
    // singletons, which therefore go last.
    ScreenWorld::closeWindow();
    singletons.reset();
}

void ScreenWorld::settle()
{
    ServedWorld::settle();
    if (!_window)
        return;
    // Twice, since an item that has been laid out may make others or change their sizes.
    layOut(*_window->contentItem());
    layOut(*_window->contentItem());
}

QQuickWindow& ScreenWorld::window()
{
    if (!_window) {
        _window = std::make_unique<QQuickWindow>();
        _window->setColor(Qt::black);
        _window->resize(400, 800);
        _window->show();
        _window->requestActivate();
        if (!waitUntil([this] { return _window->isExposed() && _window->isActive(); }))
            throw std::runtime_error("The window did not open");
    }
    return *_window;
}

void ScreenWorld::resize(int width, int height)
{
    window().resize(width, height);
    // The scene takes on the new size only when the window's resize event arrives.
    waitUntil([&] { return window().contentItem()->size() == QSizeF(width, height); });
    screenshot();
}

void ScreenWorld::setApplicationState(Qt::ApplicationState state)
{
    // Delivered synchronously, so the change has been handled when this returns.
    QWindowSystemInterface::handleApplicationStateChanged<QWindowSystemInterface::SynchronousDelivery>(state);
}

void ScreenWorld::closeWindow()
{
    _navigator.reset();
    _window.reset();
    // Objects given to `deleteLater` would otherwise live on until an event loop gets to them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TourPtr ScreenWorld::loadRace(int id)
{
    Sovrell::instance().loadWithTourID(id);
    settle();
    return Sovrell::instance().tour();
}

AthletePtr ScreenWorld::entrant(int index) const
{
    // Needs a loaded race. The index follows the server's order of entrants, and the `imei` leads
    // from there to the app's athlete.
    const TourPtr tour = Sovrell::instance().tour();
    return tour->getAthleteByBib(server.site().entrants(static_cast<int>(tour->tour_id)).at(index).imei);
}

QQuickItem* ScreenWorld::find(const QString& name)
{
    settle();
    const auto items = itemsOnScreen();
    // Searched from the back, so that a child wins over its parent, and a later sibling over an
    // earlier one, when both have the name.
    const auto found = std::find_if(items.rbegin(), items.rend(), [&](QQuickItem* item) {
        return item->objectName() == name || accessibleName(item) == name;
    });
    return found == items.rend() ? nullptr : *found;
}

QStringList ScreenWorld::texts()
{
    settle();
    QStringList found;
    for (const QQuickItem* item : itemsOnScreen()) {
        if (const QString text = item->property("text").toString();
            item->inherits("QQuickText") && !text.isEmpty())
            found.append(text);
    }
    return found;
}

QStringList ScreenWorld::labelsOf(const ListView& screen)
{
    settle();
    QStringList labels;
    // Reads the model's rows rather than the items, so rows scrolled out of view are included.
    for (int row = 0; row < screen.list()->count(); ++row)
        labels << screen.list()->model()->rowAt(row)->property("label").toString();
    return labels;
}

void ScreenWorld::tap(const QString& name)
{
    screenshot();
    const QQuickItem* item = find(name);
    if (!item)
        throw std::runtime_error(("No \"" + name + "\" to tap among: " + texts().join(" | ")).toStdString());
    // An item is found only while its centre is in view, so this point lies on screen.
    tapAt(item->mapToScene(item->boundingRect().center()));
}

void ScreenWorld::tapAt(QPointF scenePosition)
{
    QTest::mouseClick(&window(), Qt::LeftButton, {}, scenePosition.toPoint());
    settle();
}

void ScreenWorld::drag(QPointF from, QPointF to)
{
    // The delays only stamp the events. The finger rests before it lifts, so nothing glides on.
    constexpr int Steps = 20;
    QTest::mousePress(&window(), Qt::LeftButton, {}, from.toPoint());
    // A drag of 100 pixels makes 20 moves of 5, the last of them at the end point itself.
    for (int step = 1; step <= Steps; ++step)
        QTest::mouseMove(&window(), (from + (to - from) * step / Steps).toPoint(), 10);
    QTest::mouseRelease(&window(), Qt::LeftButton, {}, to.toPoint(), 500);
    settle();
}

void ScreenWorld::type(const QString& text)
{
    // The character travels as the event's text, so it needs no matching key code.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, &window(), Qt::Key_unknown, QString(c), {});
    settle();
}

void ScreenWorld::press(Qt::Key key)
{
    QTest::keyClick(&window(), key);
    settle();
}

QImage ScreenWorld::screenshot()
{
    settle();
    return window().grabWindow();
}

int ScreenWorld::framesDrawnBy(const std::function<void()>& action)
{
    // Qt's animations run in real time. The pause is longer than a step of the slowest of them.
    constexpr int Pause = 300;
    constexpr int EndlessAfter = 20;
    QSignalSpy frames(&window(), &QQuickWindow::afterAnimating);
    const auto comeToRest = [&] {
        // No count equals -1, so at least one pause is made. The wait ends when a pause brings no
        // new frame, or after 20 pauses, about 6 seconds, if something animates without end.
        qsizetype seen = -1;
        for (int pauses = 0; seen != frames.size() && pauses < EndlessAfter; ++pauses) {
            seen = frames.size();
            QTest::qWait(Pause);
        }
    };
    comeToRest();
    // Frames drawn before the action do not count.
    frames.clear();
    action();
    comeToRest();
    return static_cast<int>(frames.size());
}

BaseView& ScreenWorld::showScreen(ScreenClass screenClass)
{
    _navigator = std::make_unique<ViewNavigator>(std::move(screenClass));
    _navigator->fill(*window().contentItem());
    _navigator->setActive(true);
    settle();
    return *_navigator->activeView();
}

std::vector<QQuickItem*> ScreenWorld::itemsOnScreen()
{
    std::vector<QQuickItem*> items;
    collectVisible(*window().contentItem(), window().contentItem()->boundingRect(), items);
    return items;
}

} // namespace fq::test
