/*
 * Declares the delegate that QML fills through properties, and whose change signals drive the
 * renderer it owns.
 */
#pragma once

#include "components/BetterList.h"

#include <QPointer>

namespace fq {

/// What Qt's list view makes and reuses for each row in view: it holds the row's renderer.
class ListRow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(fq::BetterList* list READ list WRITE setList NOTIFY entryChanged)
    Q_PROPERTY(QVariant entry MEMBER _entry WRITE setEntry NOTIFY entryChanged)
    Q_PROPERTY(bool pressed MEMBER _pressed NOTIFY pressedChanged)
    Q_PROPERTY(bool pooled MEMBER _pooled NOTIFY entryChanged)
    Q_PROPERTY(bool selected MEMBER _selected NOTIFY shownChanged)
    Q_PROPERTY(QString accessibleName MEMBER _accessibleName NOTIFY shownChanged)

public:
    using QQuickItem::QQuickItem;
    // Lets the renderer give up its data and be disposed of while this row's members still exist.
    ~ListRow() override { discardRenderer(); }

    BetterList* list() const { return _list; }
    void setList(BetterList* list) { _list = list; }
    void setEntry(const QVariant& entry);

signals:
    void entryChanged();
    void pressedChanged();
    void shownChanged();

protected:
    void componentComplete() override;

private:
    // Null once the object is gone, because the entry holds it weakly; `handData` then passes null
    // to the renderer.
    RowPtr row() const { return _entry.value<std::weak_ptr<QObject>>().lock(); }
    void remakeRenderer();
    void discardRenderer();
    void handData();
    void handState();

    QPointer<BetterList> _list;
    QVariant _entry;
    bool _pressed = false;
    // Announced by `entryChanged`, so a change runs `handData`, which hides the renderer and takes
    // its data while this is true.
    bool _pooled = false;
    // Copied from the list by `handState`, so that QML can bind to it.
    bool _selected = false;
    QString _accessibleName;
    ItemPtr<ItemRenderer> _renderer;
};

} // namespace fq
