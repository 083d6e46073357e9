/*
 * Shows the media files in tabbed lists beside a preview player. Lists 0 to 10 take their folders
 * from the settings, while the list of the last tab follows the extra category chosen in Combo1. A
 * double-click stores the path in MoreFFile and opens it on the live view or in PexorLoad, which
 * then stops on a still; the Play button reopens the same path and lets it run. The flag
 * m_playWholeFile tells the two kinds of opening apart when the player reports back, and m_loaded
 * describes the file that the preview accepted.
 */
#include "playlist/media_browser.h"

#include "core/dialogs.h"
#include "core/extra_category_record.h"
#include "core/helpers.h"
#include "core/number_boxes.h"
#include "core/store.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "player/automation_error.h"
#include "player/media_facts.h"
#include "playlist/file_list_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString kSelectCategory = QStringLiteral("Select Category");
const QString kNoDecoders = QStringLiteral("No proper Decoders to Open this File found");

} // namespace

MediaBrowser::MediaBrowser(QWidget *parent)
    : QWidget(parent)
{
    SSTab1 = named(new QTabWidget(this), QStringLiteral("SSTab1"));
    for (int tab = 0; tab <= MoreTab; ++tab) {
        // The last tab holds a whole panel, with a category box and a message above its list; the
        // others hold just a list.
        if (tab == MoreTab) {
            Picture11 = named(new QWidget, QStringLiteral("Picture11"));
            Combo1 = named(new QComboBox(Picture11), QStringLiteral("Combo1"));
            number_boxes::markText({ Combo1 });
            Combo1->setEditable(true);
            // Entry n of the box belongs to ExtraCategoryPaths[n + 1], so typed text must not
            // become an entry: it would have no path.
            Combo1->setInsertPolicy(QComboBox::NoInsert);
            // LoadExtraCategories recognises this starting text and replaces it with the prompt to
            // select a category.
            Combo1->setEditText(QStringLiteral("Combo1"));
            LabelMessage = named(
                new QLabel(QStringLiteral("Select"), Picture11), QStringLiteral("LabelMessage"));
            FileForTab[ExtraList] = new FileListBox(Picture11);
            auto *box = new QVBoxLayout(Picture11);
            box->addWidget(Combo1);
            box->addWidget(LabelMessage);
            box->addWidget(FileForTab[ExtraList]);
            SSTab1->addTab(Picture11, QString());
        } else {
            FileForTab[tab] = new FileListBox;
            SSTab1->addTab(FileForTab[tab], QString());
        }
    }
    for (int index = 0; index < int(FileForTab.size()); ++index) {
        FileListBox *list = FileForTab[index];
        // An index of the array may have no list behind it, so code that takes an arbitrary index
        // has to test for null.
        if (!list)
            continue;
        list->setObjectName(QStringLiteral("FileForTab(%1)").arg(index));
        // The index is captured by value, as the loop variable is gone by the time a click
        // arrives.
        connect(list, &FileListBox::Click, this, [this, index] { FileForTab_Click(index); });
        connect(list, &FileListBox::DblClick, this, [this, index] { FileForTab_DblClick(index); });
    }
    // activated fires for the user's choices and not for setCurrentIndex, so refilling the box
    // does not set off a folder read.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });

    cmdRefresh
        = named(new QPushButton(QStringLiteral("Refresh"), this), QStringLiteral("cmdRefresh"));
    connect(cmdRefresh, &QPushButton::clicked, this, &MediaBrowser::RefreshMediaLists);

    Picture2 = named(new QWidget(this), QStringLiteral("Picture2"));
    PexorLoad = named(new Pexor(Picture2), QStringLiteral("PexorLoad"));
    PexorLoad->setMinimumSize(160, 120);
    cmdPlayViewLoadedFile = named(
        new QPushButton(QStringLiteral("Play"), Picture2), QStringLiteral("cmdPlayViewLoadedFile"));
    cmdPlayViewLoadedFile->setEnabled(false);
    Command4 = named(new QPushButton(QStringLiteral("Stop"), Picture2), QStringLiteral("Command4"));
    Command4->setEnabled(false);
    chkPlayWithVolume = named(
        new QCheckBox(QStringLiteral("Volume"), Picture2), QStringLiteral("chkPlayWithVolume"));
    Command16
        = named(new QPushButton(QStringLiteral("Check"), Picture2), QStringLiteral("Command16"));
    cmdMIMO = named(
        new QPushButton(QStringLiteral("Mark In / Out"), Picture2), QStringLiteral("cmdMIMO"));
    cmdMIMO->setEnabled(false);
    cmdViewAllFormats = named(new QPushButton(QStringLiteral("All Formats"), Picture2),
        QStringLiteral("cmdViewAllFormats"));
    Label31 = named(
        new QLabel(QStringLiteral("Video Name and Duration"), Picture2), QStringLiteral("Label31"));
    lblExtension = named(new QLabel(Picture2), QStringLiteral("lblExtension"));
    lblMovDurn = named(new QLabel(this), QStringLiteral("lblMovDurn"));
    lblAMfrom = named(new QLabel(this), QStringLiteral("lblAMfrom"));
    lblAMto = named(new QLabel(this), QStringLiteral("lblAMto"));
    // These three labels stay out of sight and serve as storage for the span that SelectX accepts.
    lblMovDurn->hide();
    lblAMfrom->hide();
    lblAMto->hide();

    connect(cmdPlayViewLoadedFile, &QPushButton::clicked, this,
            &MediaBrowser::cmdPlayViewLoadedFile_Click);
    connect(Command4, &QPushButton::clicked, this, &MediaBrowser::Command4_Click);
    connect(chkPlayWithVolume, &QCheckBox::clicked, this, &MediaBrowser::ApplyPreviewVolume);
    connect(Command16, &QPushButton::clicked, this, &MediaBrowser::Command16_Click);
    connect(cmdMIMO, &QPushButton::clicked, this, &MediaBrowser::cmdMIMO_Click);
    connect(cmdViewAllFormats, &QPushButton::clicked, this, &MediaBrowser::cmdViewAllFormats_Click);
    connect(PexorLoad, &Pexor::OpenComplete, this, &MediaBrowser::PexorLoad_OpenComplete);
    connect(PexorLoad, &Pexor::Complete, this, &MediaBrowser::PexorLoad_Complete);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdPlayViewLoadedFile);
    buttons->addWidget(Command4);
    buttons->addWidget(chkPlayWithVolume);
    buttons->addWidget(Command16);
    buttons->addWidget(cmdMIMO);
    buttons->addWidget(cmdViewAllFormats);
    auto *preview = new QVBoxLayout(Picture2);
    preview->addWidget(PexorLoad, 1);
    preview->addLayout(buttons);
    preview->addWidget(Label31);
    preview->addWidget(lblExtension);

    auto *lists = new QVBoxLayout;
    lists->addWidget(SSTab1, 1);
    lists->addWidget(cmdRefresh);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addWidget(Picture2, 1);
}

