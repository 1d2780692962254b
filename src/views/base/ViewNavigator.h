#pragma once

#include "views/base/BaseView.h"

namespace fq {

/// A stack of screens, of which the top one shows. A screen is made when it is first needed.
class ViewNavigator : public fq::EventItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit ViewNavigator(ScreenClass firstView);
    ~ViewNavigator() override;

    /// An inactive navigator is off the display, and so is its screen. It starts inactive.
    void setActive(bool active);

    /// The context becomes the new screen's title.
    void pushView(ScreenClass screenClass, ScreenData data = {},
                  std::optional<QString> context = std::nullopt);
    /// The first screen always stays.
    void popView();
    void popToFirstView();

    int length() const { return static_cast<int>(_stack.size()); }
    /// None when the top screen has not been made yet, or has been discarded.
    BaseView* activeView() const { return _stack.back().view.get(); }
    const std::optional<QString>& context() const { return _stack.back().context; }

private:
    struct Entry {
        ScreenClass screenClass;
        ScreenData data;
        std::optional<QString> context;
        ItemPtr<BaseView> view;
    };

    void showTop();
    void hideTop();
    void popTo(int remaining);
    static void discard(Entry& entry);

    std::vector<Entry> _stack;
    bool _active = false;
};

} // namespace fq
