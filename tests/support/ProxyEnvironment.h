/*
 * Saves and clears the proxy variables on construction and puts them back on destruction, so that
 * settings of the machine do not reach a test.
 */
#pragma once

#include <QByteArray>

#include <array>
#include <utility>
#include <vector>

namespace fq::test {

/// Clears the proxy variables of the environment for a test, and sets the one it names.
class ProxyEnvironment {
public:
    explicit ProxyEnvironment(const char* name = nullptr, const QByteArray& proxy = {})
    {
        for (const char* variable : Names) {
            _kept.emplace_back(variable, qgetenv(variable));
            qunsetenv(variable);
        }
        // The name should be one of `Names`, as only those are restored afterwards.
        if (name != nullptr)
            qputenv(name, proxy);
    }
    ~ProxyEnvironment()
    {
        // `qgetenv` gives an empty value for a variable that is not set, so empty ones are unset
        // again.
        for (const auto& [name, value] : _kept)
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value);
    }
    Q_DISABLE_COPY_MOVE(ProxyEnvironment)

private:
    static constexpr std::array Names{"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                      "all_proxy",  "ALL_PROXY",  "no_proxy",    "NO_PROXY"};
    std::vector<std::pair<const char*, QByteArray>> _kept;
};

} // namespace fq::test
