/*
 * Sets up scroll ad tests: recorders stand in for the neighbours the ads drive, and helpers write
 * the scripts, ad definitions, texts, pictures and movies the ads read. ScrollGraphics is both the
 * graphics and its own recorder, so neighbour calls land in the same list as the fake player's, in
 * the order they happen. ScrollAdsTest builds it on the first g() and then connects it to the
 * playout. A test writes its files first, then drives ads() and reads the list, the timers or the
 * log files.
 */
#pragma once

#include "ads/ad_file_record.h"
#include "ads/ad_group_record.h"
#include "overlays/scroll_ads.h"
#include "overlays/tests/overlays_fixture.h"
#include "platform/swf_writer.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QImage>

namespace overlays_testing {

using playout_testing::FakePlayer;

// What the scroll ads ask of the FLC strip, the GIF graphic and the signage player, recorded.
class ScrollNeighbourLog : public FlcStrip, public ScrollAdGif, public SignageWindow {
public:
    // Keeps a reference to the caller's list, which must outlive this object.
    explicit ScrollNeighbourLog(QStringList &log)
        : m_log(log)
    {
    }
    void startFlcAd(const QString &ad) override { m_log << "startFlcAd " + ad; }
    void hideFlcStrip() override { m_log << "hideFlcStrip"; }
    void startScrollAdGif(const QString &file, int top, int alpha) override
    {
        m_log << QStringLiteral("startScrollAdGif %1 %2 %3").arg(file).arg(top).arg(alpha);
    }
    void stopScrollAdGif() override { m_log << "stopScrollAdGif"; }
    void LoadScala() override { m_log << "LoadScala"; }
    void PlaceScalaWindow(double left, double top) override
    {
        // The casts cut fractions toward zero, so positions are logged as whole numbers: -270000.0
        // reads "-270000".
        m_log << QStringLiteral("PlaceScalaWindow %1 %2").arg(qint64(left)).arg(qint64(top));
    }

private:
    QStringList &m_log;
};

// The graphics with the parts the scroll ads drive standing in as recorders.
class ScrollGraphics : private ScrollNeighbourLog, public OverlayGraphics {
public:
    // The recorder is the first base, so it is already built when links(this) passes it on. With
    // the bases swapped, OverlayGraphics would be given an object whose list is not bound yet.
    ScrollGraphics(Playout &playout, QWidget &window, QStringList &log)
        : ScrollNeighbourLog(log)
        , OverlayGraphics(playout, window, links(this))
    {
    }

private:
    // Static and given the base: this object is not built yet when its base takes the links.
    static Links links(ScrollNeighbourLog *log)
    {
        Links l;
        // One object fills all three links, which keeps the order of calls between them visible.
        // The scroll link keeps its default here, unlike in ObservedGraphics.
        l.flc = log;
        l.gif = log;
        l.signage = log;
        return l;
    }
};

// A row of the group file. The default dates span the whole of December 2026, around the 14
// December that the log names below carry, so { "A1.AD" } alone makes a row that is current on
// that day.
struct GroupRow {
    GroupRow(QString ad = {}, QString from = QStringLiteral("01-Dec-2026"),
        QString to = QStringLiteral("31-Dec-2026"), QString playTime = {})
        : ad(std::move(ad))
        , from(std::move(from))
        , to(std::move(to))
        , playTime(std::move(playTime))
    {
    }
    QString ad;
    QString from;
    QString to;
    QString playTime;
};

// A session's scroll ads on a fresh data folder: the group file, ad definitions, their texts
// and graphics, written as the designer writes them.
class ScrollAdsTest : public OverlayTest {
protected:
    ScrollAdsTest()
    {
        SettingsStore &s = store();
        s.ShowCrawlers = 1;
        // The same name as writeScript's default, so a script written without a name is the
        // session's own.
        s.ScrollFileForSession = QStringLiteral("Day.SC");
        s.ScrollEngine = QStringLiteral("QUENVAR");
        s.ReportServiceHost.clear();
        s.SWFBANNERWIDTH = 720;
        s.SWFBANNEHEIGHT = 100;
        s.ScaleX = 1;
        s.ScaleY = 1;
        // Left empty until g() builds the graphics and fills it in.
        ports.graphics = nullptr;
        for (const char *folder : { "C:\\Data\\ads", "C:\\Data\\scripts", "C:\\Data\\images" })
            QDir().mkpath(root.native(QLatin1String(folder)));
    }

