/*
 * Runs the race server and the app as real processes, drives the app's window with xdotool and
 * measures both through /proc. Control of the app goes by sight: a step taps or types, then polls
 * screenshots until enough pixels of a known colour appear in a known area. The areas and tap
 * positions are fixed pixels within the window, so they must change together with the app's
 * layout. Whatever does not happen in time ends in an exception from `require`.
 */
#include "support/processes/Programs.h"

#include "support/World.h"

#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <stdexcept>
#include <unistd.h>

namespace fq::test {
namespace {

constexpr QRgb Accent = 0xFE8A15;
constexpr QRgb White = 0xFFFFFF;
constexpr QRect SearchBox(16, 68, 368, 48);
constexpr QRect FirstRow(0, 130, 400, 52);
constexpr QRect SecondRow(0, 210, 400, 60);

void require(bool condition, const QString& what)
{
    if (!condition)
        throw std::runtime_error(("Waited in vain for " + what).toStdString());
}

QByteArray xdotool(const QStringList& arguments)
{
    // A tool that does not start or finish throws. One that finds nothing just returns empty
    // output, which the search for the window reads as 0 and tries again.
    QProcess tool;
    tool.start("xdotool", arguments);
    require(tool.waitForFinished(), "xdotool");
    return tool.readAllStandardOutput().trimmed();
}

QByteArray processFile(qint64 id, const char* name)
{
    QFile file(QString("/proc/%1/%2").arg(id).arg(name));
    require(file.open(QIODevice::ReadOnly), file.fileName());
    return file.readAll();
}

int countPixels(const QImage& image, QRgb colour, const QRect& area)
{
    int count = 0;
    // Clipping keeps `pixel` within the image; an area wholly outside it counts as 0.
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += (image.pixel(x, y) & RGB_MASK) == colour ? 1 : 0;
    }
    return count;
}

/// Looks a few times a second by default, which leaves the processor to the program that is being watched.
bool eventually(const std::function<bool()>& condition, int every = 100)
{
    // The pause comes before each look, so even a condition that already holds costs `every`
    // milliseconds.
    return World::waitUntil([&] {
        QThread::msleep(every);
        return condition();
    });
}

} // namespace

Program::Program(const QString& name, const QStringList& arguments, const QStringList& environment)
{
    QStringList inherited = QProcess::systemEnvironment();
    // An entry without "=" removes that variable, and one with it sets it: {"A", "B=1"} starts the
    // program without A and with B as 1. Comparing with the "=" included keeps a variable AB from
    // going along with A.
    for (const QString& name : environment) {
        if (!name.contains(u'='))
            inherited.removeIf([&](const QString& entry) { return entry.startsWith(name + u'='); });
    }
    setEnvironment(inherited + environment.filter("="));
    start(QCoreApplication::applicationDirPath() + '/' + name, arguments);
    require(waitForStarted(), name);
}

Program::~Program()
{
    // Gives the program time to end by itself, since the destructor of QProcess kills one that is
    // still running.
    terminate();
    waitForFinished();
}

double Program::peakMegabytes() const
{
    // A line "VmHWM: 51200 kB" gives 51200 / 1024 = 50.
    return QString(processFile(processId(), "status")).section("VmHWM:", 1).section("kB", 0, 0).toDouble()
           / 1024;
}

double Program::residentMegabytes() const
{
    return QString(processFile(processId(), "status")).section("VmRSS:", 1).section("kB", 0, 0).toDouble()
           / 1024;
}

void Program::resetPeak() const
{
    // Writing 5 here makes Linux set the peak back to the present resident size, so
    // `peakMegabytes` then covers only what follows.
    QFile file(QString("/proc/%1/clear_refs").arg(processId()));
    require(file.open(QIODevice::WriteOnly) && file.write("5") == 1, file.fileName());
}

