#pragma once

#include "components/LayoutItem.h"

namespace fq {

/// A pop-up menu of titles and numbered buttons. It stays open until its caller hides or drops it.
class MenuView : public fq::LayoutItem {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen that shows it")
    Q_PROPERTY(QVariantList entries MEMBER _entries NOTIFY entriesChanged)

public:
    /// A button was tapped; `buttonIndex` tells which.
    static constexpr EventType<> Clicked{"clicked"};

    void reset();
    void addTitle(const QString& text);
    /// Gives the button's number: buttons count from 0, and titles do not count.
    int addItem(const QString& title);

    void show(QQuickItem& parent);
    void hide() { setParentItem(nullptr); }
    /// Taps the last button, which every menu keeps for "Cancel".
    bool goBack() override;

    Q_INVOKABLE void buttonClicked(int number);

    int buttonIndex = -1;

signals:
    void entriesChanged();

protected:
    void createChildren() override;

private:
    void add(const QString& text, int number);

    QVariantList _entries;
    int _itemCount = 0;
};

} // namespace fq
