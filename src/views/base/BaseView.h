#pragma once

#include "components/LayoutItem.h"
#include "model/IDisposable.h"
#include "platform/Property.h"

#include <QPointer>

#include <variant>

namespace fq {

class BaseView;
class ViewNavigator;

using ScreenClass = ItemClass<BaseView>;
/// What a navigator hands a screen: nothing, a text, or an object such as a stage or a row.
using ScreenData = std::variant<std::monostate, QString, std::shared_ptr<QObject>>;

/// One kind of event, from one source, on which a screen updates itself.
struct ListViewUpdateData {
    const EventDispatcher* source; ///< Only ever compared.
    std::string_view type;
    Subscription subscription;
};

/// The base of every screen inside a navigator: a title bar above the screen's own content, page-view
/// reports, and disposal when the screen leaves its navigator.
class BaseView : public fq::LayoutItem, public IDisposable {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator")
    Q_PROPERTY(QString title READ title NOTIFY titleBarChanged)
    Q_PROPERTY(QString leftButtonTitle READ leftButtonTitle NOTIFY titleBarChanged)
    Q_PROPERTY(QString backTitle MEMBER _backTitle NOTIFY titleBarChanged)
    Q_PROPERTY(bool canGoBack MEMBER _canGoBack NOTIFY titleBarChanged)
    Q_PROPERTY(bool titleBarVisible MEMBER titleBarVisible CONSTANT)
    Q_PROPERTY(QString leftPicture READ leftPicture CONSTANT)
    Q_PROPERTY(QString rightPicture READ rightPicture CONSTANT)
    Q_PROPERTY(double leftButtonHeight MEMBER leftButtonHeight CONSTANT)
    Q_PROPERTY(double rightButtonHeight MEMBER rightButtonHeight CONSTANT)

public:
    /// Both bubble up to the shell, which answers them for all screens.
    static constexpr EventType<> LeftButtonClicked{"leftButtonClicked"};
    static constexpr EventType<> RightButtonClicked{"rightButtonClicked"};

    static constexpr double leftButtonHeight = 35;
    static constexpr double rightButtonHeight = 35;

    /// Whether the navigator discards the screen while it is covered, and makes a new one on return.
    enum class DestructionPolicy { Never, Auto };

    /// Sends "Android:" and the name, unless the name or the analytics account is empty.
    static void reportPageView(const QString& name);
    void reportPageView() const { reportPageView(baseName); }

    /// Overrides call this first.
    void dispose() override;
    bool goBack() override;

    const ScreenData& data() const { return _data; }
    virtual void setData(const ScreenData& data) { _data = data; }
    /// The data, when it is an object of that class.
    template <class T>
    std::shared_ptr<T> dataAs() const
    {
        const auto* object = std::get_if<std::shared_ptr<QObject>>(&_data);
        return object ? std::dynamic_pointer_cast<T>(*object) : nullptr;
    }

    ViewNavigator* navigator() const;
    void setNavigator(ViewNavigator* navigator);

    const QString& title() const { return _title; }
    virtual void setTitle(const QString& title) { assign(this, _title, title, &BaseView::titleBarChanged); }
    /// The left button is hidden while this is empty.
    const QString& leftButtonTitle() const { return _leftButtonTitle; }
    void setLeftButtonTitle(const QString& text)
    {
        assign(this, _leftButtonTitle, text, &BaseView::titleBarChanged);
    }
    void setBackTitle(const QString& text) { assign(this, _backTitle, text, &BaseView::titleBarChanged); }
    static QString leftPicture();
    static QString rightPicture();

    /// Calls `updateHandler` on every such event. Registering a pair again changes nothing.
    template <class Payload>
    void addUpdateEvent(EventDispatcher& source, EventType<Payload> type)
    {
        removeUpdateEvent(source, type);
        _updates.push_back({&source, type.name, source.addEventListener(type, [this] { updateHandler(); })});
    }
    template <class Payload>
    void removeUpdateEvent(const EventDispatcher& source, EventType<Payload> type)
    {
        std::erase_if(_updates, [&](const auto& update) {
            return update.source == &source && update.type == type.name;
        });
    }
    void removeAllUpdateEvents() { _updates.clear(); }

    Q_INVOKABLE void backButtonClicked();
    Q_INVOKABLE void leftButtonClicked();
    Q_INVOKABLE void rightButtonClicked();

    QString baseName; ///< The page name that the screen reports whenever it is shown.
    DestructionPolicy destructionPolicy = DestructionPolicy::Never;
    bool titleBarVisible = true; ///< Read when the screen is completed.

signals:
    void titleBarChanged();

protected:
    /// Overrides call this, then `loadLayout(path, content())`.
    void createChildren() override;
    void creationCompleteHandler() override;
    virtual void navigatorChanged();
    virtual void updateHandler() {}

    /// The area below the title bar.
    QQuickItem* content() const { return part("content"); }

    /// Ends with `dispose`, so a disposed screen hears nothing more and is handed no race again.
    Subscriptions& subscriptions() { return _subscriptions; }

private:
    ScreenData _data;
    QPointer<ViewNavigator> _navigator;
    QString _title;
    QString _leftButtonTitle;
    QString _backTitle;
    bool _canGoBack = false;
    std::vector<ListViewUpdateData> _updates;
    Subscriptions _subscriptions;
};

} // namespace fq
