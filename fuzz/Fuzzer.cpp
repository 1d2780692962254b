/*
 * Mutates XML for libFuzzer and runs each input. The mutator edits a copy, by value or by whole
 * element, and hands the bytes to libFuzzer's own mutator when no such edit applies or the result
 * is too long. The entry point passes each input to `exercise` with a world shared by all the
 * runs.
 */
#include "Exercise.h"

#include <QCoreApplication>

#include <algorithm>
#include <random>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

constexpr qsizetype MaxGrowth = 24;

/// The element that begins at `begin`, provided that it holds none of its own name.
QByteArray elementAt(const QByteArray& xml, qsizetype begin)
{
    const qsizetype tagEnd = xml.indexOf('>', begin);
    if (begin < 0 || tagEnd < 0)
        return {};
    const QByteArray tag = xml.sliced(begin, tagEnd + 1 - begin);
    if (tag.endsWith("/>"))
        return tag;
    // For `<leg id="2">` this gives `</leg>`: the brackets go, then whatever follows the first
    // space.
    const QByteArray closing = "</" + tag.chopped(1).sliced(1).split(' ').front() + '>';
    const qsizetype end = xml.indexOf(closing, tagEnd);
    return end < 0 ? QByteArray() : xml.sliced(begin, end + closing.size() - begin);
}

/// Changes the first value after `from`: an attribute, a text, or one number of a list.
void mutateValue(QByteArray& xml, qsizetype from, bool afresh)
{
    // Space and comma count too, so one number of "3,4 5,6" changes and its neighbours stay. In
    // `<a n="12">`, a search from the `=` picks 12.
    const auto isDelimiter = [](char c) { return QByteArrayView("<>\", ").contains(c); };
    const auto begin = std::find_if(xml.cbegin() + from, xml.cend(), isDelimiter);
    if (begin == xml.cend())
        return;
    const qsizetype place = begin + 1 - xml.cbegin();
    const qsizetype length = std::find_if(begin + 1, xml.cend(), isDelimiter) - (begin + 1);
    QByteArray value = afresh || length == 0 ? "0" : xml.sliced(place, length);
    const qsizetype size = value.size();
    // The mutator works in place and needs the spare room; the size it returns then trims the
    // value.
    value.resize(size + MaxGrowth);
    value.resize(static_cast<qsizetype>(
        LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(value.data()), size, value.size())));
    xml.replace(place, length, value);
}

} // namespace

/// Changing bytes blindly seldom leaves well-formed XML, so most changes are to one value or a whole element.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned seed)
{
    std::minstd_rand random(seed);
    const auto choice = random() % 10;
    if (choice == 0 || size == 0)
        return LLVMFuzzerMutate(data, size, maxSize);

    QByteArray xml(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto anywhere = [&] { return static_cast<qsizetype>(random() % size); };
    const qsizetype tag = xml.lastIndexOf('<', anywhere());
    const QByteArray element = elementAt(xml, tag);
    // 1 removes the element, 2 doubles it where it stands, 3 copies it behind a random `>`, or to
    // the front if none follows.
    if (choice > 3 || element.isEmpty())
        mutateValue(xml, anywhere(), choice % 2 == 0);
    else if (choice == 1)
        xml.remove(tag, element.size());
    else
        xml.insert(choice == 2 ? tag : xml.indexOf('>', anywhere()) + 1, element);

    // `data` is still unchanged here, so the fallback starts from the original input.
    if (static_cast<std::size_t>(xml.size()) > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::ranges::copy(xml, data);
    return xml.size();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static char name[] = "fernaquil-fuzz";
    static char* argv[] = {name, nullptr};
    // QCoreApplication keeps a reference to `argc`, so it has to live as long as the application.
    static int argc = 1;
    static const QCoreApplication application(argc, argv);
    static fq::test::World world;

    fq::fuzz::exercise(world, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
