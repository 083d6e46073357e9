// Takes the pictures of the operator's guide from the real program, headless: every window as it
// opens on a station that has messages, captions, weather, logos and scroll ads, and the composed
// output frame of a direct-start session with one on-air graphic switched on at a time.
//
//   doc_pictures --root DIR [--product NAME] --out FOLDER
//
// DIR is a station made by scripts/setup-station; the program's own files there are kept, the
// settings it needs are written over. Run it through scripts/doc-pictures.
#include "ads/ad_file_record.h"
#include "ads/ad_group_record.h"
#include "ads/frmMakeScript.h"
#include "ads/frmScriptsForEdit.h"
#include "app/frmMain.h"
#include "core/edition.h"
#include "core/playlist_record.h"
#include "core/record_list.h"
#include "core/store.h"
#include "core/weather_table.h"
#include "layout/frmPositioning2007.h"
#include "platform/paths.h"
#include "platform/product.h"
#include "platform/profile.h"
#include "platform/window_look.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "player/compositor.h"
#include "playlist/file_list_box.h"
#include "playout/frmPlay.h"
#include "text/frmDirectCricketScores.h"
#include "text/frmEditRTFNews.h"
#include "text/info_line_files.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QThread>

#include <gst/gst.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

QString g_out;
QString g_data; // the edition's data folder, stored form
QString g_ini; // the edition's settings file, stored form
int g_failures = 0;

void say(const QString &text)
{
    std::fprintf(stderr, "doc-pictures: %s\n", qPrintable(text));
}

QString native(const QString &stored)
{
    return platform::paths::toNative(stored);
}

void writeFile(const QString &stored, const QByteArray &bytes)
{
    const QString path = native(stored);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        say(QStringLiteral("cannot write %1").arg(path));
}

// A picture the station's own set-up may already have made is left as it is.
void paintWhenMissing(const QString &stored, const QImage &image, const char *format)
{
    const QString path = native(stored);
    if (QFileInfo::exists(path))
        return;
    QDir().mkpath(QFileInfo(path).path());
    if (!image.save(path, format))
        say(QStringLiteral("cannot write %1").arg(path));
}

void setKeys(const QString &storedFile, const QList<std::pair<QString, QString>> &keys)
{
    const QString path = native(storedFile);
    QDir().mkpath(QFileInfo(path).path());
    if (!QFileInfo::exists(path))
        writeFile(storedFile, "[General]\r\n");
    if (!platform::profile::writeStrings(path, QStringLiteral("General"), keys))
        say(QStringLiteral("cannot write the keys of %1").arg(path));
}

