#pragma once

#include <QObject>

class frmMakeAds;

// The text part of the preview: the rich text, the one-line text or the JPG picture placed at
// the start of the scroll, moved by hand, and the scroll's end point set from where it stands.
class AdTextScroll : public QObject {
    Q_OBJECT

public:
    explicit AdTextScroll(frmMakeAds &window);

public slots:
    void StartTextRoll();
    void RTXScroll();
    void StartJpgScroll();
    void cmdPlayScroll_Click();
    void Command5_Click(); // refresh
    void cmdStopScroll_Click();
    void Command10_Click(); // "G  E  T"
    void cmdSetEndPoint_Click();
    void cmdClearEndPoint_Click();
    void UpDown2_LeftClick();
    void UpDown2_RightClick();
    void UpDown3_LeftClick();
    void UpDown3_RightClick();
    void tmrCheckEndPoint_Timer();

private:
    void movePreviewText(int by);

    frmMakeAds &w;
};