MediaBrowser::~MediaBrowser() = default;

QString MediaBrowser::categoryCaption(const QString &name)
{
    // Short names are filled up to 11 characters: "News" gets 7 blanks. Names of 10 or more stay
    // as they are.
    return name.size() < 10 ? name + QString(11 - name.size(), QLatin1Char(' ')) : name;
}

QString MediaBrowser::decoderReport(const QString &filterString, const QString &loadedFile)
{
    QString text = filterString;
    // The file name goes out together with its leading percent sign, so this must come before the
    // signs are replaced. "%C:\a.mpg%X%Y" with C:\a.mpg loaded becomes "%X%Y" and then " | X | Y".
    if (!loadedFile.isEmpty())
        text.remove(QLatin1Char('%') + loadedFile);
    return text.replace(QLatin1Char('%'), QLatin1String(" | "));
}

QString MediaBrowser::fileReport(const QString &loadedFile, const QString &filterString)
{
    // Without a backslash lastIndexOf gives -1, so mid starts at 0 and the whole text is the name.
    const QString name = loadedFile.mid(loadedFile.lastIndexOf(QLatin1Char('\\')) + 1);
    QStringList lines { name };
    QString error;
    const std::optional<pexorin::MediaFacts> facts
        = pexorin::readMediaFacts(platform::paths::toNative(loadedFile), &error);
    // An unreadable file still gets a report: its name, the reason and any complaint of the player
    // below.
    if (!facts) {
        lines << QStringLiteral("could not be read: ") + error;
    } else {
        const auto orUnknown
            = [](const QString &text) { return text.isEmpty() ? QStringLiteral("unknown") : text; };
        if (!facts->container.isEmpty())
            lines << QStringLiteral("Container: ") + facts->container;
        if (facts->hasVideo) {
            QString video = QStringLiteral("Video: %1, %2 x %3")
                                .arg(orUnknown(facts->videoCodec))
                                .arg(facts->width)
                                .arg(facts->height);
            // Four significant digits: 25 is shown as 25 and 23.976 as 23.98. A rate of zero is
            // left out.
            if (facts->framesPerSecond > 0)
                video += QStringLiteral(", %1 frames/s").arg(facts->framesPerSecond, 0, 'g', 4);
            lines << video;
        } else {
            lines << QStringLiteral("Video: none");
        }
        if (facts->hasAudio) {
            QString audio = QStringLiteral("Audio: ") + orUnknown(facts->audioCodec);
            if (facts->sampleRate > 0)
                audio += QStringLiteral(", %1 Hz").arg(facts->sampleRate);
            if (facts->channels > 0)
                audio += facts->channels == 1
                    ? QStringLiteral(", 1 channel")
                    : QStringLiteral(", %1 channels").arg(facts->channels);
            lines << audio;
        } else {
            lines << QStringLiteral("Audio: none");
        }
        // The upper bound keeps the conversion to int32_t within range.
        if (facts->seconds > 0 && facts->seconds < INT32_MAX) {
            // Tenths, since the streams' own ends need not fall on the player's whole seconds.
            const int32_t whole = int32_t(std::floor(facts->seconds));
            // The tenths are cut and not rounded: 12.96 seconds give 12 and 9. The cap keeps them
            // to a single digit.
            const int tenths = std::min(9, int((facts->seconds - whole) * 10));
            lines << QStringLiteral("Duration: %1.%2").arg(SecsToTime(whole)).arg(tenths);
        }
    }
    // The text after the last percent sign, or the whole string when there is none: "%A%B" gives
    // "B". A blank one adds no line.
    const QString complaint = filterString.mid(filterString.lastIndexOf(QLatin1Char('%')) + 1);
    if (!complaint.trimmed().isEmpty())
        lines << complaint.trimmed();
    return lines.join(QLatin1Char('\n'));
}

