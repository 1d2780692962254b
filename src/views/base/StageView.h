#pragma once

#include "views/base/BaseView.h"
#include "views/base/StageHolder.h"

namespace fq {

/// A screen that shows one stage: the one it is handed as its data, or through `setStagey`.
class StageView : public fq::BaseView, public StageHolder<StageView> {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(fq::StagePtr stagey READ stagey WRITE setStagey NOTIFY stageyChanged)

public:
    void setData(const ScreenData& data) override
    {
        BaseView::setData(data);
        takeStageFromData();
    }

signals:
    void stageyChanged();
};

} // namespace fq
