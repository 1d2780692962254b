/*
 * Text is read by a quick path for short decimals, then by Qt's parser for what that path
 * declines; the other functions write, round and narrow doubles with NaN and the infinities in
 * mind.
 */
#include "platform/Numbers.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace fq::Numbers {
namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

/// Plain decimals of up to 15 digits, which is nearly everything in a feed. Both sides of the division
/// are exact, so the result is correctly rounded; it is several times quicker than the general reader.
std::optional<double> fromShortDecimal(QStringView text)
{
    static constexpr std::array Powers{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = !text.isEmpty() && text.front() == u'-';
    qint64 mantissa = 0;
    std::size_t digits = 0;
    std::optional<std::size_t> point;
    for (const QChar c : text.sliced(negative ? 1 : 0)) {
        // With 16 powers in the table, a sixteenth digit, leading zeros included, is left to the
        // general reader.
        if (c >= u'0' && c <= u'9' && digits + 1 < Powers.size()) {
            mantissa = mantissa * 10 + (c.unicode() - u'0');
            ++digits;
        } else if (c == u'.' && !point) {
            point = digits;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    // "-12.50" gives mantissa 1250, 4 digits and point 2, so 1250 / 100 = 12.5; without a point
    // the divisor is 1.
    const double value = static_cast<double>(mantissa) / Powers[digits - point.value_or(digits)];
    return negative ? -value : value;
}

template <class Integer>
Integer toInteger(double value)
{
    using Limits = std::numeric_limits<Integer>;
    if (std::isnan(value))
        return 0;
    // The largest qint64 rounds up to 2^63 as a double, so equality must be caught here too:
    // casting that value would be undefined.
    if (value >= static_cast<double>(Limits::max()))
        return Limits::max();
    return value <= static_cast<double>(Limits::min()) ? Limits::min() : static_cast<Integer>(value);
}

} // namespace

double fromText(QStringView text)
{
    if (const auto value = fromShortDecimal(text))
        return *value;
    text = text.trimmed();
    if (text.isEmpty())
        return 0;
    if (text == u"Infinity" || text == u"-Infinity")
        return text.front() == u'-' ? -Infinity : Infinity;
    // Qt would also take "inf" and "nan".
    if (!text.back().isDigit() && text.back() != u'.')
        return NaN;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // On overflow, as with "1e999", Qt clears ok but returns an infinity, which is kept.
    return ok || std::isinf(value) ? value : NaN;
}

QString toText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0)
        return QStringLiteral("0");
    const bool plain = std::abs(value) >= 1e-6 && std::abs(value) < 1e21;
    return QString::number(value, plain ? 'f' : 'e', QLocale::FloatingPointShortest);
}

QString toFixed(double value, int decimals)
{
    // Negated so that NaN, which fails every comparison, also goes to toText().
    if (!(std::abs(value) < 1e21))
        return toText(value);
    const QString size = QString::number(std::abs(value), 'f', std::clamp(decimals, 0, 20));
    // The sign depends on the rounded text: with one decimal, -0.04 gives "0.0" but -0.06 gives
    // "-0.1".
    return value < 0 && size.toDouble() != 0 ? u'-' + size : size;
}

double roundHalfUp(double value)
{
    const double below = std::floor(value);
    // For an infinity the difference is NaN, the test fails and the infinity is returned.
    return value - below >= 0.5 ? below + 1 : below;
}

double held(double value, double low, double high)
{
    // fmax() returns its other argument when one is NaN, so it must come first for NaN to become
    // low.
    return std::fmin(std::fmax(value, low), high);
}

int toInt(double value)
{
    return toInteger<int>(value);
}

qint64 toInt64(double value)
{
    return toInteger<qint64>(value);
}

} // namespace fq::Numbers