// Runs the event loop until done() holds or ms pass; false on the time running out.
bool waitUntil(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

void runFor(int ms)
{
    waitUntil([] { return false; }, ms);
}

void save(const QImage &image, const QString &name)
{
    const QString path = g_out + u'/' + name + QStringLiteral(".png");
    if (image.isNull() || !image.save(path, "PNG")) {
        say(QStringLiteral("no picture for %1").arg(name));
        ++g_failures;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

QString slug(const QString &text)
{
    QString s;
    for (QChar c : text.toLower()) {
        if (c.isLetterOrNumber())
            s += c;
        else if (!s.isEmpty() && !s.endsWith(u'-'))
            s += u'-';
    }
    while (s.endsWith(u'-'))
        s.chop(1);
    return s;
}

// A plain clip for the session to play, made with GStreamer's test source.
bool makeClip(const QString &path, int seconds)
{
    const QString description = QStringLiteral(
        "videotestsrc num-buffers=%1 pattern=solid-color foreground-color=0xff2c4a63 "
        "! video/x-raw,width=320,height=240,framerate=25/1 ! avenc_mpeg4 ! mux. "
        "audiotestsrc wave=silence num-buffers=%2 samplesperbuffer=1920 "
        "! audio/x-raw,format=S16LE,rate=48000,channels=2 ! mux. "
        "avimux name=mux ! filesink location=\"%3\"")
                                    .arg(seconds * 25)
                                    .arg(seconds * 25)
                                    .arg(path);
    GError *error = nullptr;
    GstElement *pipeline = gst_parse_launch(description.toUtf8().constData(), &error);
    if (!pipeline) {
        say(QStringLiteral("cannot make the clip: %1")
                .arg(QString::fromUtf8(error ? error->message : "?")));
        g_clear_error(&error);
        return false;
    }
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus *bus = gst_element_get_bus(pipeline);
    GstMessage *message = gst_bus_timed_pop_filtered(
        bus, 120 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool ended = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    if (message)
        gst_message_unref(message);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    if (!ended)
        say(QStringLiteral("the clip could not be made"));
    return ended;
}

QImage banner(QSize size, QColor from, QColor to)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(image.rect(), g);
    return image;
}

QImage channelMark(QSize size, QColor back, const QString &text)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(back);
    p.setPen(QPen(Qt::white, 3));
    p.drawRoundedRect(QRectF(image.rect()).adjusted(3, 3, -3, -3), 12, 12);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(size.height() / 3);
    p.setFont(f);
    p.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

// Logo 1 top right and the watermark top left, shown or not.
void setLogoKeys(bool shown)
{
    const QString on = shown ? QStringLiteral("1") : QStringLiteral("0");
    setKeys(g_data + "\\chlogo.ini",
        { { "ShowLogo1", on }, { "LogoName1", "logo1.bmp" }, { "LogoLeft1", "1080" },
            { "LogoTop1", "40" }, { "LogoTrans1", "255" }, { "ShowLogo5", on },
            { "LogoName5", "wmark.bmp" }, { "LogoLeft5", "60" }, { "LogoTop5", "40" },
            { "WMARKTRANS", "160" }, { "SEETHRUCOLOR5", "0" } });
}

// What the windows show: messages on three info lines, captions, breaking news, emergency lines,
// logos, a day's scroll ads and the weather table.
void writeStationContent()
{
    using namespace info_line;
    const QString info1 = folderOf(1), info2 = folderOf(2), info3 = folderOf(3);
    writeFile(info1 + "\\welcome.rtf",
        "{\\rtf1\\ansi{\\colortbl;\\red255\\green255\\blue255;}\\cf1\\b\\fs44 Welcome to "
        "Channel Seven: the evening news at nine}");
    writeFile(info1 + u'\\' + endPointFileName("welcome.rtf"), endPointFileBytes("-1400"));
    writeFile(info2 + "\\festival.UTF",
        utfFileBytes(QString::fromUtf8("F\xc3\xaate de la musique on the festival grounds "
                                       "\xe2\x80\x94 \xce\x9a\xce\xb1\xce\xbb\xcf\x8e\xcf\x82 "
                                       "\xce\xae\xcf\x81\xce\xb8\xce\xb1\xcf\x84\xce\xb5")));
    writeSidecar(info2 + "\\festival.INI", QStringLiteral("DejaVu Sans"),
        QStringLiteral("16777215"), 22, true);
    writeFile(info2 + u'\\' + endPointFileName("festival.UTF"), endPointFileBytes("-1200"));
    writeFile(info3 + "\\headlines.rss",
        headlineFileBytes(QStringLiteral("City council approves the new river bridge")));
    writeFile(info3 + u'\\' + endPointFileName("headlines.rss"), endPointFileBytes("-1200"));
    for (int n = 1; n <= 4; ++n) {
        const QColor top[]
            = { QColor(20, 40, 120), QColor(120, 20, 30), QColor(20, 90, 50), QColor(80, 40, 110) };
        paintWhenMissing(newsbarPathOf(n), banner(QSize(1280, 44), top[n - 1], Qt::black), "BMP");
    }

    writeFile(g_data + "\\breakingnews.txt",
        "*Lines starting with a star stay off air\r\nHeavy rain expected in the hills tonight\r\n"
        "Highway 4 reopens after repairs\r\n");
    writeFile(g_data + "\\captions.txt",
        "k1,Asha Rao,Reporter\r\nk2,Dev Mehta,Weather desk\r\nk3,Lena Fernandes,Sports\r\n");
    writeFile(g_data + "\\news1.txt", "Power cut in the east ward from 2 to 4 pm\r\n");
    writeFile(g_data + "\\news2.txt", "Water supply resumes on Friday\r\n");

    paintWhenMissing(
        g_data + "\\logo1.bmp", channelMark(QSize(150, 90), QColor(200, 40, 40), "CH7"), "BMP");
    setLogoKeys(true);
    paintWhenMissing(
        g_data + "\\wmark.bmp", channelMark(QSize(120, 60), QColor(40, 40, 40), "LIVE"), "BMP");

    // Two scroll ads of a day's group.
    paintWhenMissing(g_data + "\\images\\market.bmp",
        banner(QSize(200, 50), QColor(250, 200, 40), QColor(200, 90, 10)), "BMP");
    const struct {
        const char *name, *text;
    } ads[] = { { "MARKET.AD", "Market hall opens on Sunday: fresh fruit and vegetables" },
        { "SHOES.AD", "Shoe sale at Rao and Sons, half price this week" } };
    QList<AdGroupRecord> entries;
    for (const auto &ad : ads) {
        ScrollLayout l;
        l.ScrollSpeed = 4;
        l.ScrollLevel = 560;
        l.ScrollLeft = 0;
        l.TextTop = 70;
        l.TextBoxHeight = 44;
        l.FontSize = 22;
        AdFileRecord header;
        header.B = ScrollPositionString::make(l, 720).text;
        header.C = -900;
        header.E = 0x202020;
        AdFileRecord row;
        row.B = QStringLiteral("market.bmp");
        row.D = 5;
        const QString path = g_data + "\\ads\\" + QLatin1String(ad.name);
        writeFile(path, {});
        if (!writeAdFile(path, header, { row }))
            say(QStringLiteral("cannot write the ad %1").arg(path));
        QString mt = path;
        mt.chop(3);
        writeFile(mt + ".mt",
            QByteArray("{\\rtf1\\ansi{\\colortbl;\\red255\\green255\\blue255;}\\cf1\\fs40 ")
                + ad.text + "}");
        AdGroupRecord e;
        e.Ad = QLatin1String(ad.name);
        e.FromDate = QStringLiteral("01-Jan-2000");
        e.ToDate = QStringLiteral("31-Dec-2099");
        e.Advertiser = QStringLiteral("Local shops");
        entries << e;
    }
    WeatherRows rows;
    const char *cities[][4] = { { "PUNE", "21", "30", "33" }, { "GOA", "25", "33", "23" },
        { "NASIK", "18", "29", "24" } };
    for (int i = 0; i < 3; ++i) {
        rows[i].City = QLatin1String(cities[i][0]);
        rows[i].Min = QLatin1String(cities[i][1]);
        rows[i].Max = QLatin1String(cities[i][2]);
        rows[i].Icon = QLatin1String(cities[i][3]);
        rows[i].Climate = WeatherCondition::name(QString::fromLatin1(cities[i][3]).toInt());
    }
    if (!writeWeatherRows(rows))
        say(QStringLiteral("cannot write the weather table"));

    writeFile(g_data + "\\scripts\\Day.SC", {});
    if (!writeGroupFile(g_data + "\\scripts\\Day.SC", entries))
        say(QStringLiteral("cannot write the scroll group"));
}

// The keys every session has; each picture's session adds its own.
const QList<std::pair<QString, QString>> kSessionKeys = {
    { "DIRECTSTART", "1" },
    { "AlwaysCalibrate", "0" },
    { "TimeBasedPlayout", "0" },
};

// The switches the pictures turn on, all off before each session.
const QList<std::pair<QString, QString>> kSwitchesOff = {
    { "InfoLine1show", "0" },
    { "InfoLine2show", "0" },
    { "InfoLine3show", "0" },
    { "InfoLine4show", "0" },
    { "BnewsAutoStart", "0" },
    { "ShowCrawlers", "0" },
};

QList<std::pair<QString, QString>> infoLineKeys(int n, int top)
{
    const QString s = QString::number(n);
    return { { "InfoLine" + s + "show", "1" }, { "InfoLine" + s + "Top", QString::number(top) },
        { "InfoLine" + s + "Height", "44" }, { "InfoLine" + s + "Speed", "0" },
        { "InfoLine" + s + "Trans", "255" }, { "ShowNewsbar" + s, "1" } };
}

class Station {
public:
    ~Station() { stop(); }

    // A direct-start session on the clip, with these keys over the session's own.
    frmPlay *start(const QList<std::pair<QString, QString>> &keys)
    {
        stop();
        setKeys(g_ini, kSessionKeys + kSwitchesOff + keys);
        resetStore();
        m_main = std::make_unique<frmMain>();
        m_main->Form_Load();
        m_main->tmrDirectStart_Timer();
        m_output = qobject_cast<frmPlay *>(platform::windows::find(QStringLiteral("frmPlay")));
        if (!m_output) {
            say(QStringLiteral("the session did not start"));
            ++g_failures;
            return nullptr;
        }
        m_output->Pexor1->compositor().keepFrames(true);
        // The overlays come on with the first item, then fade in.
        if (!waitUntil([] { return store().OverlaysShown == 1; }, 30000))
            say(QStringLiteral("the overlays did not come on"));
        runFor(2500);
        return m_output;
    }

    void stop()
    {
        for (const QString &name : platform::windows::registeredNames())
            if (name != QLatin1String("frmMain"))
                platform::windows::unload(name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_main.reset();
        m_output = nullptr;
    }

    QImage frame() const
    {
        if (!m_output)
            return {};
        QImage image = m_output->Pexor1->compositor().lastFrame();
        return image.width() > 960 ? image.scaledToWidth(960, Qt::SmoothTransformation) : image;
    }

    frmMain *main() const { return m_main.get(); }

private:
    std::unique_ptr<frmMain> m_main;
    frmPlay *m_output = nullptr;
};

// The main menu (grabbed as the program made it), the program's own questions and notices, and
// the output itself.
const QStringList kNotShown
    = { "frmMain", "frmMsgBox", "frmYesNo", "frmInputBox", "frmBrowse", "frmLoading", "frmPlay" };

// Pages alike to one the guide shows: logos 2 to 4 are laid out as logo 1.
const QStringList kPagesNotShown
    = { "frmChannelLogos-logo2", "frmChannelLogos-logo3", "frmChannelLogos-logo4" };

// A window opened full screen is cut to what its controls fill.
QImage grabWindow(QWidget *w)
{
    QCoreApplication::processEvents();
    const QRect used = w->childrenRect();
    // The margin right and below as wide as the one left and above.
    const QRect shot(0, 0, std::min(w->width(), used.right() + 1 + std::max(used.left(), 8)),
        std::min(w->height(), used.bottom() + 1 + std::max(used.top(), 8)));
    return w->grab(used.isEmpty() ? w->rect() : shot).toImage();
}

// The window as it stands, or each visible page of its first tab set, one picture each.
void grabShown(const QString &name, QWidget *w)
{
    QPointer<QWidget> window = w;
    // The window's own tab set is the one nearest the window.
    QTabWidget *tabs = nullptr;
    int nearest = 0;
    for (QTabWidget *set : w->findChildren<QTabWidget *>()) {
        int depth = 0;
        for (QWidget *p = set; p && p != w; p = p->parentWidget())
            ++depth;
        if (!tabs || depth < nearest) {
            tabs = set;
            nearest = depth;
        }
    }
    if (!tabs || tabs->count() < 2) {
        save(grabWindow(w), name);
        return;
    }
    const int first = tabs->currentIndex();
    for (int i = 0; i < tabs->count() && window; ++i) {
        if (!tabs->isTabVisible(i))
            continue;
        const QString page = name + u'-' + slug(tabs->tabText(i));
        if (kPagesNotShown.contains(page))
            continue;
        tabs->setCurrentIndex(i);
        runFor(50);
        if (window)
            save(grabWindow(w), page);
    }
    if (window)
        tabs->setCurrentIndex(first);
}

// Selects the first entry of a file list as a click would.
template <typename Window> void pickFirstFile(Window *window)
{
    if (window->File1->count() > 0) {
        window->File1->setCurrentRow(0);
        window->File1_Click();
    }
    runFor(150);
}

template <typename Window> Window *loaded(const char *name)
{
    return qobject_cast<Window *>(platform::windows::load(QLatin1String(name)));
}

// Windows shown as the operator opens them on their work, before the others.
void grabWindowsAtWork()
{
    // The message editor on info line 1's first message, from the news window's Edit.
    if (QWidget *news = platform::windows::load(QStringLiteral("frmNewsRelevant"))) {
        news->show();
        platform::windows::call(QStringLiteral("frmNewsRelevant"), "cmdEditRTF_Click", { 0 });
        runFor(150);
        if (auto *editor = qobject_cast<frmEditRTFNews *>(
                platform::windows::find(QStringLiteral("frmEditRTFNews")))) {
            pickFirstFile(editor);
            grabShown(QStringLiteral("frmEditRTFNews"), editor);
        }
        platform::windows::unload(QStringLiteral("frmEditRTFNews"));
        platform::windows::unload(QStringLiteral("frmNewsRelevant"));
    }
    // The plain-text editor on the captions, from the console's captions button.
    platform::windows::call(QStringLiteral("frmNewsRelevant"), "cmdEditCaptions_Click");
    runFor(150);
    if (QWidget *notepad = platform::windows::find(QStringLiteral("frmEditNotepad")))
        grabShown(QStringLiteral("frmEditNotepad"), notepad);
    platform::windows::unload(QStringLiteral("frmEditNotepad"));
    platform::windows::unload(QStringLiteral("frmNewsRelevant"));
    // The layout editor with the Movie box hidden, as a click on a name leaves it, so the boxes
    // of the other graphics show.
    if (auto *layout = loaded<frmPositioning2007>("frmPositioning2007")) {
        layout->show();
        layout->Label1_Click(0);
        runFor(150);
        grabShown(QStringLiteral("frmPositioning2007"), layout);
        platform::windows::unload(QStringLiteral("frmPositioning2007"));
    }
    // The day's scroll-ad group opened in the group builder, and its first ad in the designer.
    if (auto *groups = loaded<frmScriptsForEdit>("frmScriptsForEdit")) {
        groups->show();
        runFor(150);
        grabShown(QStringLiteral("frmScriptsForEdit"), groups);
        pickFirstFile(groups);
        groups->Command1->click();
        runFor(150);
        if (auto *builder = qobject_cast<frmMakeScript *>(
                platform::windows::find(QStringLiteral("frmMakeScript")))) {
            grabShown(QStringLiteral("frmMakeScript"), builder);
            pickFirstFile(builder);
            builder->Command1->click();
            runFor(300);
            if (QWidget *designer = platform::windows::find(QStringLiteral("frmMakeAds")))
                grabShown(QStringLiteral("frmMakeAds"), designer);
        }
        for (const char *name : { "frmMakeAds", "frmMakeScript", "frmScriptsForEdit" })
            platform::windows::unload(QLatin1String(name));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each window once (each page of its first tab set, when it has one).
void grabWindows()
{
    grabWindowsAtWork();
    const QStringList atWork = { "frmEditRTFNews", "frmEditNotepad", "frmPositioning2007",
        "frmScriptsForEdit", "frmMakeScript", "frmMakeAds" };
    QStringList names = platform::windows::registeredNames();
    names.sort();
    for (const QString &name : names) {
        if (kNotShown.contains(name) || atWork.contains(name))
            continue;
        QWidget *w = platform::windows::load(name);
        if (!w) {
            say(QStringLiteral("%1 did not load").arg(name));
            ++g_failures;
            continue;
        }
        QPointer<QWidget> window = w;
        if (!w->isVisible())
            w->show();
        runFor(150);
        if (!window)
            continue;
        grabShown(name, w);
        if (window && name != QLatin1String("frmMovieData"))
            platform::windows::unload(name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Paints a numbered picture sequence for breaking news when the station has none.
void paintBreakingNewsSequence()
{
    for (int i = 1; i <= 3; ++i) {
        QImage strip = banner(QSize(1280, 64), QColor(30, 30, 40), QColor(5, 5, 10));
        QPainter p(&strip);
        p.fillRect(QRect(0, 0, 250, 64), QColor(200 + 15 * i, 20, 20));
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        f.setPixelSize(24);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 250, 64), Qt::AlignCenter, QStringLiteral("BREAKING NEWS"));
        p.end();
        paintWhenMissing(QStringLiteral("%1\\skins\\bnews\\bn%2.png")
                             .arg(g_data)
                             .arg(i, 3, 10, QLatin1Char('0')),
            strip, "PNG");
    }
}

struct OutputPicture {
    const char *name;
    QList<std::pair<QString, QString>> keys;
    // What the operator does once the session is on air.
    std::function<void()> act;
    int settleMs;
};

QList<OutputPicture> outputPictures()
{
    return {
        // Three info lines: rich text, a Unicode line and an RSS headline, over their bars.
        { "output-info-lines", infoLineKeys(1, 520) + infoLineKeys(2, 580) + infoLineKeys(3, 640),
            {}, 500 },
        { "output-breaking-news",
            { { "BnewsSWF", g_data + "\\skins\\bnews\\bn001.png" }, { "BnewsAutoStart", "1" },
                { "BNEWSLEFT", "0" }, { "BNEWSTOP", "600" }, { "BNTextMarginLeft", "270" },
                { "BNTextMarginTop", "14" }, { "BNFont", "DejaVu Sans" }, { "BNSize", "22" },
                { "BNTextIn", "0" }, { "BNTextOut", "0" } },
            {}, 3000 },
        { "output-caption", { { "CAPTIONLEFT", "60" }, { "CAPTIONTOP", "520" } },
            [] {
                platform::windows::call(QStringLiteral("frmPlay"), "ShowCaption",
                    { QStringLiteral("Asha Rao"), QStringLiteral("Reporter") });
            },
            1500 },
        // Boxes of the output window over its player: the picture is the window's. Every session
        // starts with them off; switched on, they come with the overlays' return after a break.
        { "output-emergency-lines", { { "NEWSLINEBOXLEFT", "40" }, { "NEWSLINEBOXTOP", "560" } },
            [] {
                store().Emline1Show = 1;
                store().Emline2Show = 1;
                platform::windows::call(QStringLiteral("frmPlay"), "ShowCONTROLS");
            },
            1000 },
        { "output-weather", { { "WEATHERLEFT", "60" }, { "WEATHERTOP", "420" } },
            [] {
                // The console's weather button.
                platform::windows::call(QStringLiteral("frmPlay"), "KeyForWeatherPressed");
            },
            3000 },
        { "output-cricket", { { "SCORELEFT", "40" }, { "SCORETOP", "600" } },
            [] {
                // The console's Cricket button.
                platform::windows::call(QStringLiteral("frmMovieData"), "Command22_Click");
                auto *panel = qobject_cast<frmDirectCricketScores *>(
                    platform::windows::find(QStringLiteral("frmDirectCricketScores")));
                if (!panel)
                    return;
                const std::pair<QLineEdit *, const char *> fields[] = { { panel->Text8, "LIONS" },
                    { panel->Text15, "TIGERS" }, { panel->Text6, "241" }, { panel->Text7, "50" },
                    { panel->Text9, "R. Iyer" }, { panel->Text10, "56" },
                    { panel->Text11, "S. Khan" }, { panel->Text12, "31" }, { panel->Text3, "123" },
                    { panel->Text4, "4" }, { panel->Text5, "21.3" } };
                for (const auto &[box, value] : fields)
                    box->setText(QLatin1String(value));
                runFor(300);
                save(grabWindow(panel), QStringLiteral("frmDirectCricketScores"));
            },
            2500 },
        { "output-logos", {}, {}, 1500 },
        { "output-scroll-ads", { { "ShowCrawlers", "1" }, { "ScrollFileForSession", "Day.SC" } },
            {}, 6000 },
    };
}

void takeOutputPicture(Station &station, const OutputPicture &picture)
{
    const bool logos = QLatin1String(picture.name) == QLatin1String("output-logos");
    setLogoKeys(logos);
    frmPlay *output = station.start(picture.keys);
    if (!output)
        return;
    if (picture.act)
        picture.act();
    runFor(picture.settleMs);
    if (QLatin1String(picture.name) == QLatin1String("output-emergency-lines")) {
        QImage image = grabWindow(output);
        save(image.width() > 960 ? image.scaledToWidth(960, Qt::SmoothTransformation) : image,
            QLatin1String(picture.name));
    } else {
        save(station.frame(), QLatin1String(picture.name));
    }
}

} // namespace

int main(int argc, char **argv)
{
    gst_init(&argc, &argv);
    QApplication app(argc, argv);
    platform::useWindowLook();
    QString root, product = QStringLiteral("Keldra3"), only;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--root"))
            root = args[i + 1];
        else if (args[i] == QLatin1String("--product"))
            product = args[i + 1];
        else if (args[i] == QLatin1String("--out"))
            g_out = args[i + 1];
        else if (args[i] == QLatin1String("--only"))
            only = args[i + 1];
    }
    if (root.isEmpty() || g_out.isEmpty()) {
        say(QStringLiteral(
            "usage: doc_pictures --root DIR [--product NAME] --out FOLDER [--only PICTURE]"));
        return 2;
    }
    QDir().mkpath(g_out);
    qputenv("KELVANE_AUTO_ANSWER", "1");
    qputenv("KELVANE_NO_SOUND", "1");
    qputenv("KELVANE_FAKE_DEVICES", "1");
    qputenv("KELVANE_POWER_OFF_LOG", QFile::encodeName(root + "/poweroff.log"));
    qputenv("KELVANE_MESSAGE_LOG", QFile::encodeName(root + "/messages.log"));
    platform::paths::setRoot(root);
    platform::setProductName(product);
    frmMain::setGuardOptions({ root, root + "/kelvane", 0 });

    const EditionRow *edition = selectEdition(product);
    if (!edition) {
        say(QStringLiteral("'%1' names no edition").arg(product));
        return 2;
    }
    g_data = dataFolderFor(edition, QStringLiteral("C"));
    g_ini = g_data + u'\\' + iniFileNameFor(edition);

    const QString clip = g_data + "\\Media\\Movies\\EVENING.AVI";
    QDir().mkpath(QFileInfo(native(clip)).path());
    if (!QFileInfo::exists(native(clip)) && !makeClip(native(clip), 240))
        return 1;
    PlaylistRecord row;
    row.File = QStringLiteral("EVENING.AVI");
    row.CAT = 1;
    row.Duration = 240;
    row.Time = QStringLiteral("17/12/2026 20:00:00");

    Station station;
    // The first start makes the data folder's sub-folders; the content goes in after it.
    station.start({});
    if (!writePlaylistFile(g_data + "\\PlayList.Ref", { row }))
        say(QStringLiteral("cannot write the playlist"));
    writeStationContent();

    paintBreakingNewsSequence();

    if (only.isEmpty()) {
        station.start(infoLineKeys(1, 600));
        if (station.main())
            save(grabWindow(station.main()), QStringLiteral("frmMain"));
        grabWindows();
    }
    for (const OutputPicture &picture : outputPictures())
        if (only.isEmpty() || only == QLatin1String(picture.name))
            takeOutputPicture(station, picture);
    station.stop();
    return g_failures == 0 ? 0 : 1;
}