QString MediaBrowser::extensionOf(const QString &name)
{
    // The last dot counts: "clip.final.mpg" gives "MPG". A name without a dot, or ending in one,
    // gives an empty text.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toUpper();
}

QString MediaBrowser::listFolder(int index) const
{
    return FileForTab[index] ? FileForTab[index]->Path : QString();
}

void MediaBrowser::SetupCategoryTabs()
{
    SettingsStore &s = store();
    for (int tab = 0; tab <= 8; ++tab) {
        // A reference, so the blanks given to an empty name are stored in the settings as well.
        // Category numbers start at 1: tab 0 shows catName[1].
        QString &name = s.catName[tab + 1];
        if (name.isEmpty())
            name = QString(10, QLatin1Char(' '));
        SSTab1->setTabText(tab, categoryCaption(name));
    }
    // Replaces the caption the loop has just set; the loop still includes tab 8 so that catName[9]
    // gets its blanks too.
    SSTab1->setTabText(8, QStringLiteral(" NOSCROLL "));
    SSTab1->setTabText(9, QStringLiteral("FILLERS   "));
    SSTab1->setTabText(10, QStringLiteral("ADS       "));
    SSTab1->setTabText(11, QStringLiteral("MORE...   "));

    // A missing folder is reported and the set-up carries on with the next list; other failures
    // pass in silence.
    const auto reread = [](FileListBox *list) {
        if (list->Refresh() == FileListBox::ReadResult::PathNotFound)
            ShowMsg(QStringLiteral("Folder Path '") + list->Path + QStringLiteral("' not found"));
    };
    for (int list = 0; list <= 10; ++list) {
        FileForTab[list]->Pattern = s.MediaFilter;
        // The paths are numbered from 1, so list 0 reads VideoPath[1] and list 9 reads
        // VideoPath[10]; list 10 has the ad folder.
        FileForTab[list]->Path = list == 10 ? s.AdPath : s.VideoPath[list + 1];
        reread(FileForTab[list]);
    }
    FileForTab[ExtraList]->Pattern = s.MediaFilter;
    // Until an extra category is chosen the list has no folder to re-read.
    if (!FileForTab[ExtraList]->Path.isEmpty())
        FileForTab[ExtraList]->Refresh();
}

