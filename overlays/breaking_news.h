#pragma once

#include <QObject>
#include <QString>

#include <array>

class QLabel;
struct PlayoutPorts;
namespace platform {
class ShockwaveFlash;
}
class WindowCopy;
class QWidget;

// Breaking news on the output window. Until its styles are built it does the least its callers
// rely on: the showing flag, and the next item of a picture sequence after each pass.
class BreakingNews : public QObject {
    Q_OBJECT

public:
    BreakingNews(QWidget &window, const PlayoutPorts &ports);

    bool BreakingNewsShowing() const { return m_showing; }
    void setBreakingNewsShowing(bool showing) { m_showing = showing; }
    void ShowBreakingNews(int show);
    // The running style is a picture sequence.
    bool isSequence() const;
    // The layer router's breaking-news row: a sequence pass ended while the news shows.
    void nextItem();

    // The hidden box copied onto the layer, its label and the four Flash controls in it:
    // shockSample01 to shockSample03 (the built-in animations) and shockSample99.
    QWidget *picBN;
    QLabel *lblBreakingNews;
    std::array<platform::ShockwaveFlash *, 4> shockSample {};

    // The item on air (0 to 100) and the running sequence's file pattern.
    int BreakingNewsIndex = 0;
    QString BreakingNewsPattern;
    // tmrBNswf, the window copy of picBN onto the breaking-news layer.
    WindowCopy *tmrBNswf = nullptr;

private:
    void startTextInOut();

    const PlayoutPorts &m_ports;
    bool m_showing = false;
};
