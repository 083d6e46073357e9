#pragma once

#include "platform/flash_player.h"
#include "platform/windows.h"
#include "schedule/output_link.h"

#include <QLabel>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// A stand-in for the output window and its player that notes every call the console's panels
// make, in order, as "Procedure arg, arg".
namespace recording_output {

inline QStringList &calls()
{
    static QStringList list;
    return list;
}

inline void note(const QString &what)
{
    calls() << what;
}

inline QStringList callsStartingWith(const QString &prefix)
{
    QStringList found;
    for (const QString &c : calls())
        if (c.startsWith(prefix))
            found << c;
    return found;
}

class Player : public QObject, public TextOverlayPlayer {
    Q_OBJECT
public:
    int captureResult = 0;

    Q_INVOKABLE void SetDestRect(int X, int Y, int W, int H)
    {
        note(QStringLiteral("SetDestRect %1, %2, %3, %4").arg(X).arg(Y).arg(W).arg(H));
    }
    Q_INVOKABLE void SetOverlayAlpha(int Index, int NewAlpha)
    {
        note(QStringLiteral("SetOverlayAlpha %1, %2").arg(Index).arg(NewAlpha));
    }
    Q_INVOKABLE void SetBitmapOverlay(int Index, int hBmp, int X, int Y, int TransparentColor,
        int Alpha, int ScrollX, int ScrollY)
    {
        note(QStringLiteral("SetBitmapOverlay %1, %2, %3, %4, %5, %6, %7")
                 .arg(Index)
                 .arg(X)
                 .arg(Y)
                 .arg(TransparentColor)
                 .arg(Alpha)
                 .arg(ScrollX)
                 .arg(ScrollY));
        lastBitmap = hBmp;
    }
    Q_INVOKABLE int SetChromaKey(int Index, int TransparentColor, int Tolerance)
    {
        note(QStringLiteral("SetChromaKey %1, %2, %3")
                 .arg(Index)
                 .arg(TransparentColor)
                 .arg(Tolerance));
        return 0;
    }
    Q_INVOKABLE int UpdateBitmapOverlayFromWindow(int Index, int)
    {
        note(QStringLiteral("UpdateBitmapOverlayFromWindow %1").arg(Index));
        return 0;
    }
    Q_INVOKABLE void SetImageSequenceOverlay(int Index, const QString &Filepath, int X, int Y,
        int TransparentColor, int Alpha, int bLoop)
    {
        note(QStringLiteral("SetImageSequenceOverlay %1, %2, %3, %4, %5, %6, %7")
                 .arg(Index)
                 .arg(Filepath)
                 .arg(X)
                 .arg(Y)
                 .arg(TransparentColor)
                 .arg(Alpha)
                 .arg(bLoop));
    }
    void SetTextOverlay(int Index, const QString &Caption, int X, int Y, const QString &FontName,
        int FontSize, int fbold, int fitalic, int FColor, int BColor, int ScrollX,
        int ScrollY) override
    {
        note(QStringLiteral("SetTextOverlay %1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12")
                 .arg(Index)
                 .arg(Caption)
                 .arg(X)
                 .arg(Y)
                 .arg(FontName)
                 .arg(FontSize)
                 .arg(fbold)
                 .arg(fitalic)
                 .arg(FColor)
                 .arg(BColor)
                 .arg(ScrollX)
                 .arg(ScrollY));
    }
    Q_INVOKABLE int SetPreviewWindow(int Index, int hWnd)
    {
        note(QStringLiteral("SetPreviewWindow %1").arg(Index));
        lastPreviewWindow = hWnd;
        return 0;
    }
    Q_INVOKABLE int StartCapture(
        const QString &Filename, const QString &VideoCodec, const QString &AudioCodec)
    {
        note(QStringLiteral("StartCapture %1, %2, %3").arg(Filename, VideoCodec, AudioCodec));
        return captureResult;
    }