void MediaBrowser::LoadExtraCategories()
{
    // Taken before the box is cleared, as clearing wipes the text that is to be restored at the
    // end.
    const QString kept = Combo1->currentText();
    Combo1->clear();
    Combo1->setEditText(QString());

    platform::RecordFile file(platform::paths::join(store().DataFolder,
                                                    QStringLiteral("extracats.ref")),
                              ExtraCategoryRecord::SlotLength);
    // From here an early return leaves the box empty. The old ExtraCategoryPaths stay, but without
    // a current entry Combo1_Click does not use them.
    if (!file.open())
        return;
    int16_t count = 0;
    try {
        count = file.count();
    } catch (const platform::RuntimeError &) {
        return;
    }
    if (count == 0)
        return;

    // Slot 0 stays unused so that a path has the number of its record: three records make four
    // strings.
    ExtraCategoryPaths = QStringList(count + 1);
    platform::RecordBuffer slot(ExtraCategoryRecord::SlotLength);
    for (int n = 1; n <= count; ++n) {
        // A record that cannot be read is decoded from an empty slot and still takes its place;
        // skipping it would shift the later entries against their paths.
        if (!file.read(n, slot))
            slot.clear();
        ExtraCategoryRecord record = ExtraCategoryRecord::decode(slot);
        Combo1->addItem(TrimNulls(record.Title));
        ExtraCategoryPaths[n] = TrimNulls(record.Path);
    }
    file.close();

    // Hidden until a category is picked again, since the refilled box has no current entry to
    // match the files shown.
    FileForTab[ExtraList]->hide();
    // Adding to an empty box makes its first entry current, and dropping that choice empties the
    // edit text. The text therefore has to be set after this.
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(kept.compare(QLatin1String("Combo1"), Qt::CaseInsensitive) == 0
                            ? kSelectCategory
                            : kept);
}

void MediaBrowser::RefreshMediaLists()
{
    // The set-up re-reads lists 0 to 10 from the settings' folders, so they are read once here.
    SetupCategoryTabs();
    LoadExtraCategories();
}

void MediaBrowser::Combo1_Click()
{
    FileListBox *list = FileForTab[ExtraList];
    const int index = Combo1->currentIndex();
    // No entry chosen: nothing was clicked.
    if (index < 0 || index + 1 >= ExtraCategoryPaths.size())
        return;
    // Hidden before the new folder is read, so that a failure does not leave the previous
    // category's files on show.
    list->hide();
    Combo1->setEditText(Combo1->itemText(index));
    // Extra categories are numbered from 101: the third entry, index 2, becomes 103 and takes its
    // folder from ExtraCategoryPaths[3]. currentCategory hands this number out while the last tab
    // is open.
    HotCat4Extra = int16_t(index + 101);
    list->Path = ExtraCategoryPaths[index + 1];
    switch (list->Refresh()) {
    case FileListBox::ReadResult::Ok:
        list->show();
        Picture11->update();
        break;
    case FileListBox::ReadResult::PathNotFound:
        LabelMessage->setText(QStringLiteral("Invalid Path"));
        break;
    // Nothing is reported here, and the list remains hidden.
    case FileListBox::ReadResult::DeviceUnavailable:
        break;
    }
}

