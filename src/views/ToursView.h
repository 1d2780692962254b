#pragma once

#include "views/base/ListView.h"

namespace fq {

/// The races list, from which the user picks the race to follow.
class ToursView : public ListView {
public:
    ToursView();

    /// Shows the "cancel" button, which leads back to the tabs.
    void offerCancel() { setLeftButtonTitle("cancel"); }
    bool goBack() override;

protected:
    void creationCompleteHandler() override;
};

} // namespace fq
