#pragma once

#include <QLineEdit>
#include <QObject>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

class FileListBox;
class PictureBox;
struct PlayoutPorts;
namespace platform {
class RichTextBox;
}

// The four info lines' texts: per line the table of its folder's messages and their lengths,
// the current message, and the pair (current and next message side by side) drawn into the
// line's hidden picture, whose scroll end the player is told. The news bars, the graphic these
// texts are part of, put the picture on air; the advance draws the next pair when the player
// reports the current one has scrolled out and has the bars restart the line.
class InfoLines : public QObject {
    Q_OBJECT

public:
    InfoLines(QWidget &window, const PlayoutPorts &ports);

    // Children of the output window, by the names the Parts give them.
    std::array<FileListBox *, 4> filInfoRTF {};
    std::array<PictureBox *, 4> picInfoLine {};
    platform::RichTextBox *rtboxInfoline;
    QLineEdit *txtUnicodeInfo;

    struct Line {
        QStringList paths; // stored paths of the folder's messages, in the list's order
        QStringList endPoints; // each message's end point as its decimal text
        int16_t current = 0;
        bool built = false; // rebuilt at least once
    };
    std::array<Line, 4> lines;
    // 1: the advance ignores the info-line layers (after a take-off or a format error).
    int16_t SupressInofLines = 0;

    void DrawInfoLinePair(int16_t line, PictureBox &picture, const int16_t &current);
    void LoadInfoMessage(const QString &path);
    // The player reported that line n's layer scrolled out: its next message, then the line
    // restarted unless a format error stopped the lines.
    void advance(int line);
    // Line n's next message drawn, unless the lines are held; false when they are.
    bool nextMessage(int line);
    // A line switched on whose folder held no message at the last rebuild: it is not started.
    bool skipped(int line) const;
    // L(i): minus the end point, in pixels; 0 for a positive or unreadable one.
    static int64_t lengthOf(const QString &endPoint);
    // The pair's width, L(cur) + L(0), cut so that a picture of this height stays within the
    // text picture bound.
    static int64_t pairWidth(int64_t current, int64_t first, int height);

    // Line n's picture on its layer at x and top, scrolling speed pixels a frame to the left, as
    // the news bars start it; the four lines' layers off.
    void layLine(int line, int x, int top, int speed);
    void hideLines();
    // Line n's text layer at alpha, as the news bars fade a line out.
    void setLineAlpha(int line, int alpha);

    // Pairs drawn, for the benchmark's count.
    int pairsDrawn = 0;

public slots:
    void RefreshInfoLines();
    // Line Index's picture (0 to 3) shown at the window's right edge, where its scroll starts:
    // the news window's switch turns a line on with it.
    void ShowInfoLine(int Index);

protected:
    // Restarts a line's layers, line index 0 to 3.
    virtual void restartLine(int index) = 0;

private:
    void render(PictureBox &picture, int64_t left);

    const PlayoutPorts &m_ports;
};
