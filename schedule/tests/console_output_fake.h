/*
 * Offers the names of the play window, its player, movies, pictures and timers to Qt's meta-object
 * system, so that callers can reach them by name. A recording method turns its name and arguments
 * into one text with line() and appends it through note(). Window, player and movies share one
 * list, which therefore also proves the order of calls between them. Output builds and owns its
 * children; a test registers it as frmPlay, loads it and fetches it with output().
 */
#pragma once

// A recording output window and player for the console's tests: every procedure the console
// calls is noted, with its arguments, in one journal.

#include "core/store.h"
#include "platform/windows.h"

#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace console_fake {

// The static inside an inline function is one list for the whole program. It is returned by
// reference so that tests can clear it, and it keeps its entries from case to case until they do.
inline QStringList &journal()
{
    static QStringList calls;
    return calls;
}

inline void note(const QString &call)
{
    journal() << call;
}

// Joins the name and the arguments with single spaces, after turning each argument to text through
// QVariant. An empty string still takes its place, so SetVideoOverlay with 2, an empty file and 0
// reads "SetVideoOverlay 2  0", with two spaces. Expected texts must keep that double space.
template <typename... Args> QString line(const char *name, const Args &...args)
{
    QStringList parts { QString::fromLatin1(name) };
    (parts << ... << QVariant(args).toString());
    return parts.join(u' ');
}

class Player : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Volume READ Volume WRITE setVolume)

public:
    int volume = 100;
    int Volume() const { return volume; }
    // Writing the volume is noted; reading it leaves no trace in the journal.
    void setVolume(int v)
    {
        volume = v;
        note(line("Volume", v));
    }
    Q_INVOKABLE void SetOverlayAlpha(int Index, int NewAlpha)
    {
        note(line("SetOverlayAlpha", Index, NewAlpha));
    }
    Q_INVOKABLE void SetBitmapOverlay(int Index, int hBmp, int X, int Y, int TransparentColor,
        int Alpha, int ScrollX, int ScrollY)
    {
        // A bitmap handle differs from run to run, so only its presence is noted, as "pic" or
        // "none". Expected texts can then be constant.
        note(line("SetBitmapOverlay", Index, hBmp != 0 ? "pic" : "none", X, Y, TransparentColor,
            Alpha, ScrollX, ScrollY));
    }
    Q_INVOKABLE void SetVideoOverlay(int Index, const QString &VideoFile, int X, int Y,
        int TransparentColor, int Alpha, int LoopIt)
    {
        note(line("SetVideoOverlay", Index, VideoFile, X, Y, TransparentColor, Alpha, LoopIt));
    }
    Q_INVOKABLE void MoveOverlay(int Index, int NewX, int NewY, int NewW, int NewH, int L, int V)
    {
        note(line("MoveOverlay", Index, NewX, NewY, NewW, NewH, L, V));
    }
    // Returns 0 whatever it is given, so a caller gets the same answer for any colour or
    // tolerance.
    Q_INVOKABLE int SetChromaKey(int Index, int TransparentColor, int Tolerance)
    {
        note(line("SetChromaKey", Index, TransparentColor, Tolerance));
        return 0;
    }
    Q_INVOKABLE void SetDestRect(int X, int Y, int W, int H)
    {
        note(line("SetDestRect", X, Y, W, H));
    }
};

// The two movies share this class, and their object names in the noted lines tell them apart. The
// name must therefore be set before the first call.
class Movie : public QWidget {
    Q_OBJECT
public slots:
    void SetVariable(const QString &name, const QString &value)
    {
        note(line("SetVariable", objectName(), name, value));
    }
    void GotoFrame(int frame) { note(line("GotoFrame", objectName(), frame)); }
    void Play() { note(line("Play", objectName())); }
};

