#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include <array>
#include <cstdint>

class FileListBox;
class Pexor;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

// What Add and Insert take from the file last opened in the preview player.
struct LoadedMediaItem {
    QString fileName;   // the row's File: the name without its folder
    QString fullPath;   // MoreFFile
    int16_t category = 0; // the row's CAT (hotcat)
    double duration = 0;  // Duration of PexorLoad, seconds
    bool decoderOk = false; // the player opened and started the file
    bool adsTab = false;    // chosen while the ADS tab was the current category tab
};

// The working window's media browser: the category tabs with their file lists, the extra
// categories of the MORE tab and the preview player PexorLoad. The working window embeds it and
// runs its own chosen-file step when fileLoaded arrives.
class MediaBrowser : public QWidget {
    Q_OBJECT

public:
    static constexpr int AdsTab = 10;
    static constexpr int MoreTab = 11;
    static constexpr int ExtraList = 12;

    explicit MediaBrowser(QWidget *parent = nullptr);
    ~MediaBrowser() override;

    // Controls.
    QTabWidget *SSTab1;
    // Lists 0 to 10 sit on tabs 0 to 10, list 12 on the MORE tab; element 11 is unused (null).
    std::array<FileListBox *, 13> FileForTab{};
    QWidget *Picture11;
    QComboBox *Combo1;
    QLabel *LabelMessage;
    QPushButton *cmdRefresh;
    QWidget *Picture2; // preview area
    Pexor *PexorLoad;
    QPushButton *cmdPlayViewLoadedFile;
    QPushButton *Command4;
    QCheckBox *chkPlayWithVolume;
    QPushButton *Command16;
    QPushButton *cmdMIMO;
    QPushButton *cmdViewAllFormats;
    QLabel *Label31;
    QLabel *lblExtension;
    // Kept out of sight: the prepared item's duration, mark-in and mark-out seconds.
    QLabel *lblMovDurn;
    QLabel *lblAMfrom;
    QLabel *lblAMto;

    // While the working window shows its live view, a double-clicked file opens there instead of
    // in the preview: the hook opens it (throwing pexorin::AutomationError when it cannot) and
    // answers true; false when the live view is not shown.
    std::function<bool(const QString &file)> openOnLiveView;
    // The list of the last double-click usable again (the live view's player events).
    void enableLoadingList() { PexorLoad_Complete(); }

    // Public state.
    QString MoreFFile;
    int16_t HotCat4Extra = 0;
    QString TagEditFile;
    // Element n (1..count) is the folder of extra category n; element 0 stays empty.
    QStringList ExtraCategoryPaths;
    // What the last all-formats listing found, for the filler random list window.
    QStringList AllFormats;

    // The item of the last successful double-click; decoderOk false when none or it failed.
    LoadedMediaItem loadedItem() const;
    // The category a file chosen now would get: tab + 1, or HotCat4Extra on the MORE tab.
    int16_t currentCategory() const;
    bool adsTabShown() const;

    // Caption of a category tab (0 to 8) for its name, as the set-up pads it.
    static QString categoryCaption(const QString &name);
    // The decoder check's text for a FilterString and the loaded file.
    static QString decoderReport(const QString &filterString, const QString &loadedFile);
    // What "Check" says of the loaded file: what it holds, then the player's own complaint on
    // opening it (the FilterString's last entry) when it made one.
    static QString fileReport(const QString &loadedFile, const QString &filterString);
    // The text after a file name's last dot, in capitals; empty without a dot.
    static QString extensionOf(const QString &name);
    // One file per distinct last-three-characters ending over lists 0 to 10, as full paths.
    QStringList AllFormatsList() const;

public slots:
    void SetupCategoryTabs();
    void LoadExtraCategories();
    void RefreshMediaLists();
    void Combo1_Click();
    void FileForTab_Click(int index);
    void FileForTab_DblClick(int index);
    void cmdPlayViewLoadedFile_Click();
    void Command4_Click();
    void ApplyPreviewVolume();
    void Command16_Click();
    void cmdMIMO_Click();
    void cmdViewAllFormats_Click();
    void SelectX(qint32 Pt1, qint32 Pt2);

signals:
    // A file was clicked: the window hides its coming-up and blank/live panels.
    void fileClicked();
    // A double-click is opening a file: the window disables cmdAdd and cmdins.
    void loadStarting();
    // The file opened and started in PexorLoad: the window runs PrepareLoadedItem and sets
    // lblSelectedfile_Caption to fileName.
    void fileLoaded(const QString &fileName);
    // The mark button was pressed, the preview set at one second: the window opens the mark
    // window.
    void markInOutRequested();
    // The double-clicked file opened in the live view's player.
    void liveViewLoaded(const QString &fileName);

private:
    void PexorLoad_OpenComplete();
    void PexorLoad_Complete();
    QString listFolder(int index) const;

    int LoadingListIndex = -1;
    LoadedMediaItem m_loaded;
    // The play button's open must not be stopped at one second by OpenComplete.
    bool m_playWholeFile = false;
};
