#pragma once

#include <QObject>
#include <QString>

class frmMakeAds;

// The preview of the graphics on the canvas: the rows play one after another in their boxes, a
// Flash movie holds the text part back until its last frames, then the text part takes over.
class AdPreview : public QObject {
    Q_OBJECT

public:
    explicit AdPreview(frmMakeAds &window);

public slots:
    void PlaceBoxes();
    // False when the banner could not be loaded; a TGA file shows nothing and is no failure.
    bool ShowPNG(const QString &path);
    void cmdPreview_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void tmrForSWFBanners_Timer();
    void chkOverlap_Click();
    void Command13_Click(); // stop
    void Command14_Click(); // exit

private:
    enum class RowOutcome { Shown, SwfStarted, Failed };

    void playRowsFrom(int row);
    RowOutcome PlayGraphicRow(int row);
    void stopFlash();

    frmMakeAds &w;
};