// The properties are plain storage: reading or writing them is not noted. Their names carry the
// suffix ForThisSession for the logo flags, while the fields behind them do not.
class Output : public QWidget {
    Q_OBJECT
    Q_PROPERTY(short HideLogo1ForThisSession MEMBER HideLogo1)
    Q_PROPERTY(short HideLogo2ForThisSession MEMBER HideLogo2)
    Q_PROPERTY(short HideLogo3ForThisSession MEMBER HideLogo3)
    Q_PROPERTY(short HideLogo4ForThisSession MEMBER HideLogo4)
    Q_PROPERTY(short BreakingNewsShowing MEMBER BreakingNewsShowing)
    Q_PROPERTY(short PIPIsRrunning MEMBER PIPIsRrunning)
    Q_PROPERTY(QString LogoFilePath3 MEMBER LogoFilePath3)

public:
    // The children are found by object name, so these names are the contract with the callers; a
    // changed name makes a lookup return null.
    Output()
    {
        player = new Player;
        // Hands the player to the window, which deletes it with its other children.
        player->setParent(this);
        player->setObjectName(QStringLiteral("Pexor1"));
        for (const char *name : { "picWaterMark", "picCricketScore", "picPollswf" }) {
            auto *picture = new QWidget(this);
            picture->setObjectName(QString::fromLatin1(name));
            // Gives the picture boxes a size of their own, so that a grab of one has pixels.
            picture->resize(20, 10);
        }
        for (const char *name : { "shockcricketscore", "shockPoll" }) {
            auto *movie = new Movie;
            movie->setParent(this);
            movie->setObjectName(QString::fromLatin1(name));
        }
        for (const char *name : { "tmrDCricket", "tmrCricketScoreswf", "tmrPOLL", "tmrPollswf",
                 "tmrBannerAds" }) {
            auto *timer = new QTimer(this);
            timer->setObjectName(QString::fromLatin1(name));
            // A minute is long enough that a started timer does not fire during a short case;
            // tests look at isActive instead.
            timer->setInterval(60000);
        }
    }
    // Returns null when no child timer has that name.
    QTimer *timer(const char *name) const
    {
        return findChild<QTimer *>(QString::fromLatin1(name));
    }

    Player *player;
    short HideLogo1 = 0, HideLogo2 = 0, HideLogo3 = 0, HideLogo4 = 0;
    short BreakingNewsShowing = 0;
    short PIPIsRrunning = 0;
    QString LogoFilePath3;

public slots:
    void RefreshInfoLines() { note("RefreshInfoLines"); }
    void HideInfoLinesOnly() { note("HideInfoLinesOnly"); }
    void tmrFlashNews_START(int Index) { note(line("tmrFlashNews_START", Index)); }
    void SkeySPressed() { note("SkeySPressed"); }
    void LoadScala() { note("LoadScala"); }
    void PlaceScalaWindow(int left, int top) { note(line("PlaceScalaWindow", left, top)); }
    void RTXSCROOOOLPART2() { note("RTXSCROOOOLPART2"); }
    void SkipToNextAD() { note("SkipToNextAD"); }
    void GotoAdRecordInScriptFile(int n) { note(line("GotoAdRecordInScriptFile", n)); }
    // Only notes the call. BreakingNewsShowing stays as it is, just as StartPIP and HidePIP leave
    // PIPIsRrunning alone, so a test sets these fields by hand to play the output's answer.
    void ShowBreakingNews(int b) { note(line("ShowBreakingNews", b)); }
    void KeyForWeatherPressed() { note("KeyForWeatherPressed"); }
    void ShowComingBAR() { note("ShowComingBAR"); }
    void ShowMovieNameContinuous() { note("ShowMovieNameContinuous"); }
    void HideMovieNameContinuous() { note("HideMovieNameContinuous"); }
    // The height comes before the width, h then w, and the noted line keeps that order.
    void OverlayLogo(int slot, const QString &file, int l, int t, int h, int w, int k, int s, int a)
    {
        note(line("OverlayLogo", slot, file, l, t, h, w, k, s, a));
    }
    void SetIniLogoNames() { note("SetIniLogoNames"); }
    void EnableLogos() { note("EnableLogos"); }
    void LoadNShowChannelLogoz1() { note("LoadNShowChannelLogoz1"); }
    void LoadNShowChannelLogoz2() { note("LoadNShowChannelLogoz2"); }
    void LoadNShowChannelLogoz3() { note("LoadNShowChannelLogoz3"); }
    void LoadNShowChannelLogoz4() { note("LoadNShowChannelLogoz4"); }
    void HideChannelLogozForAds() { note("HideChannelLogozForAds"); }
    void HideCONTROLS() { note("HideCONTROLS"); }
    void tmrPOLL_Timer() { note("tmrPOLL_Timer"); }
    void StopChroma(int n) { note(line("StopChroma", n)); }
    void ShowTVNo2() { note("ShowTVNo2"); }
    void ShowTVNo3() { note("ShowTVNo3"); }
    void ShowTVNo4() { note("ShowTVNo4"); }
    void StartPIP() { note("StartPIP"); }
    void HidePIP() { note("HidePIP"); }
    void StartVideo4LivePIP(const QString &file) { note(line("StartVideo4LivePIP", file)); }
    void pexorun2_MovieStarted() { note("pexorun2_MovieStarted"); }
    void pexorun2_MovieOver() { note("pexorun2_MovieOver"); }
};

// Looks the window up afresh on each call, so no stale pointer is kept. The result is null when
// frmPlay is not loaded or is of another class.
inline Output *output()
{
    return qobject_cast<Output *>(platform::windows::find(QStringLiteral("frmPlay")));
}

} // namespace console_fake