    // The graphics answer the playout's graphics port, so the playout's keys reach them.
    ScrollGraphics &g()
    {
        // Tests here must use g() and not the base's graphics(), which would build a second set of
        // graphics on the same playout and window.
        if (!m_graphics) {
            m_graphics = std::make_unique<ScrollGraphics>(playout(), window, calls);
            playout().ports.graphics = m_graphics.get();
        }
        return *m_graphics;
    }
    ScrollAds &ads() { return g().get<ScrollAds>(); }

    void writeScript(const QList<GroupRow> &rows, const QString &name = QStringLiteral("Day.SC"))
    {
        QList<AdGroupRecord> entries;
        for (const GroupRow &r : rows) {
            AdGroupRecord e;
            e.Ad = r.ad;
            e.FromDate = r.from;
            e.ToDate = r.to;
            e.PlayTime = r.playTime;
            entries << e;
        }
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(writeGroupFile(QStringLiteral("C:\\Data\\scripts\\") + name, entries));
    }

    // An ad definition: its layout, end point, back colour and first graphic ("None": none).
    void writeAd(const QString &name, ScrollLayout layout, const QString &graphic,
        int16_t seconds = 0, double endPoint = -3000, double back = kTransparentColour)
    {
        AdFileRecord header;
        header.B = ScrollPositionString::make(layout, 576).text;
        // The first record holds what concerns the whole ad. The graphic and its seconds go into
        // the one row that follows it.
        header.C = endPoint;
        header.E = back;
        AdFileRecord row;
        row.B = graphic;
        row.D = seconds;
        ASSERT_TRUE(writeAdFile(QStringLiteral("C:\\Data\\ads\\") + name, header, { row }));
    }
    // The sign of the speed gives the direction: positive moves the strip left, negative right.
    // Fields not set here keep the defaults of ScrollLayout.
    static ScrollLayout layout(int speed = 2, int level = 400)
    {
        ScrollLayout l;
        l.ScrollSpeed = speed;
        l.ScrollLevel = level;
        l.TextBoxHeight = 40;
        return l;
    }
    // The base is the ad's name without its extension: "M" writes M.mt beside M.AD. The text is
    // white, 20 points high (\fs counts half points), and goes in unescaped, so a brace or
    // backslash in it would be read as RTF.
    void writeRichText(const QString &base, const QString &text)
    {
        root.writeFile(QStringLiteral("C:\\Data\\ads\\") + base + ".mt",
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green255\\blue255;}"
            "\\f0\\fs40\\cf1 "
                + text.toLatin1() + "}");
    }
    void writePicture(const QString &storedPath, QSize size, QColor colour)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The last three letters choose the format, and whatever is not JPG becomes a bitmap:
        // "a.bmp" gives BMP, but so would "a.jpeg", whose ending reads "PEG". JPG is lossy, so
        // exact colours are best compared with BMP.
        picture.save(&buffer, storedPath.right(3).toUpper() == "JPG" ? "JPG" : "BMP");
        root.writeFile(storedPath, bytes);
    }
    void writeMovie(const QString &storedPath, int frames, QSize stage = { 720, 100 })
    {
        // The frames are empty; the tests need just their number and the stage size.
        platform::SwfWriter movie(stage, 25);
        for (int i = 0; i < frames; ++i)
            movie.showFrame();
        root.writeFile(storedPath, movie.bytes());
    }
    QString scrollLog() const
    {
        return QString::fromLatin1(
            root.readFile(QStringLiteral("C:\\Data\\PlayLogs\\ScrollAds-14Dec2026.txt")));
    }
    QString traces() const
    {
        return QString::fromLatin1(root.readFile(QStringLiteral("C:\\Data\\PlayLogs\\DEBUG.txt")));
    }

private:
    std::unique_ptr<ScrollGraphics> m_graphics;
};

} // namespace overlays_testing