// A single click just describes the file and leaves the player alone. TagEditFile is set before
// the signal, so receivers can already read it.
void MediaBrowser::FileForTab_Click(int index)
{
    const QString name = FileForTab[index]->selectedFileName();
    TagEditFile = platform::paths::join(listFolder(index), name);
    Label31->setText(name);
    lblExtension->setText(extensionOf(name));
    emit fileClicked();
}

// Loads the double-clicked file. The live view is asked first; if it declines, the preview opens
// the file muted and PexorLoad_OpenComplete turns it into a still.
void MediaBrowser::FileForTab_DblClick(int index)
{
    FileListBox *list = FileForTab[index];
    const QString name = list->selectedFileName();
    if (name.isEmpty())
        return;
    emit loadStarting();
    // Blocks a second double-click in this list while the file opens. PexorLoad_Complete or the
    // failure branch below enables it again.
    list->setEnabled(false);
    LoadingListIndex = index;
    MoreFFile = platform::paths::join(listFolder(index), name);
    // Emptied before the attempt and filled after a successful start, so a failed load does not
    // leave the previous file's details.
    m_loaded = LoadedMediaItem();

    // Tells PexorLoad_OpenComplete to stop this opening at a still, even if a whole-file play was
    // requested before.
    m_playWholeFile = false;
    try {
        // The hook is optional. When it takes the file, the preview player is not touched and
        // m_loaded stays empty.
        if (openOnLiveView && openOnLiveView(MoreFFile)) {
            emit liveViewLoaded(name);
            return;
        }
        PexorLoad->setVolume(0);
        PexorLoad->OpenFile(MoreFFile, 1.0, 1.2, 0);
        const double duration = PexorLoad->Duration();
        // A negative result is turned into the exception that the other player calls raise, so one
        // handler covers both kinds of failure.
        if (PexorLoad->Start() < 0)
            throw pexorin::AutomationError(pexorin::errors::CantConnectVideo, kNoDecoders);
        m_loaded.fileName = name;
        m_loaded.fullPath = MoreFFile;
        m_loaded.category = currentCategory();
        m_loaded.duration = duration;
        m_loaded.decoderOk = true;
        // Category and tab are recorded at load time, so switching tabs later does not change what
        // the item says.
        m_loaded.adsTab = adsTabShown();
    } catch (const pexorin::AutomationError &) {
        ShowMsg(kNoDecoders);
        list->setEnabled(true);
        return;
    }
    emit fileLoaded(name);
}

// Runs when the player has opened a file, for both the double-click and the Play button. Either
// way it ends by releasing the list that started the load.
void MediaBrowser::PexorLoad_OpenComplete()
{
    if (m_playWholeFile) {
        // The flag counts for one opening; left set, it would let the next double-clicked file
        // play on.
        m_playWholeFile = false;
    } else {
        try {
            PexorLoad->Stop();
            PexorLoad->setPosition(1);
        } catch (const pexorin::AutomationError &) {
            // The still at one second is a courtesy; the list must come back regardless.
        }
    }
    PexorLoad_Complete();
}

void MediaBrowser::PexorLoad_Complete()
{
    // A negative index means that no list is waiting. The index is kept afterwards, and enabling
    // the same list twice does no harm.
    if (LoadingListIndex >= 0 && FileForTab[LoadingListIndex])
        FileForTab[LoadingListIndex]->setEnabled(true);
}

void MediaBrowser::cmdPlayViewLoadedFile_Click()
{
    if (MoreFFile.isEmpty())
        return;
    // Set before OpenFile, since PexorLoad_OpenComplete reads it and would otherwise stop the
    // playback at the still.
    m_playWholeFile = true;
    try {
        PexorLoad->OpenFile(MoreFFile, 0, 0, 0);
        // The double-click load set the volume to 0, so the check box has to be applied again
        // before the start.
        ApplyPreviewVolume();
        if (PexorLoad->Start() < 0)
            throw pexorin::AutomationError(pexorin::errors::CantConnectVideo, kNoDecoders);
    } catch (const pexorin::AutomationError &) {
        // No whole-file play is under way, so the next opening must be treated as a still again.
        m_playWholeFile = false;
        ShowMsg(kNoDecoders);
        return;
    }
    // The buttons change over after a successful start; on failure Play stays available for
    // another try.
    Command4->setEnabled(true);
    cmdPlayViewLoadedFile->setEnabled(false);
}

