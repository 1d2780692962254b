/*
 * Runs the race server from the command line until SIGINT or SIGTERM arrives. Options are read and
 * checked before the server is built, and failures travel as exceptions to main, which turns them
 * into exit codes: 2 for an invalid argument, 1 for other errors, 0 after a signal.
 */
#include "race-server/RaceServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <csignal>
#include <iostream>
#include <stdexcept>

namespace {

using namespace fq::demo;

constexpr int DefaultPort = 8642;

int wholeNumber(const QCommandLineParser& parser, const QString& option, int least, int most)
{
    bool isNumber = false;
    // The flag turns false for empty text, for trailing letters as in 12x and for values too large
    // for an int, so all of these are refused like a number out of range.
    const int value = parser.value(option).toInt(&isNumber);
    if (!isNumber || value < least || value > most)
        throw std::invalid_argument(QString("--%1 takes a whole number from %2 to %3")
                                        .arg(option)
                                        .arg(least)
                                        .arg(most)
                                        .toStdString());
    return value;
}

ServerOptions readOptions(const QStringList& arguments)
{
    const RaceOptions defaults;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Serves three invented races on loopback, in place of the organisers' server.");
    parser.addOption({{"h", "help"}, "Show this help."});
    const auto addNumber = [&](const char* name, const char* meaning, int value) {
        // The default is registered as text, so an absent option passes through wholeNumber() like
        // a typed one.
        parser.addOption(
            {name, QString("%1 (default %2).").arg(meaning).arg(value), "N", QString::number(value)});
    };
    addNumber("port", "The port, or 0 for any free one", DefaultPort);
    addNumber("athletes", "Athletes in each race", defaults.athletes);
    addNumber("route-points", "Points in each route", defaults.routePoints);
    addNumber("route-jitter", "Metres from side to side that route points stray", defaults.routeJitter);
    parser.addOption({"no-gzip", "Answer in full even to clients that accept gzip."});
    parser.addOption({"no-validators", "Send no ETag or Last-Modified, and never 304 Not Modified."});

    // Unlike process(), parse() neither exits on an error nor acts on help, so both are handled
    // here.
    if (!parser.parse(arguments))
        throw std::invalid_argument(parser.errorText().toStdString());
    // showHelp() ends the process and does not return, so help wins over stray arguments.
    if (parser.isSet("help"))
        parser.showHelp();
    if (!parser.positionalArguments().isEmpty())
        throw std::invalid_argument("unexpected argument "
                                    + parser.positionalArguments().first().toStdString());
    return {.port = wholeNumber(parser, "port", 0, 65535),
            .race = {wholeNumber(parser, "athletes", 1, 1'000'000),
                     wholeNumber(parser, "route-points", 1, 1'000'000),
                     wholeNumber(parser, "route-jitter", 0, 1000)},
            .logRequests = false,
            .compress = !parser.isSet("no-gzip"),
            .validators = !parser.isSet("no-validators")};
}

} // namespace

int main(int argc, char* argv[])
{
    // Blocked before any thread starts, so that only the wait below receives them.
    sigset_t endings;
    sigemptyset(&endings);
    sigaddset(&endings, SIGINT);
    sigaddset(&endings, SIGTERM);
    // Threads inherit this mask. One started earlier could still take the signal, whose default
    // action kills the process before the server is destroyed.
    pthread_sigmask(SIG_BLOCK, &endings, nullptr);

    const QCoreApplication application(argc, argv);
    try {
        const RaceServer server(readOptions(QCoreApplication::arguments()));
        // The flush matters: main blocks next, and a buffered line would not reach a pipe until
        // exit.
        std::cout << "Listening on " << server.url().toStdString() << std::endl;
        int received = 0;
        sigwait(&endings, &received);
        return 0;
    } catch (const std::invalid_argument& error) {
        // This handler stands first because invalid_argument is also a std::exception and would
        // otherwise end with code 1.
        std::cerr << "race-server: " << error.what() << '\n';
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "race-server: " << error.what() << '\n';
        return 1;
    }
}
