#pragma once

#include <QWidget>

#include <array>

class FileListBox;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace platform {
class ShockwaveFlash;
}

// The channel logos and the watermark: each slot's file, its place on a small screen, opacity
// and switches. It shows the settings values when it loads and writes chlogo.ini only on Save;
// only the watermark's show box acts on a running output at once. Index i is slot i + 1; arrays
// of four exist for the logos only, slot 5 being the watermark.
class frmChannelLogos : public QWidget {
    Q_OBJECT

public:
    frmChannelLogos();
    ~frmChannelLogos() override;

    QTabWidget *SSTab1;
    std::array<QCheckBox *, 5> chkShowLogo {};
    std::array<QGroupBox *, 5> FrameBox {};
    std::array<FileListBox *, 5> FileListLogos {};
    std::array<QLabel *, 5> lblLogoFileName {};
    std::array<QFrame *, 5> picContainer {};
    std::array<QLabel *, 5> DisplayBMP {};
    std::array<QLabel *, 5> DisplayAniGif {};
    std::array<platform::ShockwaveFlash *, 5> DisplaySWF {};
    std::array<QLineEdit *, 5> txtHeight {};
    std::array<QLineEdit *, 5> txtWidth {};
    std::array<QPushButton *, 4> cmdOpenPNG {};
    std::array<QCheckBox *, 4> chkTimebased {};
    std::array<QLabel *, 4> lblLogoPath {};
    std::array<FileListBox *, 4> FileMulti {};
    std::array<QPushButton *, 4> cmdOpen {};
    std::array<QLineEdit *, 4> txtLogoInterval {};
    std::array<QGroupBox *, 4> frameSWFSize {};
    std::array<FileListBox *, 4> fileTimeLogos {};
    std::array<platform::ShockwaveFlash *, 4> shockSWFPreview {};
    std::array<QLineEdit *, 4> txtSWFHeight {};
    std::array<QLineEdit *, 4> txtSWFWidth {};
    std::array<QPushButton *, 4> Command1 {};
    std::array<QPushButton *, 4> cmdResetSwf {};
    std::array<QLabel *, 5> PreviewScreen {};
    std::array<QLabel *, 5> RedBlock {};
    std::array<QPushButton *, 5> cmdMoveUp {};
    std::array<QPushButton *, 5> cmdMoveDown {};
    std::array<QPushButton *, 5> cmdMoveLeft {};
    std::array<QPushButton *, 5> cmdMoveRight {};
    std::array<QLabel *, 5> lblTop {};
    std::array<QLabel *, 5> lblLeft {};
    std::array<QPushButton *, 5> cmdReset {};
    std::array<QLineEdit *, 5> txtTransLogo {};
    std::array<QCheckBox *, 5> chkHideLogoForAds {};
    std::array<QLineEdit *, 4> txtLogoText {};
    QCheckBox *chkLiveLogo;
    QRadioButton *optionSeetColor;
    QRadioButton *optionSeetColor2;
    QPushButton *cmdSave;
    QPushButton *cmdExit;

    // The slot whose PNG/TGA sequence the file browser is choosing.
    int PickSlot = 0;

    // The red block's offset on its preview screen in preview pixels; a fraction loaded stays.
    double blockTop(int i) const { return m_blockTop[size_t(i)]; }
    double blockLeft(int i) const { return m_blockLeft[size_t(i)]; }

public slots:
    void Form_Load();
    void LoadLogoSettings();
    void PreviewLogo(const QString &fileName, int Index);
    // The file browser's answer: the full path of a PNG/TGA sequence file.
    void CD2(const QString &fileName);
    void FileListLogos_Click(int Index);
    void cmdOpenPNG_Click(int Index);
    void chkTimebased_Click(int Index);
    void cmdOpen_Click(int Index);
    void fileTimeLogos_Click(int Index);
    void Command1_Click(int Index);
    void cmdResetSwf_Click(int Index);
    void cmdMoveUp_Click(int Index);
    void cmdMoveDown_Click(int Index);
    void cmdMoveLeft_Click(int Index);
    void cmdMoveRight_Click(int Index);
    void cmdReset_Click(int Index);
    void chkShowLogo_Click(int Index);
    void cmdSave_Click();
    void cmdExit_Click();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QWidget *buildSlot(int i);
    void placeBlock(int i, double top, double left);
    void hidePreview(int i);
    // Shows the first picture of slot i's PNG/TGA sequence; false when fileName is none.
    bool previewSequence(int i, const QString &fileName);
    // A box cleared by the window itself after refusing a tick, so its handler does not run.
    static void clearQuietly(QCheckBox *box);

    std::array<double, 5> m_blockTop {};
    std::array<double, 5> m_blockLeft {};
};
