#pragma once

#include "playout/playout_ports.h"

#include <QObject>
#include <QString>

#include <array>

class QLabel;
class QTimer;
struct PlayoutPorts;
namespace platform {
class ShockwaveFlash;
}
class WindowCopy;
class QWidget;

// Breaking news on the output window: the items of breakingnews.txt one after another, as a
// built-in animation, the operator's movie with the item under it, or a picture sequence with
// the item as a text layer that may come in and go out on a clock.
class BreakingNews : public QObject {
    Q_OBJECT
    // What the working window's video squeeze reads.
    Q_PROPERTY(bool BreakingNewsShowing READ BreakingNewsShowing)

public:
    BreakingNews(QWidget &window, const PlayoutPorts &ports);

    bool BreakingNewsShowing() const { return m_showing; }
    // Taken off for a break: the text clock stops too, or it would bring the item back on air.
    void setBreakingNewsShowing(bool showing);
    // For a break: the layer out of sight and the text emptied, the news no longer showing.
    void takeBreakingNewsOff();
    // The window's unload: a running sequence's layer emptied.
    void clearBreakingNewsSequence();
    // The box back at its place (BNEWSLEFT, BNEWSTOP).
    void placeBox();
    // The running style is a picture sequence.
    bool isSequence() const;
    // Its layer's pass ended while the news shows.
    void nextItem();
    // The four Flash controls' command handler: "end" shows the next item.
    void BreakingNewsFlashCommand(const QString &command, const QString &args);
    // One second of the sequence text's in/out clock.
    void tmrBNTextInOut_Timer();

public slots:
    // Non-zero starts (or restarts) the style BnewsSWF names, 0 stops.
    void ShowBreakingNews(int Bshow);
    // The box at the layout's place and, while the news shows, its layer and text moved there;
    // the reference is the output frame's size the layer was laid at.
    void PlaceBreakingNews(int RefWidth, int RefHeight);
    // The working window's squeeze: while the news shows, its layer hidden and its text emptied;
    // it still counts as showing, so the squeeze's end starts it again.
    void HideBreakingNewsLayers();

public:
    // The hidden box copied onto the layer, its label and the four Flash controls in it:
    // shockSample01 to shockSample03 (the built-in animations) and shockSample99.
    QWidget *picBN;
    QLabel *lblBreakingNews;
    std::array<platform::ShockwaveFlash *, 4> shockSample {};
    // The control in use, nullptr for a sequence.
    platform::ShockwaveFlash *ShockBreakingNews = nullptr;

    // The item on air (0 to 100) and the running sequence's file pattern.
    int BreakingNewsIndex = 0;
    QString BreakingNewsPattern;
    // Seconds of the in/out clock.
    int BNTextSeconds = 0;
    // Items put on the text layer, for the benchmark's count.
    int textsPut = 0;
    // tmrBNswf, the window copy of picBN onto the breaking-news layer.
    WindowCopy *tmrBNswf = nullptr;
    QTimer *tmrBNTextInOut;

private:
    void start();
    void stop();
    void startSequence();
    void startMovie(platform::ShockwaveFlash *flash);
    // The item text now, or its in/out clock from 0.
    void showItemText();
    // The current item on the text layer, or the layer emptied.
    void putText();
    void clearText();
    void setCaption(const QString &caption);
    void changed();

    const PlayoutPorts &m_ports;
    bool m_showing = false;
    bool m_textOnAir = false;
};