double Program::processorSeconds() const
{
    // Counted from 0, these fields are the user and system time in clock ticks: 250 and 50 at 100
    // ticks a second make 3 seconds. Splitting at spaces relies on a program name without any, as
    // the name is the second field.
    const QByteArrayList fields = processFile(processId(), "stat").split(' ');
    return (fields[13].toDouble() + fields[14].toDouble()) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

ServerProgram::ServerProgram(demo::RaceOptions race)
    : Program("race-server",
              {"--port", "0", "--athletes", QString::number(race.athletes), "--route-points",
               QString::number(race.routePoints), "--route-jitter", QString::number(race.routeJitter)})
{
    // Port 0 lets the system choose a free port, so the URL is known only from the last word of
    // the first line that the server prints.
    require(waitForReadyRead(), "the race server");
    url = readLine().trimmed().split(' ').last();
}

AppProgram::AppProgram(const QString& serverUrl, const QString& storage, const QStringList& environment)
    : Program("fernaquil",
              {"--server", serverUrl, "--storage", storage, "--street-tiles",
               serverUrl + "/tiles/street/{z}/{x}/{y}.png"},
              environment)
{
    const auto findWindow = [this] {
        _window = xdotool({"search", "--onlyvisible", "--pid", QString::number(processId())}).toULongLong();
        return _window != 0;
    };
    require(eventually(findWindow), "the window");
    xdotool({"windowfocus", QString::number(_window)});
}

void AppProgram::openRace(const QString& word)
{
    // Each wait makes sure that the screen is ready for the next tap, which would otherwise be
    // lost or land on the wrong screen.
    waitFor("the splash screen to be ready", Accent, {100, 680, 200, 48}, 30);
    tap(200, 400);
    waitFor("the races list", Accent, {16, 130, 50, 70}, 30);
    searchAndTap(word);
    waitFor("the tabs", Accent, {0, 738, 80, 3}, 100);
    waitFor("the athletes", White, SecondRow, 30);
}

void AppProgram::searchAndTap(const QString& word)
{
    tap(SearchBox.center().x(), SearchBox.center().y());
    waitFor("the search box to take the keyboard", Accent, SearchBox, 500);
    xdotool({"type", word});
    xdotool({"key", "Return"});
    // The same 500 accent pixels that showed the box in use must drop away before the first row is
    // tapped.
    require(eventually([this] { return countPixels(screenshot(), Accent, SearchBox) < 500; }),
            "the search to end");
    tap(FirstRow.center().x(), FirstRow.center().y());
}

void AppProgram::openTab(Tab tab, int every)
{
    // Tabs are 80 pixels wide: tab 2 is tapped at x = 200, and its marker is looked for from x =
    // 160.
    tap(80 * tab + 40, 770);
    waitFor("the tab to be selected", Accent, {80 * tab, 738, 80, 3}, 100, every);
}

void AppProgram::moveTo(int x, int y)
{
    xdotool({"windowmove", QString::number(_window), QString::number(x), QString::number(y)});
}

void AppProgram::tapRow(int row)
{
    // Rows are 56 pixels apart, so row 0 is tapped at y = 84 and row 3 at y = 252.
    tap(200, 84 + 56 * row);
}

void AppProgram::waitFor(const char* what, QRgb colour, const QRect& area, int pixels, int every)
{
    // The message is built only after a failure, because reading the app's error output also
    // empties it.
    if (!eventually([&] { return countPixels(screenshot(), colour, area) >= pixels; }, every))
        require(false, QString("%1. The app printed: %2").arg(what, readAllStandardError()));
}

void AppProgram::waitForNone(const char* what, QRgb colour, const QRect& area)
{
    if (!eventually([&] { return countPixels(screenshot(), colour, area) == 0; }))
        require(false, QString("%1. The app printed: %2").arg(what, readAllStandardError()));
}

QImage AppProgram::screenshot() const
{
    return QGuiApplication::primaryScreen()->grabWindow(_window).toImage();
}

void AppProgram::tap(int x, int y)
{
    // Positions are relative to the window, so taps still land after `moveTo`.
    xdotool({"mousemove", "--window", QString::number(_window), QString::number(x), QString::number(y),
             "click", "1"});
}

} // namespace fq::test
