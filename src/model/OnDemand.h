#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace fq {

/// Content that costs nothing until it is read: the first read requests it, and the release by its last
/// user unloads it. It is always the same object, which an unload only empties.
template <class Content>
class OnDemand {
public:
    using Pointer = std::shared_ptr<Content>;

    /// `unloaded` empties the content and tells the world.
    OnDemand(Pointer content, std::function<void()> requested, std::function<void(Content&)> unloaded)
        : _content(std::move(content)), _onRequested(std::move(requested)), _onUnloaded(std::move(unloaded))
    {}

    Pointer read()
    {
        if (!std::exchange(_requested, true))
            _onRequested();
        return _content;
    }

    /// For the owner: as it stands, without requesting it.
    Content& held() const { return *_content; }

    Pointer acquire()
    {
        ++_users;
        return read();
    }

    void release()
    {
        if (--_users == 0)
            unload();
    }

    void unload()
    {
        if (std::exchange(_requested, false))
            _onUnloaded(*_content);
    }

private:
    Pointer _content;
    std::function<void()> _onRequested;
    std::function<void(Content&)> _onUnloaded;
    int _users = 0;
    bool _requested = false;
};

} // namespace fq
