#pragma once

#include <QString>

namespace fq {

/// A row record that says itself what its row shows.
class IBaseItemRendererData {
public:
    virtual ~IBaseItemRendererData() = default;

    virtual QString label() const = 0;
    virtual QString icon() const = 0;
    virtual QString message() const = 0;
    virtual QString value() const = 0;
    virtual QString index() const = 0;
    virtual bool disclosure() const = 0;
};

} // namespace fq
