#pragma once

#include "components/EventItem.h"

namespace fq {

/// An item whose behaviour is C++ and whose looks are a QML layout file beside its class.
///
/// It can be set up before it has any children: they come with `complete`, which a layout that declares the
/// item calls by itself, and which C++ calls after making one.
class LayoutItem : public fq::EventItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using EventItem::EventItem;
    ~LayoutItem() override;

    /// Makes the children, then runs `creationCompleteHandler`. Only the first call counts.
    void complete();

    /// The item of that `objectName` in the layouts; none before they are loaded.
    template <class T = QQuickItem>
    T* part(const QString& name) const
    {
        for (const auto& layout : _layouts) {
            if (T* found = layout->findChild<T*>(name))
                return found;
        }
        return nullptr;
    }

protected:
    virtual void createChildren() = 0;
    virtual void creationCompleteHandler() {}

    /// Loads a layout into `parent`, or into this item. Its root declares `required property <class> view`.
    QQuickItem& loadLayout(const QString& path, QQuickItem* parent = nullptr);

    /// For the destructor of a class whose layout uses one of its members, which would otherwise go first.
    void dropLayouts();

    void componentComplete() override;

private:
    bool _completed = false;
    std::vector<std::unique_ptr<QQuickItem>> _layouts;
};

} // namespace fq
