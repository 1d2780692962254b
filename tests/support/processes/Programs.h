#pragma once

#include "race-server/RaceSite.h"

#include <QImage>
#include <QProcess>
#include <QWindow>

namespace fq::test {

/// One of the built programs, running until this ends.
class Program : public QProcess {
public:
    /// The environment is this process's, with each "NAME=value" of `environment` added and each bare "NAME"
    /// taken out.
    Program(const QString& name, const QStringList& arguments, const QStringList& environment = {});
    ~Program() override;

    double peakMegabytes() const;
    double residentMegabytes() const;
    /// Starts the peak over from what the program holds now.
    void resetPeak() const;
    /// Of all its threads so far.
    double processorSeconds() const;
};

class ServerProgram : public Program {
public:
    explicit ServerProgram(demo::RaceOptions race = {});

    QString url;
};

/// The app in a 400 by 800 window, driven from outside: taps go through the X server, and all that can be
/// known of it is its pixels. Each step throws when what it waits for does not appear.
class AppProgram : public Program {
public:
    enum Tab { Athletes, Data, Profile, Map, Extras };

    AppProgram(const QString& serverUrl, const QString& storage, const QStringList& environment = {});

    /// From the splash screen, by typing a word of the race's name, to its list of athletes.
    void openRace(const QString& word);
    /// Types into the search box and taps the first row left.
    void searchAndTap(const QString& word);
    /// Taps the tab and waits until it shows, looking every `every` ms.
    void openTab(Tab tab, int every = 100);
    /// Places the window's top left corner at that point of the screen.
    void moveTo(int x, int y);
    /// Taps a row of a list that has no search box, counting from 0.
    void tapRow(int row);

    /// Waits until at least that many pixels of the area have the colour, looking every `every` ms.
    void waitFor(const char* what, QRgb colour, const QRect& area, int pixels, int every = 100);
    /// Waits until no pixel of the area has the colour.
    void waitForNone(const char* what, QRgb colour, const QRect& area);
    QImage screenshot() const;

private:
    void tap(int x, int y);

    WId _window = 0;
};

} // namespace fq::test
