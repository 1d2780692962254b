/*
 * Brings the app up in stages inside one window. The constructor sizes a scaled root item and
 * shows the preloader in it; the first frame on screen triggers building the shell, and the
 * preloader's completion event then puts the shell in its place. The shell must exist before that
 * event arrives, since it is used without a test.
 */
#include "views/Launcher.h"

#include "components/CustomRuntimeDPIProvider.h"
#include "components/Layouts.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace fq {

Launcher::Launcher(QQuickWindow& window, QString configURL)
    : _configURL(std::move(configURL)), _root(window.contentItem()),
      _preloader(makeItem<BetterPreloader>(_root))
{
    constexpr QSize IconSize(128, 128);
    window.setTitle("Fernaquil");
    window.setColor(Qt::black);
    window.setIcon(QPixmap::fromImage(PictureCache::instance().builtIn("logo", IconSize)));
    window.installEventFilter(this);

    const CustomRuntimeDPIProvider density(*window.screen());
    _root.setTransformOrigin(QQuickItem::TopLeft);
    _root.setScale(density.extraScale());
    const auto fit = [this, &window] {
        // The root is scaled about its top left corner, so its own size must shrink to match: a
        // window 1200 wide at scale 1.5 needs a root 800 wide.
        _root.setSize(QSizeF(window.size()) / _root.scale());
        // Resizing goes on after the preloader has been dropped.
        if (_preloader)
            _preloader->setSize(_root.size());
    };
    connect(&window, &QWindow::widthChanged, this, fit);
    connect(&window, &QWindow::heightChanged, this, fit);
    fit();

    _preloader->setParentItem(&_root);
    _preloader->initialize(fernaquil::startUpSettings(density.runtimeDPI()));
    _preloaderComplete =
        _preloader->addEventListener(BetterPreloader::Complete, [this] { startApplication(); });
    // Queued, because the signal can come from the render thread and items must be made on this
    // object's thread. Single shot, or every frame would build another shell.
    connect(&window, &QQuickWindow::frameSwapped, this, &Launcher::prepareApplication,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

bool Launcher::eventFilter(QObject* /*watched*/, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // A key that nothing handles is passed on to the window.
    return (key == Qt::Key_Back || key == Qt::Key_Escape) && _root.goBack();
}

// The QML engine starts only now, while the picture has to be shown anyway.
void Launcher::prepareApplication()
{
    _preloader->frameShown();
    Layouts::instance().theme().setProperty("extraScale", _root.scale());
    _application = std::make_unique<fernaquil>();
    // Set before the preloader is told that initialization is complete, as that leads to the
    // shell's start.
    _application->configURL = _configURL;
    _preloader->initializationComplete();
}

void Launcher::startApplication()
{
    _application->fill(_root);
    // The picture is moved out before the preloader that owns it is dropped.
    _application->applicationCompleteHandler(std::move(_preloader->splashImage));
    _preloader.reset();
}

} // namespace fq