    int lastBitmap = 0;
    int lastPreviewWindow = 0;
};

class Output : public QWidget {
    Q_OBJECT
    Q_PROPERTY(short PLAYINGFILLER MEMBER PLAYINGFILLER)
    Q_PROPERTY(short PLAYINGSPOTADSCURRENTLY MEMBER PLAYINGSPOTADSCURRENTLY)
    Q_PROPERTY(bool BreakingNewsShowing MEMBER BreakingNewsShowing)
    Q_PROPERTY(bool picWeatherBox_Visible READ picWeatherBox_Visible)

public:
    Output()
    {
        setObjectName(QStringLiteral("frmPlay"));
        player = new Player;
        player->setParent(this);
        player->setObjectName(QStringLiteral("Pexor1"));
        picbanner = new QLabel(this);
        picbanner->setObjectName(QStringLiteral("picbanner"));
        shockSWFBanner = new platform::ShockwaveFlash(picbanner);
        shockSWFBanner->setObjectName(QStringLiteral("shockSWFBanner"));
        tmrSWFVA = new QTimer(this);
        tmrSWFVA->setObjectName(QStringLiteral("tmrSWFVA"));
        tmrSWFVA->setInterval(100);
        PicShockwaveTimeBox = new QWidget(this);
        PicShockwaveTimeBox->setObjectName(QStringLiteral("PicShockwaveTimeBox"));
        picWeatherBox = new QWidget(this);
        picWeatherBox->setObjectName(QStringLiteral("picWeatherBox"));
        picWeatherBox->hide();
    }

    Player *player;
    QLabel *picbanner;
    platform::ShockwaveFlash *shockSWFBanner;
    QTimer *tmrSWFVA;
    QWidget *PicShockwaveTimeBox;
    QWidget *picWeatherBox;
    short PLAYINGFILLER = 0;
    short PLAYINGSPOTADSCURRENTLY = 0;
    bool BreakingNewsShowing = false;
    bool picWeatherBox_Visible() const { return picWeatherBox->isVisibleTo(this); }

public slots:
    void HideInfoLinesOnly() { note(QStringLiteral("HideInfoLinesOnly")); }
    void HideScrollsOnly() { note(QStringLiteral("HideScrollsOnly")); }
    void ShowScrollsOnly() { note(QStringLiteral("ShowScrollsOnly")); }
    void HideMovieNameContinuous() { note(QStringLiteral("HideMovieNameContinuous")); }
    void ShowMovieNameContinuous() { note(QStringLiteral("ShowMovieNameContinuous")); }
    void KeyForWeatherPressed()
    {
        note(QStringLiteral("KeyForWeatherPressed"));
        picWeatherBox->setVisible(!picWeatherBox->isVisibleTo(this));
    }
    void HideChannelLogozForAds() { note(QStringLiteral("HideChannelLogozForAds")); }
    void EnableLogos() { note(QStringLiteral("EnableLogos")); }
    void HideTimeBoxNow() { note(QStringLiteral("HideTimeBoxNow")); }
    void ShowTimeBoxNow() { note(QStringLiteral("ShowTimeBoxNow")); }
    void ShowBreakingNews(int show) { note(QStringLiteral("ShowBreakingNews %1").arg(show)); }
    void showMagicBarsNow() { note(QStringLiteral("showMagicBarsNow")); }
    void Form_KeyDown(int KeyCode, int Shift)
    {
        note(QStringLiteral("Form_KeyDown %1, %2").arg(KeyCode).arg(Shift));
    }
};

// Registers the stand-in as frmPlay for the life of a test, and clears the notes.
class Registration {
public:
    Registration()
    {
        calls().clear();
        platform::windows::registerWindow(QStringLiteral("frmPlay"), [] { return new Output; });
    }
    ~Registration()
    {
        platform::windows::unload(QStringLiteral("frmPlay"));
        platform::windows::registerWindow(QStringLiteral("frmPlay"), [] { return nullptr; });
    }
    Output *load()
    {
        return static_cast<Output *>(platform::windows::load(QStringLiteral("frmPlay")));
    }
};

} // namespace recording_output
