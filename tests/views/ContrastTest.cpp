#include "model/Athlete.h"
#include "support/Fixture.h"
#include "support/screen/AppWorld.h"
#include "views/AlertView.h"
#include "views/DataBox.h"
#include "views/base/WebViewScreen.h"

#include <QDir>
#include <QTest>

#include <cmath>
#include <iomanip>
#include <iostream>

namespace fq::test {
namespace {

/// The relative luminance of a colour, as the Web Content Accessibility Guidelines define it.
double luminance(QRgb colour)
{
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

double contrast(QRgb one, QRgb other)
{
    const double first = luminance(one);
    const double second = luminance(other);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

/// A text as drawn: what lies behind it is the commonest colour of its area, and its ink the colour there
/// that differs most from that. The full ink shows in the stems of the letters, however the edges are
/// smoothed.
struct Reading {
    QString text;
    QRgb ink = 0;
    QRgb behind = 0;
    bool large = false;

    double ratio() const { return contrast(ink, behind); }
    /// 3:1 for large type, 18 points or 14 points bold, and 4.5:1 for the rest.
    double needed() const { return large ? 3 : 4.5; }
};

std::optional<Reading> read(const QImage& shot, const QQuickItem& text, const QRectF& visible)
{
    const QRect area = (text.mapRectToScene(text.boundingRect()) & visible).toAlignedRect() & shot.rect();
    if (area.width() < 4 || area.height() < 6)
        return std::nullopt;
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[shot.pixel(x, y) | 0xFF000000];
    }
    Reading reading{.text = text.property("text").toString()};
    reading.behind = std::ranges::max_element(counts, {}, &std::pair<const QRgb, int>::second)->first;
    reading.ink = reading.behind;
    for (const auto& [colour, count] : counts) {
        if (contrast(colour, reading.behind) > reading.ratio())
            reading.ink = colour;
    }
    const QFont font = text.property("font").value<QFont>();
    reading.large = font.pixelSize() >= 24 || (font.pixelSize() >= 18.66 && font.weight() >= QFont::DemiBold);
    return reading;
}

/// The profile and the map fade some of their labels by a fixed amount, on purpose.
bool fadedOnPurpose(const QQuickItem& text)
{
    bool faded = false;
    for (const QQuickItem* item = &text; item; item = item->parentItem()) {
        faded = faded || item->opacity() < 1;
        if (item->inherits("fq::StageProfileView") || item->inherits("fq::MapBase"))
            return faded;
    }
    return false;
}

void collectTexts(QQuickItem& item, const QRectF& visible, std::vector<std::pair<QQuickItem*, QRectF>>& texts)
{
    // Chromium's items have no type information, and what they draw is the page's own affair.
    if (!item.isVisible() || item.opacity() == 0 || item.inherits("QQuickWebEngineView"))
        return;
    if (item.inherits("QQuickText") && !item.property("text").toString().trimmed().isEmpty()
        && !fadedOnPurpose(item))
        texts.emplace_back(&item, visible);
    const QRectF area = item.clip() ? visible & item.mapRectToScene(item.boundingRect()) : visible;
    for (QQuickItem* child : item.childItems())
        collectTexts(*child, area, texts);
}

constexpr int TitleMiddle = 28;

/// The first item of that class, in the order of drawing.
QQuickItem* firstOf(QQuickItem& item, const char* className)
{
    if (item.inherits(className))
        return &item;
    for (QQuickItem* child : item.childItems()) {
        if (QQuickItem* found = firstOf(*child, className))
            return found;
    }
    return nullptr;
}

class ContrastTest : public Fixture<AppWorld> {
protected:
    /// Reads every text inside the item, on the screen as it is now.
    void check(const QString& screen, QQuickItem* root = nullptr)
    {
        settle();
        // Past any fade.
        QTest::qWait(3 * 150);
        const QImage shot = screenshot();
        // To look at them too.
        if (const QString folder = qEnvironmentVariable("FERNAQUIL_CONTRAST_SHOTS"); !folder.isEmpty())
            shot.save(QDir(folder).filePath(QString(screen).replace(", ", "-").replace(' ', '-') + ".png"));
        std::vector<std::pair<QQuickItem*, QRectF>> texts;
        QQuickItem& top = root ? *root : *window().contentItem();
        collectTexts(top, window().contentItem()->boundingRect(), texts);
        ASSERT_FALSE(texts.empty()) << screen.toStdString();
        std::optional<Reading> lowest;
        for (const auto& [item, visible] : texts) {
            const auto reading = read(shot, *item, visible);
            if (!reading)
                continue;
            EXPECT_GE(reading->ratio(), reading->needed())
                << screen.toStdString() << ": \"" << reading->text.toStdString() << "\" in #" << std::hex
                << (reading->ink & RGB_MASK) << " on #" << (reading->behind & RGB_MASK) << std::dec;
            if (!lowest || reading->ratio() / reading->needed() < lowest->ratio() / lowest->needed())
                lowest = reading;
        }
        if (lowest) {
            std::cout << std::fixed << std::setprecision(2) << screen.toStdString() << ": lowest "
                      << lowest->ratio() << ":1 (of " << lowest->needed() << "), \""
                      << lowest->text.toStdString() << "\"\n";
        }
    }

    /// Has the athlete's tracker send a fix in that state, and waits for the next tick to fetch it.
    void fix(const Athlete& athlete, const QString& state, const QString& elements)
    {
        server.answer("/races/1/xml/live/" + athlete.imei + ".xml",
                      QString("<riders><rider><imei>%1</imei><riderState>%2</riderState><timeUTC>%3</timeUTC>"
                              "<startTimeUTC>%4</startTimeUTC>%5</rider></riders>")
                          .arg(athlete.imei, state)
                          .arg(clock.now(), 0, 'f', 0)
                          .arg(clock.now() - 3600000, 0, 'f', 0)
                          .arg(elements)
                          .toUtf8());
        advance(5000);
    }

    /// Holds a finger on the text while it reads the screen.
    void checkPressed(const QString& screen, const QString& text)
    {
        std::vector<std::pair<QQuickItem*, QRectF>> texts;
        collectTexts(*window().contentItem(), window().contentItem()->boundingRect(), texts);
        const auto found = std::ranges::find(
            texts, text, [](const auto& entry) { return entry.first->property("text").toString(); });
        ASSERT_NE(found, texts.end()) << text.toStdString();
        const QQuickItem* item = found->first;
        const QPoint point = item->mapToScene(item->boundingRect().center()).toPoint();
        QTest::mousePress(&window(), Qt::LeftButton, {}, point);
        check(screen);
        // Let go over the title, so that the press is not a tap.
        const QPoint away(window().width() / 2, TitleMiddle);
        QTest::mouseMove(&window(), away, 10);
        QTest::mouseRelease(&window(), Qt::LeftButton, {}, away, 10);
        settle();
    }
};

TEST_F(ContrastTest, EveryTextOnEveryScreenStandsOutFromWhatLiesBehindIt)
{
    server.fail("/races/tours.xml");
    launch();
    check("splash, without the races", firstOf(*window().contentItem(), "fq::SplashView"));
    server.restoreAll();
    advance(5000);
    check("splash", firstOf(*window().contentItem(), "fq::SplashView"));
    dismissSplash();
    check("races");
    tap(Triathlon);
    ASSERT_TRUE(waitUntil([&] { return app().tour() != nullptr; }));
    // The first entrant whose row shows.
    AthletePtr cyclist;
    const QStringList shown = texts();
    for (int index = 0; !cyclist || !shown.contains(cyclist->fullName()); ++index)
        cyclist = entrant(index);
    cyclist->setFavorite(true);
    check("athletes");
    checkPressed("athletes, a row held down", cyclist->fullName());
    checkPressed("athletes, a tab held down", "Data");
    checkPressed("athletes, a flat button held down", "races");

    tap("Data");
    check("data, before the start");
    fix(*cyclist, "swim", "<distance>0.8</distance><speed>2.0</speed><totalTime>1200000</totalTime>");
    ASSERT_TRUE(shows("etaButton"));
    ASSERT_FALSE(find("etaButton")->isEnabled()) << "In the water, an athlete's arrival cannot be estimated";
    check("data, in the water");
    advance(70 * 60000); // The times say so, and no one rides 19 miles in a tick.
    fix(*cyclist, "bike",
        "<distance>20</distance><speed>21.3</speed>"
        "<swimTime>2100000</swimTime><totalTime>5400000</totalTime>");
    auto* swim = qobject_cast<DataBox*>(find("swimTime"));
    ASSERT_TRUE(swim && swim->textAlpha() < 1) << "On the bike, the swim's figures are dimmed";
    check("data, on the bike");
    tap("ETA");
    check("estimate targets", firstOf(*window().contentItem(), "fq::MenuView"));
    tap(texts().filter("To ").constLast());
    check("estimate", firstOf(*window().contentItem(), "fq::AlertView"));
    tap("Okay");

    tap("Profile");
    check("profile");
    tap("Map");
    check("map");
    tap("Extras");
    check("extras");
    tap("Share The App");
    check("share");
    press(Qt::Key_Escape);

    const QPointer<AlertView> alert = app().showAlert("The swim starts 15 minutes late.", "Okay");
    check("alert", alert);
    tap("Okay");

    app().extrasView->pushView(classOf<base::WebView>(), QString("file:///etc/passwd"), "Planted");
    check("a page that cannot be shown");
    press(Qt::Key_Escape);

    tap("races");
    check("races, with the one that is loaded");
}

} // namespace
} // namespace fq::test
