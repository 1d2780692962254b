#pragma once

#include "views/FernaquilApplication.h"

class QQuickWindow;

namespace fq {

/// Runs the app in a window: the preloader first, and the shell once that has been seen.
/// It also scales both for the screen's density, and passes the Back key on.
class Launcher : public QObject {
public:
    explicit Launcher(QQuickWindow& window, QString configURL = {});

    /// None until the first frame is on screen.
    ApplicationBaseView* application() const { return _application.get(); }

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void prepareApplication();
    void startApplication();

    QString _configURL;
    EventItem _root;
    ItemPtr<BetterPreloader> _preloader;
    std::unique_ptr<ApplicationBaseView> _application;
    Subscription _preloaderComplete;
};

} // namespace fq
