#pragma once

#include <QtGlobal>

#include <memory>
#include <type_traits>
#include <vector>

namespace fq {

/// Owns the singletons that are made on first use, and ends them, newest first, when it ends.
/// `main` holds one for the run; each test holds its own.
class SingletonScope {
public:
    SingletonScope();
    ~SingletonScope();
    Q_DISABLE_COPY_MOVE(SingletonScope)

    static void adopt(std::shared_ptr<void> singleton);

private:
    static inline SingletonScope* _current = nullptr;
    std::vector<std::shared_ptr<void>> _singletons;
};

/// Makes the newest living `T` reachable as `T::instance()`.
///
/// A `T` with a default constructor is made on first use. Any other (an interface, or a service that
/// needs arguments) is made beforehand by `main` or by a test, which is how a fake takes its place.
template <class T>
class Singleton {
public:
    static T& instance()
    {
        if constexpr (std::is_default_constructible_v<T>) {
            if (!_current)
                SingletonScope::adopt(std::make_shared<T>());
        }
        if (!_current)
            qFatal("Used before it was made: %s", Q_FUNC_INFO);
        return static_cast<T&>(*_current);
    }

    Q_DISABLE_COPY_MOVE(Singleton)

protected:
    Singleton() : _previous(_current) { _current = this; }
    ~Singleton() { _current = _previous; }

private:
    static inline Singleton* _current = nullptr;
    Singleton* _previous;
};

} // namespace fq
