#pragma once

#include "platform/EventDispatcher.h"
#include "support/World.h"

#include <gmock/gmock.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.toStdString() << '"';
}
QT_END_NAMESPACE

namespace fq::test {

/// The base of every test's fixture: a test that runs in a world of its own.
template <class SomeWorld = World>
class Fixture : public testing::Test, public SomeWorld {};

/// Notes the types of the events that it is told to watch, in the order they come.
class EventLog {
public:
    template <class... Types>
    void watch(EventDispatcher& source, Types... types)
    {
        (_subscriptions << ... << source.addEventListener(types, [this](const Event& event) {
            _types.emplace_back(event.type);
        }));
    }

    /// What came since the last call.
    std::vector<std::string> take() { return std::exchange(_types, {}); }

private:
    std::vector<std::string> _types;
    Subscriptions _subscriptions;
};

} // namespace fq::test