void MediaBrowser::Command4_Click()
{
    PexorLoad->Stop();
    Command4->setEnabled(false);
    cmdPlayViewLoadedFile->setEnabled(true);
}

// Serves both the check box, during playback, and the Play button before it starts.
void MediaBrowser::ApplyPreviewVolume()
{
    PexorLoad->setVolume(chkPlayWithVolume->isChecked() ? 100 : 0);
}

// A filter string with nothing in it but a percent sign and the loaded path also counts as no
// report: decoderReport removes that part and leaves an empty text.
void MediaBrowser::Command16_Click()
{
    // With nothing loaded the player has no report; an empty message tells nothing.
    if (MoreFFile.isEmpty()
        || decoderReport(PexorLoad->FilterString(), MoreFFile).trimmed().isEmpty())
        ShowMsg(QStringLiteral("No file is loaded in the preview... Double-click a file of the "
                               "list to load it, then Check"));
    else
        ShowMsg(fileReport(MoreFFile, PexorLoad->FilterString()));
}

void MediaBrowser::cmdMIMO_Click()
{
    // Moving to the first second is optional: if the player refuses, the request still goes out.
    try {
        PexorLoad->setPosition(1);
    } catch (const pexorin::AutomationError &) {
    }
    emit markInOutRequested();
}

// Gathers one sample file per ending from lists 0 to 10; the first file found with an ending
// stands for it. The extra category's list is not included.
QStringList MediaBrowser::AllFormatsList() const
{
    QStringList found;
    for (int list = 0; list <= 10; ++list) {
        const FileListBox *box = FileForTab[list];
        for (int row = 0; row < box->count(); ++row) {
            const QString name = box->fileName(row);
            // Compares the last three characters and not the text after the dot: "a.mpg" and
            // "b.MPG" count as one format, while "c.mpeg" is known as "peg".
            const QString ending = name.right(3);
            const bool known = std::any_of(found.cbegin(), found.cend(), [&](const QString &f) {
                return f.right(3).compare(ending, Qt::CaseInsensitive) == 0;
            });
            if (!known)
                found << platform::paths::join(box->Path, name);
        }
    }
    return found;
}

void MediaBrowser::cmdViewAllFormats_Click()
{
    AllFormats = AllFormatsList();
    platform::windows::call(
        QStringLiteral("frmRandomList"), QStringLiteral("showAllFormats"), { AllFormats });
}

void MediaBrowser::SelectX(qint32 Pt1, qint32 Pt2)
{
    // Widened before subtracting, so that points far apart cannot overflow 32 bits.
    const qint64 span = qint64(Pt2) - qint64(Pt1);
    // Points 10 and 10 give 0 and are refused, as are reversed ones; 10 and 11 give 1 and pass. A
    // refusal leaves the labels with the last accepted span.
    if (span < 1) {
        ShowMsg(QStringLiteral("Selection should be of at least 1 second duration"));
        return;
    }
    lblMovDurn->setText(QString::number(span));
    lblAMfrom->setText(QString::number(Pt1));
    lblAMto->setText(QString::number(Pt2));
}

// Returns a copy, so a caller keeps its details when the next load empties m_loaded.
LoadedMediaItem MediaBrowser::loadedItem() const
{
    return m_loaded;
}

int16_t MediaBrowser::currentCategory() const
{
    const int tab = SSTab1->currentIndex();
    // Tab 3 is category 4, the same numbering as catName. The last tab has no number of its own
    // and gives that of the extra category chosen last.
    return tab == MoreTab ? HotCat4Extra : int16_t(tab + 1);
}

bool MediaBrowser::adsTabShown() const
{
    return SSTab1->currentIndex() == AdsTab;
}
