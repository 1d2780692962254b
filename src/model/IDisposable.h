#pragma once

namespace fq {

/// Something that can let go of its listeners, timers and data before it is dropped.
class IDisposable {
public:
    virtual ~IDisposable() = default;

    virtual void dispose() = 0;
};

} // namespace fq
