#include "platform/Singleton.h"

namespace fq {

SingletonScope::SingletonScope()
{
    Q_ASSERT(!_current);
    _current = this;
}

SingletonScope::~SingletonScope()
{
    while (!_singletons.empty()) {
        // Out of the list before it ends, since ending it may make another singleton.
        const auto newest = std::move(_singletons.back());
        _singletons.pop_back();
    }
    _current = nullptr;
}

void SingletonScope::adopt(std::shared_ptr<void> singleton)
{
    if (!_current)
        qFatal("A singleton was used outside a SingletonScope");
    _current->_singletons.push_back(std::move(singleton));
}

} // namespace fq
