/*
 * Shows the program's settings on five tabs, checks them and writes them to several files. The
 * rows of m_table tie a settings key to its control, rule and target file, and loading, validation
 * and saving walk that table. Form_Load fills the window from the shared settings store with
 * FormReady at 0 and sets it to 1 at the end, so handlers can tell the operator's changes from its
 * own. Save validates first, then commits one file after another. Some switches, the volume slider
 * and the play counter act at once, without waiting for Save.
 */
#include "config/frmPref.h"

#include "config/pref_rules.h"
#include "config/pref_table.h"
#include "core/browse.h"
#include "core/dialogs.h"
#include "core/frmColorPicker.h"
#include "core/helpers.h"
#include "core/key_writer.h"
#include "core/number_boxes.h"
#include "core/playlist_record.h"
#include "core/store.h"
#include "platform/autostart.h"
#include "platform/back_color.h"
#include "platform/launcher.h"
#include "platform/messages.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/product.h"
#include "platform/profile.h"
#include "platform/units.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"
#include "schedule/output_link.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

KELVANE_REGISTER_WINDOW(frmPref);
// clang-format off
KELVANE_REGISTER_BROWSE_CODES(
    { "5", "Select Breaking News PNG/TGA", "*.png;*.tga", "frmPref", "CD5", "NOWONLY", BrowseSpecial::OpensInSkins },
    { "9", "Select Breaking News PNG/TGA", "*.png;*.tga", "frmPref", "CD9", "BACKIN", BrowseSpecial::OpensInSkins },
    { "10", "Select Breaking News PNG/TGA", "*.png;*.tga", "frmPref", "CD11", "NOWNEXT", BrowseSpecial::None });
// clang-format on

using Row = pref_table::Row;
using Kind = pref_table::Kind;
using Rule = pref_table::Rule;

namespace {

// The label is made without a parent, so the caller must give it one, which also settles who
// deletes it.
QLabel *label(const char *name, const QString &caption = QString())
{
    return named(new QLabel(caption), QString::fromLatin1(name));
}

int twips(int value)
{
    return platform::twipsToPixels(value);
}

// The executable's file name, which doubles as the name of the autostart entry that chkRun sets
// and Form_Load looks up.
QString programName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString programFile(const char *name)
{
    return platform::paths::join(platform::paths::appPath(), QString::fromLatin1(name));
}

void showWindow(const char *name)
{
    platform::windows::show(QString::fromLatin1(name));
}

} // namespace

frmPref::frmPref()
{
    setObjectName(QStringLiteral("frmPref"));
    resize(560, 520);

    SSTab1 = named(new QTabWidget(this), QStringLiteral("SSTab1"));
    SSTab1->setGeometry(4, 4, 552, 460);
    const char *const tabs[] = { "General", "Scrolls", "Videos", "Vertical Ads", "Bars" };
    std::array<QWidget *, 5> pages {};
    for (size_t i = 0; i < pages.size(); ++i) {
        pages[i] = new QWidget;
        // Blanks widen the tabs.
        SSTab1->addTab(pages[i], QStringLiteral("    %1    ").arg(QLatin1String(tabs[i])));
    }
    // The settings controls must exist once this returns: the next lines use picFLCCOLOR,
    // PicScreen and picVideo, and connectHandlers uses many more.
    pref_table::build(*this, pages);
    picFLCCOLOR->installEventFilter(this);
    PicScreen->setAcceptDrops(true);
    platform::setBackColor(picVideo, 0x808080);

    cmdOK = namedButton(this, QStringLiteral("cmdOK"), QStringLiteral("&Save"));
    cmdOK->setGeometry(300, 476, 80, 28);
    cmdCancel = namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("E&xit"));
    cmdCancel->setGeometry(390, 476, 80, 28);
    cmdSupportTicket
        = namedButton(this, QStringLiteral("cmdSupportTicket"), QStringLiteral("Support Ticket"));
    cmdSupportTicket->setGeometry(8, 476, 120, 28);

    Picture2 = label("Picture2");
    Picture2->setParent(this);
    Picture2->setGeometry(470, 30, 80, 60);
    Picture2->hide();
    Label37 = label("Label37", QStringLiteral("PexorS12"));
    Label37->setParent(Picture2);
    Label37->hide();
    Picture2->installEventFilter(this);

    // The message panel is a child of the window instead of a dialog, so refuse() can show it
    // without blocking. It stays up until its OK button or the next accepted Save hides it.
    picMsg = named(new QFrame(this), QStringLiteral("picMsg"));
    picMsg->setGeometry(100, 150, 360, 120);
    static_cast<QFrame *>(picMsg)->setFrameShape(QFrame::Box);
    picMsg->setAutoFillBackground(true);
    lblMsg = label("lblMsg");
    lblMsg->setParent(picMsg);
    lblMsg->setGeometry(8, 8, 344, 70);
    lblMsg->setWordWrap(true);
    Command11 = named(new QPushButton(QStringLiteral("OK")), QStringLiteral("Command11"));
    Command11->setParent(picMsg);
    Command11->setGeometry(140, 84, 80, 26);
    picMsg->hide();

    // The rows hold pointers to the controls, so the table is taken after they are built and
    // before connectHandlers, which walks it.
    m_table = pref_table::rows(*this);
    for (const Row &row : m_table)
        if (row.rule == Rule::InRange || row.rule == Rule::RefreshRate)
            number_boxes::mark(static_cast<QLineEdit *>(row.control),
                QString::fromLatin1(row.caption), pref_table::rangeOf(row.key), cmdOK);
    // Names, a question, a font, and the times, code and drive letter their own rules check.
    number_boxes::markText({ TextDrive, cmbNowfont, txtKHID, txtPhoneCode, txtPollQn, txtSHUTTime,
        txtSwTime });
    connectHandlers();
}

frmPref::~frmPref() = default;

// Runs once, from the constructor, after m_table is filled. Connecting before Form_Load means that
// loading a value also runs the handlers, which is why some of them test FormReady or
// SettingRunBox.
void frmPref::connectHandlers()
{
    // The buttons that act through a handler of the window.
    // clang-format off
    const std::pair<QPushButton *, void (frmPref::*)()> clicks[] = {
        { cmdOK, &frmPref::cmdOK_Click }, { cmdCancel, &frmPref::cmdCancel_Click },
        { Command1, &frmPref::Command1_Click }, { Command7, &frmPref::Command7_Click },
        { Command8, &frmPref::Command8_Click }, { Command6, &frmPref::Command6_Click },
        { cmdStart, &frmPref::cmdStart_Click }, { Command21, &frmPref::Command21_Click },
        { Command4, &frmPref::Command4_Click }, { cmdOpenPNG2, &frmPref::cmdOpenPNG2_Click },
        { cmdOpenPNG, &frmPref::cmdOpenPNG_Click }, { Command13, &frmPref::Command13_Click },
        { Command16, &frmPref::Command16_Click }, { Command17, &frmPref::Command17_Click },
        { Command18, &frmPref::Command18_Click }, { Command19, &frmPref::Command19_Click },
        { Command14, &frmPref::Command14_Click },
    };
    // clang-format on
    for (const auto &[button, handler] : clicks)
        connect(button, &QPushButton::clicked, this, handler);
    connect(cmdSupportTicket, &QPushButton::clicked, this, [] { showWindow("frmSupportTicket"); });
    connect(Command11, &QPushButton::clicked, picMsg, &QWidget::hide);
    // Both signals lead to the same handler, so a selection changed from the keyboard counts as
    // well as a click. If both fire for one action, the second call just sets the same text again.
    connect(File1, &FileListBox::Click, this, &frmPref::File1_Click);
    connect(File1, &QListWidget::itemSelectionChanged, this, &frmPref::File1_Click);
    connect(cmdOpenSWF, &QPushButton::clicked, this, [] { showWindow("frmShowSWF"); });
    connect(Command9, &QPushButton::clicked, this, [] { showWindow("frmChannelLogos"); });
    connect(Command20, &QPushButton::clicked, this, [] { showWindow("frmVerticalAdSch"); });
    connect(Command15, &QPushButton::clicked, this, [] { showWindow("frmJovakLogin"); });
    connect(Command2, &QPushButton::clicked, this, [] {
        // repaint() draws at once. A plain update() would wait for the event loop, which does not
        // run again until this handler has returned and the loading window is gone.
        if (QWidget *loading = platform::windows::show(QStringLiteral("frmLoading")))
            loading->repaint();
        showWindow("frmNewsRelevant");
        platform::windows::unload(QStringLiteral("frmLoading"));
    });

    // Value changes raise the handlers, whether the load or the operator made them.
    connect(chkContMovName, &QCheckBox::toggled, this, &frmPref::chkContMovName_Click);
    connect(Check3, &QCheckBox::toggled, this, &frmPref::Check3_Click);
    connect(Check4, &QCheckBox::toggled, this, &frmPref::Check4_Click);
    connect(Check5, &QCheckBox::toggled, this, &frmPref::Check5_Click);
    connect(Check10, &QCheckBox::toggled, this, &frmPref::Check10_Click);
    connect(chkRun, &QCheckBox::toggled, this, &frmPref::chkRun_Click);
    for (int i = 0; i < 4; ++i) {
        // Moving from one radio button to another raises toggled twice, off for the old and on for
        // the new. The test lets just the new choice through.
        connect(OptionDisplay[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                OptionDisplay_Click(i);
        });
    }
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmPref::SSTab1_Click);
    connect(txtEmSize, &QLineEdit::textChanged, this, &frmPref::txtEmSize_Change);
    connect(Slider1, &QSlider::sliderMoved, this, &frmPref::Slider1_Scroll);
    connect(Slider1, &QSlider::valueChanged, this, &frmPref::Slider1_Change);

    // A stored value no control could show is given up only when the operator changes the
    // control that carries it.
    for (const Row &row : m_table) {
        // Copied into the lambda by value, because the lambda outlives this pass of the loop.
        const QString key = QString::fromLatin1(row.key);
        const auto changed = [this, key] {
            // Loading toggles these same controls while FormReady is 0. Without the test, the load
            // would erase the entries it had just put in m_unloadable.
            if (FormReady == 1)
                m_unloadable.erase(key);
        };
        if (row.kind == Kind::Check || (row.kind == Kind::Options && row.control))
            connect(static_cast<QCheckBox *>(row.control), &QCheckBox::toggled, this, changed);
        if (row.slider)
            connect(row.slider, &QSlider::valueChanged, this, changed);
        for (QRadioButton *option : row.options)
            connect(option, &QRadioButton::toggled, this, changed);
    }
}

// Overwrites a single key in d.ini, so the file names the last step reached. If it still holds 10
// after a load that never finished, the load stopped between steps 10 and 11.
void frmPref::WriteCheckpoint(const QString &step)
{
    platform::profile::writeString(
        programFile("d.ini"), QStringLiteral("Part"), QStringLiteral("Key"), step);
}

// Adapts the window to the edition and output, then loads the settings. The order matters: later
// edition blocks override what earlier ones showed or moved, choices load before the other rows,
// and FormReady turns 1 last.
void frmPref::Form_Load()
{
    SettingsStore &s = store();
    const bool hd = pref_table::hdLayout(s);
    const auto copyIcon = [this] {
        if (const QWidget *main = platform::windows::find(QStringLiteral("frmMain")))
            setWindowIcon(main->windowIcon());
    };

    // Hidden first for every station; the HD block below brings the last one back under a new
    // caption.
    OptionDisplay[2]->hide();
    OptionDisplay[3]->hide();
    // The caption states the range its box takes on this station's output.
    lblScrollTop->setText(QStringLiteral("Default Scroll Top (0-%1)")
                              .arg(platform::numberText(number_boxes::downTheOutput().high)));
    WriteCheckpoint(QStringLiteral("1"));
    copyIcon();
    WriteCheckpoint(QStringLiteral("2"));
    if (s.KeldraEdition == 1) {
        OptionRes[2]->setEnabled(true);
        OptionRes[2]->show();
    }
    WriteCheckpoint(QStringLiteral("3"));
    // From here until the end of the load, handlers that test FormReady treat changes as the
    // window's own.
    FormReady = 0;
    picMsg->move(twips(148), twips(104));
    picMsg->raise();
    WriteCheckpoint(QStringLiteral("4"));
    if (hd) {
        OptionRes[0]->setText(QStringLiteral("720p"));
        OptionRes[1]->setText(QStringLiteral("1080p"));
        OptionRes[2]->setText(QStringLiteral("576p"));
        Picture6->show();
        OptionDisplay[3]->setText(QStringLiteral("Decklink"));
        OptionDisplay[3]->resize(twips(1333), OptionDisplay[3]->height());
        OptionDisplay[3]->show();
        Command18->hide();
        Frame7->hide();
        // Frame13 takes over the place of Frame7, with its top and height. A hidden widget keeps
        // its geometry, so reading it after hide() still works.
        Frame13->setGeometry(Frame13->x(), Frame7->y(), Frame13->width(), Frame7->height());
        Frame13->show();
        chkRenderSoundCard->hide();
    }
    WriteCheckpoint(QStringLiteral("5"));
    cmdStart->setVisible(s.ChannelStarted == 1);
    if (s.ParvelEdition == 1)
        SSTab1->setTabEnabled(4, false);
    Picture2->move(twips(40), twips(345));
    Picture2->hide();
    WriteCheckpoint(QStringLiteral("6"));
    if (s.NumbreloEdition == 1) {
        // Tabs count from 0, so these are Videos, Vertical Ads and Bars.
        for (int tab : { 2, 3, 4 })
            SSTab1->setTabEnabled(tab, false);
        OptionDSL->hide();
        Check640480->hide();
        Picture7->hide();
        Picture8->hide();
        chkTBScrolls->hide();
    }
    // Comes after the HD block on purpose: where both apply, this one hides the first two
    // resolutions and Picture6 again and gives Frame13 its final geometry.
    if (s.VistrelEdition == 1) {
        Check640480->move(Check640480->x(), twips(3200));
        Frame13->setGeometry(Frame13->x(), twips(360), Frame13->width(), twips(3300));
        Frame13->show();
        WriteCheckpoint(QStringLiteral("6.1"));
        Frame7->hide();
        Frame8->hide();
        WriteCheckpoint(QStringLiteral("6.2"));
        OptionRes[0]->hide();
        OptionRes[1]->hide();
        Picture6->hide();
        Frame5->move(Frame5->x(), twips(3700));
        Picture7->hide();
        Frame9->resize(Frame9->width(), twips(4575));
        WriteCheckpoint(QStringLiteral("6.3"));
        Picture8->move(Picture8->x(), twips(720));
    }
    Label19->setText(platform::numberText(s.FrameWidth));
    Label20->setText(platform::numberText(s.FrameHeight));
    // The pattern is set before the Refresh() further down, so the list is filled once with the
    // right file types.
    File1->Pattern = s.OffScreenOutput == 1 ? QStringLiteral("*.sc") : QStringLiteral("*.sc;*.scb");
    SSTab1->setCurrentIndex(0);
    WriteCheckpoint(QStringLiteral("7"));
    // Bounded by the count and by the list itself: a FontCount of 5 with 3 names adds 3.
    for (int i = 0; i < int(s.FontCount) && i < s.FontNames.size(); ++i)
        cmbNowfont->addItem(s.FontNames.at(i));
    WriteCheckpoint(QStringLiteral("8"));
    setWindowTitle(s.SoftwareName + QStringLiteral(" - Settings"));
    picVideo->raise();
    Check5->show();
    copyIcon();
    WriteCheckpoint(QStringLiteral("9"));
    File1->Path = platform::paths::join(s.DataFolder, QStringLiteral("scripts"));
    File1->Refresh();
    fileVbanners->Path = platform::paths::join(s.DataFolder, QStringLiteral("verticalads"));
    fileVbanners->Pattern = QStringLiteral("*.bmp;*.jpg;*.swf");
    fileVbanners->Refresh();
    // The list was refreshed just above, so its count is current.
    if (fileVbanners->count() == 0) {
        Command6->setEnabled(false);
        Command3->setEnabled(false);
    }
    WriteCheckpoint(QStringLiteral("10"));
    // The choices first: a choice may fill a box (the card output its refresh rate) that the
    // box's own value then replaces.
    const auto isChoice = [](const Row &row) {
        return row.kind == Kind::Options || row.kind == Kind::Resolution
            || row.kind == Kind::Volume;
    };
    // Remembers by key the stored text that a row could not put into its control. save() hands it
    // back to the table, so that saving does not replace it with whatever the control happens to
    // show.
    const auto keep
        = [this](const QString &key, const QString &value) { m_unloadable[key] = value; };
    for (const Row &row : m_table) {
        if (isChoice(row))
            pref_table::load(row, keep);
    }
    WriteCheckpoint(QStringLiteral("11"));
    showCounter();
    WriteCheckpoint(QStringLiteral("12"));
    // With no banner chosen yet, the first file in the folder becomes the choice. This is done
    // before the remaining rows are loaded.
    if (fileVbanners->count() > 0 && s.BannerAdFileName.isEmpty())
        s.BannerAdFileName = fileVbanners->fileName(0);
    // Runs before the remaining rows load, because it may clear skin names in the store.
    showSkinChecks();
    for (const Row &row : m_table) {
        if (!isChoice(row))
            pref_table::load(row, keep);
    }
    lblSkinName->setToolTip(s.BarSkin);
    WriteCheckpoint(QStringLiteral("14"));
    // Called here as a plain function: with the boxes loaded, it trims the ad area to the frame
    // and places the preview.
    Command6_Click();
    WriteCheckpoint(QStringLiteral("15"));
    // setChecked raises Check10_Click only if the state really changes. When it does, a gap below
    // 1 sets the gap box to 0 and disables it.
    Check10->setChecked(s.VinfoGap >= 1);
    if (s.PyrrellEdition == 1) {
        SSTab1->setTabEnabled(2, false);
        SSTab1->setTabEnabled(4, false);
    }
    WriteCheckpoint(QStringLiteral("16"));
    if (s.PyrrellEdition == 1) {
        // The choice is forced before both buttons disappear, since the operator can no longer
        // make it. save() forces it once more.
        OptionDSL->setChecked(true);
        OptionDSV->hide();
        OptionDSL->hide();
        // Puts Check7 halfway between its own place and that of the hidden option: tops of 100 and
        // 60 give 80.
        Check7->move(Check7->x(), (Check7->y() + OptionDSL->y()) / 2);
    }
    WriteCheckpoint(QStringLiteral("17"));
    const double colour = platform::leadingNumberOrZero(s.FLCBGCOLOR);
    // The size is tested before the cast, because converting a double beyond the range of int32_t
    // is undefined. Such a value gives colour 0.
    platform::setBackColor(picFLCCOLOR, std::abs(colour) <= INT32_MAX ? int32_t(colour) : 0);
    // While this is not 0, chkRun_Click returns at once, so showing the present autostart state
    // does not write the entry again.
    SettingRunBox = -1;
    chkRun->setChecked(IsRunOnStartup(programName()));
    SettingRunBox = 0;
    WriteCheckpoint(QStringLiteral("18"));
    if (s.RivulenEdition == 1) {
        Frame7->setTitle(QStringLiteral("Audio Channel (Pro Only)"));
        Frame8->setTitle(QStringLiteral("Display Output No (Pro Only)"));
    }
    WriteCheckpoint(QStringLiteral("19"));
    // Everything is loaded, so from now on a change counts as the operator's.
    FormReady = 1;
    WriteCheckpoint(QStringLiteral("20"));
}

// Reports problems with the two stored skins. A name that isBadSkinName rejects is cleared in the
// store; a name that passes but whose file is absent is reported and kept, so it works again if
// the file returns.
void frmPref::showSkinChecks()
{
    SettingsStore &s = store();
    // An empty name is no skin chosen yet, not a missing file.
    if (pref_rules::isBadSkinName(s.BarSkin) && !s.BarSkin.isEmpty()) {
        ShowMsg(QStringLiteral("PNG File for Background not found"));
        s.BarSkin.clear();
        lblSkinName->clear();
        lblSkinName->setToolTip(QString());
    } else if (!s.BarSkin.isEmpty() && !platform::paths::isFile(s.BarSkin)) {
        ShowMsg(
            QStringLiteral("You Are Watching SWF/PNG File is missing... select some other PNG"));
    }
    WriteCheckpoint(QStringLiteral("13"));
    if (pref_rules::isBadSkinName(s.NowBGSkin) && !s.NowBGSkin.isEmpty()) {
        ShowMsg(QStringLiteral("PNG File for Background not found"));
        s.NowBGSkin.clear();
    } else if (!s.NowBGSkin.isEmpty() && !platform::paths::isFile(s.NowBGSkin)) {
        ShowMsg(QStringLiteral("Now PNG Files are missing... select some other PNG"));
    }
}

// Pads to at least four digits: 37 shows as 0037, while 12345 shows in full. save() reads the
// number back from this text.
void frmPref::showCounter()
{
    lblCounter->setText(QStringLiteral("%1").arg(store().PlayPoint, 4, 10, QLatin1Char('0')));
}

// ---- Save ----

void frmPref::refuse(const QString &message, QWidget *focus)
{
    lblMsg->setText(message);
    platform::messages::log(QStringLiteral("Message!"), message);
    picMsg->show();
    picMsg->raise();
    if (focus)
        focus->setFocus();
}

// Checks rules in a fixed order and stops at the first failure, so one message is shown at a time.
// It writes no settings.
bool frmPref::validate()
{
    // Gives the first row in table order that breaks the rule, or null when none does. The row
    // pointer stays valid because m_table is not changed here.
    const auto failing = [this](Rule rule) -> const Row * {
        for (const Row &row : m_table) {
            if (row.rule == rule && !pref_table::passes(row))
                return &row;
        }
        return nullptr;
    };
    if (failing(Rule::ShutdownTime)) {
        refuse(QStringLiteral("Shut down time must be in HHMM format Eg : 0230 or 1430 or 0030 "),
            txtPhoneCode);
        return false;
    }
    if (const Row *row = failing(Rule::PhoneCode)) {
        refuse(
            QStringLiteral("Telephone Access Password has to be a 7 digit number"), row->control);
        return false;
    }
    if (Check1->isChecked() && Label9->text().isEmpty()) {
        refuse(QStringLiteral("Please select the scroll file and try again"), nullptr);
        return false;
    }
    // Every number must fit its setting before anything is written, so Save never stops halfway.
    if (const Row *row = failing(Rule::RefreshRate)) {
        refuse(number_boxes::wording(static_cast<const QLineEdit *>(row->control)), row->control);
        return false;
    }
    if (const Row *row = failing(Rule::InRange)) {
        refuse(number_boxes::refusal(static_cast<const QLineEdit *>(row->control)),
            row->control);
        return false;
    }
    if (const Row *row = failing(Rule::DriveLetter)) {
        refuse(QStringLiteral("Base/Network Drive must be one letter from A to Z, or empty"),
            row->control);
        return false;
    }
    return true;
}

void frmPref::cmdOK_Click()
{
    if (!validate())
        return;
    // The refusal an earlier Save showed is answered now.
    picMsg->hide();
    // Both buttons are off for the length of the save, so neither a second Save nor Exit can be
    // pressed meanwhile.
    cmdOK->setEnabled(false);
    cmdCancel->setEnabled(false);
    save();
    cmdOK->setEnabled(true);
    cmdCancel->setEnabled(true);
}

namespace {

// Save refuses a number too large to hold before it reads a box; elsewhere it counts as none.
double leading(const QLineEdit *box)
{
    return platform::leadingNumberOrZero(box->text());
}

} // namespace

// Writes the resume point, then the four settings files in the order listed. The first failure is
// reported and ends the save: if drive.ini fails, the resume point and the edition file are
// already written, while the poll and resolution files are untouched. The caller must have run
// validate() first.
void frmPref::save()
{
    SettingsStore &s = store();
    const auto fail = [this](const QString &file) {
        refuse(QStringLiteral("Settings not saved: %1 could not be written").arg(file), nullptr);
    };

    const QString pointFile = resumePointPath();
    if (!writeNumberFile(pointFile, int32_t(platform::leadingNumber(lblCounter->text())))) {
        fail(pointFile);
        return;
    }
    if (s.PyrrellEdition == 1)
        OptionDSL->setChecked(true);

    using pref_table::File;
    // Worked out again at each save, so the path follows the present data folder and file name.
    s.IniPath = platform::paths::join(s.DataFolder, s.IniFileName);
    const std::pair<File, QString> files[] = {
        { File::Edition, s.IniPath },
        { File::Drive, programFile("drive.ini") },
        { File::Poll, platform::paths::join(s.DataFolder, QStringLiteral("Poll.ini")) },
        { File::Resolution, programFile("Resolution.ini") },
    };
    for (const auto &[file, path] : files) {
        // Votes counted while the window was open count, unless the operator reset the polls.
        if (file == File::Poll && !m_pollsReset) {
            txtPollY->setText(QString::number(s.PollYesCount));
            txtPollN->setText(QString::number(s.PollNoCount));
        }
        // A fresh writer for each file gathers all its rows first; commit() then writes them in
        // one go.
        KeyWriter keys;
        for (const Row &row : m_table) {
            if (row.file != file)
                continue;
            // A key still in m_unloadable passes its original stored text along; for other keys
            // the pointer is null and the control's value counts.
            const auto kept = m_unloadable.find(QString::fromLatin1(row.key));
            pref_table::stage(row, keys, kept == m_unloadable.end() ? nullptr : &kept->second);
        }
        if (!keys.commit(path)) {
            fail(path);
            return;
        }
        // Cleared only after the poll file is committed. If the write fails, the next Save still
        // writes the zeros instead of the running counts.
        if (file == File::Poll)
            m_pollsReset = false;
    }
}

void frmPref::cmdCancel_Click()
{
    platform::windows::unload(QStringLiteral("frmPref"));
}

// A cleared selection leaves the last name standing. validate() looks at this label, not at the
// list, when Check1 is ticked.
void frmPref::File1_Click()
{
    const QString name = File1->selectedFileName();
    if (!name.isEmpty())
        Label9->setText(name);
}

// ---- Play counter ----

void frmPref::Command1_Click()
{
    QFile::remove(platform::paths::toNative(resumePointPath()));
    store().PlayPoint = 0;
    lblCounter->setText(QStringLiteral("0000"));
}

void frmPref::Command7_Click()
{
    int32_t &point = store().PlayPoint;
    // Steps back by 10 but never below 0: 25 becomes 15, and 7 becomes 0.
    point = point < 10 ? 0 : point - 10;
    showCounter();
}

void frmPref::Command8_Click()
{
    int32_t &point = store().PlayPoint;
    // Tested before adding, since signed overflow is undefined. A counter within 10 of the top,
    // such as 2147483640, stays where it is.
    if (point <= INT32_MAX - 10)
        point += 10;
    showCounter();
}

// Only the boxes change here. The flag tells save() to keep these zeros instead of refreshing them
// from the running counts, so the reset reaches the poll file with the next Save.
void frmPref::Command14_Click()
{
    txtPollY->setText(QStringLiteral("0"));
    txtPollN->setText(QStringLiteral("0"));
    m_pollsReset = true;
}

// ---- Pictures, skins and the file browser's answers ----

void frmPref::CD5(const QString &path)
{
    lblPNGBG->setText(path);
}

void frmPref::CD9(const QString &path)
{
    lblBackInPNG->setText(path);
}

// Receives the path for browse code 10, not 11: the code and the number in the method's name
// differ here.
void frmPref::CD11(const QString &path)
{
    lblSkinName->setText(path);
}

// Opens the position window for one of three skins, or the file browser if the skin's label names
// no usable file. The mode must be one of the three in the table below, as no other value finds a
// row.
void frmPref::openPicker(const QString &mode)
{
    struct Skin {
        const char *mode;
        QLabel *label;
        bool pngOnly;
        const char *code;
    };
    // The last column must match the browse codes registered at the top of the file, which decide
    // the method that receives the picked path.
    const Skin skins[] = {
        { "NOWNEXT", lblSkinName, true, "10" },
        { "NOWONLY", lblPNGBG, false, "5" },
        { "BACKIN", lblBackInPNG, false, "9" },
    };
    const Skin *row = nullptr;
    for (const Skin &skin : skins) {
        if (mode == QLatin1String(skin.mode))
            row = &skin;
    }
    const QString file = row->label->text();
    // The file must exist, and for NOWNEXT it must also end in PNG in either case. A .tga file
    // therefore opens the browser for NOWNEXT but goes on to the picker for the other two modes.
    const bool usable = !file.isEmpty() && platform::paths::isFile(file)
        && (!row->pngOnly || file.right(3).toUpper() == QLatin1String("PNG"));
    if (!usable) {
        BrowseFile(QStringLiteral("Select Breaking News PNG/TGA"), QStringLiteral("*.png;*.tga"),
            QString::fromLatin1(row->code));
        return;
    }

    QWidget *picker = platform::windows::load(QStringLiteral("frmShowPNG"));
    if (!picker)
        return;
    // Sets a line edit or a label, whichever the name turned out to be. qobject_cast gives null
    // for a null pointer, so a child that findChild did not find is skipped.
    const auto setText = [](QWidget *field, const QString &value) {
        if (auto *box = qobject_cast<QLineEdit *>(field))
            box->setText(value);
        else if (auto *caption = qobject_cast<QLabel *>(field))
            caption->setProperty("text", value); // by name: the picker follows a new file
    };
    const auto show = [](QWidget *control, bool visible) {
        if (control)
            control->setVisible(visible);
    };
    QWidget *pickerNowIn = picker->findChild<QWidget *>(QStringLiteral("txtNowIn"));
    QWidget *pickerNowOut = picker->findChild<QWidget *>(QStringLiteral("txtNowOut"));
    QWidget *pickerTop = picker->findChild<QWidget *>(QStringLiteral("lbltop"));
    QWidget *pickerLeft = picker->findChild<QWidget *>(QStringLiteral("lblLeft"));
    // Each mode hands over its own margins. NOWNEXT adds four times and BACKIN two, while NOWONLY
    // passes no times.
    if (mode == QLatin1String("NOWNEXT")) {
        setText(pickerNowIn, txtNowIn->text());
        setText(pickerNowOut, txtNowOut->text());
        setText(picker->findChild<QWidget *>(QStringLiteral("txtNextIn")), txtNextIn->text());
        setText(picker->findChild<QWidget *>(QStringLiteral("txtNextOut")), txtNextOut->text());
        show(picker->findChild<QWidget *>(QStringLiteral("Picture1")), true);
        show(picker->findChild<QWidget *>(QStringLiteral("Picture2")), true);
        setText(pickerTop, txtNNMarginTop->text());
        setText(pickerLeft, txtNNMarginLeft->text());
    } else if (mode == QLatin1String("NOWONLY")) {
        show(picker->findChild<QWidget *>(QStringLiteral("Picture1")), false);
        show(picker->findChild<QWidget *>(QStringLiteral("Picture2")), false);
        setText(pickerTop, txtOnlyNowTop->text());
        setText(pickerLeft, txtOnlyNowLeft->text());
    } else {
        setText(pickerNowIn, txtBackinIn->text());
        setText(pickerNowOut, txtBackinOut->text());
        setText(pickerTop, txtBackInMarginTop->text());
        setText(pickerLeft, txtBackInMarginLeft->text());
    }
    setText(picker->findChild<QWidget *>(QStringLiteral("lblFontName")), cmbNowfont->currentText());
    setText(picker->findChild<QWidget *>(QStringLiteral("lblFontSize")), txtNowTextSize->text());
    setText(picker->findChild<QWidget *>(QStringLiteral("lblPNGFile")), file);
    setText(picker->findChild<QWidget *>(QStringLiteral("lblMode")), mode);
    // BACKIN hides the time boxes although their text was set above, so the values are still there
    // for the picker to read.
    if (mode == QLatin1String("BACKIN")) {
        show(picker->findChild<QWidget *>(QStringLiteral("Label2")), false);
        show(pickerNowIn, false);
        show(pickerNowOut, false);
        show(picker->findChild<QWidget *>(QStringLiteral("Command1")), false);
        show(picker->findChild<QWidget *>(QStringLiteral("Command2")), false);
        show(picker->findChild<QWidget *>(QStringLiteral("Label5")), false);
        show(picker->findChild<QWidget *>(QStringLiteral("Command6")), false);
    }
    picker->show();
    picker->raise();
}

void frmPref::cmdOpenPNG2_Click()
{
    openPicker(QStringLiteral("NOWNEXT"));
}

void frmPref::cmdOpenPNG_Click()
{
    openPicker(QStringLiteral("NOWONLY"));
}

void frmPref::Command13_Click()
{
    openPicker(QStringLiteral("BACKIN"));
}

// ---- FLC and the signage player ----

void frmPref::picFLCCOLOR_Click()
{
    AskColor(picFLCCOLOR, Label4, QStringLiteral("BGCOLOR"));
}

// Opens the viewer with its slider at the output height less the offset: a height of 576 and an
// offset of 76 give 500. The label gets the box's text as typed, even where the slider had to be
// held back.
void frmPref::Command21_Click()
{
    QWidget *viewer = platform::windows::load(QStringLiteral("frmViewFLC"));
    if (!viewer)
        return;
    if (auto *slider = viewer->findChild<QSlider *>(QStringLiteral("Slider1"))) {
        // Held within the slider's range, so an offset out of it never wraps.
        const double wanted = platform::roundHalfEven(store().OutHeight - leading(txtFLCOffset));
        // The clamp is done in double, before the cast, so a huge offset cannot overflow the int.
        slider->setValue(
            int(std::clamp(wanted, double(slider->minimum()), double(slider->maximum()))));
    }
    if (auto *offset = viewer->findChild<QLabel *>(QStringLiteral("lblOffset")))
        offset->setText(txtFLCOffset->text());
    viewer->show();
    viewer->raise();
}

void frmPref::Command4_Click()
{
    const QString path = store().SignagePlayerPath;
    const QString native = platform::paths::toNative(path);
    const QFileInfo program(native);
    // An empty path, a missing file and a file without execute permission all end in the same
    // message, before any attempt to start it.
    if (path.isEmpty() || !program.isFile() || !program.isExecutable()) {
        ShowMsg(QStringLiteral(
            "Scala IPlay Not Installed... Please install it from our Installation CD"));
        return;
    }
    QString error;
    if (!platform::launcher::start(
            program.absoluteFilePath(), { QStringLiteral("/c") }, nullptr, &error))
        ShowMsg(error);
}

// ---- Outside programs ----

void frmPref::Command16_Click()
{
    QString error;
    if (!platform::launcher::openWithDesktop(platform::paths::toNative(fileVbanners->Path), &error))
        ShowMsg(error);
}

namespace {

// Starts the program and shows the launcher's own error text if that fails, for instance because
// the program is not installed.
void startProgram(const QString &program, const QStringList &arguments)
{
    QString error;
    if (!platform::launcher::start(program, arguments, nullptr, &error))
        ShowMsg(error);
}

} // namespace

void frmPref::Command17_Click()
{
    startProgram(QStringLiteral("pavucontrol"), {});
}

void frmPref::Command18_Click()
{
    startProgram(QStringLiteral("gnome-control-center"), { QStringLiteral("display") });
}

void frmPref::Command19_Click()
{
    startProgram(QStringLiteral("gnome-control-center"), { QStringLiteral("datetime") });
}

// ---- Vertical ads ----

void frmPref::Command6_Click()
{
    const SettingsStore &s = store();
    if (leading(txtVWidth) + leading(txtVLeft) > s.FrameWidth)
        txtVWidth->setText(platform::numberText(s.FrameWidth - leading(txtVLeft)));
    if (leading(txtVHeight) + leading(txtVTop) > s.FrameHeight)
        txtVHeight->setText(platform::numberText(s.FrameHeight - leading(txtVTop)));
    const bool keldra = s.KeldraEdition == 1;
    // The preview stands for 1280 by 720 or 720 by 576, drawn at 240 by 192. On a 720 base, a left
    // of 100 lands at 33 and a width of 620 becomes 207 pixels.
    const double across = keldra ? 1280 : 720;
    const double down = keldra ? 720 : 576;
    const auto units = [](double value, double whole, double preview) {
        // The clamp keeps very large typed numbers within what an int can hold before rounding.
        return int(std::lround(std::clamp(value / whole * preview, -1e6, 1e6)));
    };
    picVideo->setGeometry(units(leading(txtVLeft), across, 240), units(leading(txtVTop), down, 192),
        units(leading(txtVWidth), across, 240), units(leading(txtVHeight), down, 192));
}

// Takes over the interval from the box without a Save, then restarts the cycle if the channel is
// running. The store is updated even when it is not.
void frmPref::cmdStart_Click()
{
    SettingsStore &s = store();
    try {
        // The box is rounded to a whole number, halves going to the even one, so 2.5 becomes 2. A
        // result that does not fit 16 bits throws, and the click then changes nothing.
        s.CompressInterval = platform::toI16(platform::roundHalfEven(leading(txtCompressInterval)));
    } catch (const platform::RuntimeError &) {
        return;
    }
    if (s.ChannelStarted == 1)
        output_link::callOutput("StartBannerCycle");
}

// ---- Live switches and the small handlers ----

void frmPref::chkContMovName_Click()
{
    // Loading the setting toggles the box too. The FormReady test keeps that from sending a
    // command to the running output.
    if (FormReady != 1 || store().ChannelStarted == 0)
        return;
    if (chkContMovName->isChecked())
        output_link::callOutput("ShowMovieNameContinuous");
    else
        output_link::callOutput("HideMovieNameContinuous");
}

// There is no FormReady test here, so loading a ticked box runs this as well. Asking whether the
// bars are already up avoids starting them a second time.
void frmPref::Check3_Click()
{
    if (store().ChannelStarted != 1)
        return;
    if (!Check3->isChecked())
        output_link::callOutput("HideMagicBars");
    else if (output_link::askOutput("MagicBarsAreShowing").value.toInt() == 0)
        output_link::callOutput("showMagicBarsNow");
}

void frmPref::Check4_Click()
{
    SettingsStore &s = store();
    if (s.ChannelStarted != 1)
        return;
    // The box shows only while its setting is on: the setting first, so the tick takes at once
    // and a break's end does not bring back a box ticked off.
    s.ShowTimeBox = Check4->isChecked() ? 1 : 0;
    if (Check4->isChecked())
        output_link::callOutput("ShowTimeBoxNow");
    else
        output_link::callOutput("HideTimeBoxNow");
}

// Every change of Check5, on or off, unticks Check2; Check2 can be ticked again only while Check5
// is off.
void frmPref::Check5_Click()
{
    Check2->setEnabled(!Check5->isChecked());
    Check2->setChecked(false);
}

// Switching off sets the gap to 0, which Form_Load reads as off next time. Switching on merely
// opens the box; the earlier gap is not brought back.
void frmPref::Check10_Click()
{
    if (Check10->isChecked()) {
        txtVideoBarGap->setEnabled(true);
    } else {
        txtVideoBarGap->setText(QStringLiteral("0"));
        txtVideoBarGap->setEnabled(false);
    }
}

// Changes the autostart entry at once, not on Save. During the load SettingRunBox is -1 and
// nothing is written.
void frmPref::chkRun_Click()
{
    if (SettingRunBox != 0)
        return;
    SetRunOnStartup(programName(), QCoreApplication::applicationDirPath(), chkRun->isChecked());
}

void frmPref::SetRunOnStartup(const QString &name, const QString &folder, bool enable)
{
    if (!enable) {
        platform::autostart::remove(name);
        return;
    }
    // The entry starts the program with the present root and product as arguments, so an automatic
    // start uses the same data as this run.
    const platform::autostart::Result result = platform::autostart::set(name,
        { folder + u'/' + name, QStringLiteral("--root"), platform::paths::root(),
            QStringLiteral("--product"), platform::productName() });
    // An opening error is reported in preference to a setting error, so the operator sees at most
    // one message.
    if (result.openError != 0)
        ShowMsg(QStringLiteral("Error %1 opening key\r\n").arg(result.openError));
    else if (result.setError != 0)
        ShowMsg(QStringLiteral("Error %1 setting key\r\n").arg(result.setError));
}

bool frmPref::IsRunOnStartup(const QString &name) const
{
    return platform::autostart::exists(name);
}

// Picking the last display option on this edition fills in a rate of 25. Form_Load loads the
// choices first, so a stored rate replaces this one, while a later pick by the operator puts 25
// back.
void frmPref::OptionDisplay_Click(int index)
{
    if (index == 3 && store().KeldraEdition == 1)
        txtHz->setText(QStringLiteral("25"));
}

void frmPref::SSTab1_Click()
{
    const int tab = SSTab1->currentIndex();
    // Tabs 1 to 3 are Scrolls, Videos and Vertical Ads; on General and Bars the picture is hidden.
    Picture2->setVisible(tab >= 1 && tab <= 3);
}

void frmPref::txtEmSize_Change()
{
    // Runs at every keystroke, so half-typed text must do no harm. Text too large to be a number
    // counts as infinity and fails the upper limit, 0 fails the lower one, and in both cases the
    // question keeps its last font size.
    const double size = platform::leadingNumberOrInfinity(txtEmSize->text());
    if (size > 0 && size < 1000) {
        QFont font = txtPollQn->font();
        font.setPointSizeF(size);
        txtPollQn->setFont(font);
    }
}

// Uses the position from the signal, not Slider1->value(), so the label and the running output
// follow the thumb during the drag.
void frmPref::Slider1_Scroll(int position)
{
    // While the thumb is dragged the value lags behind it.
    lbldecklinkVol->setText(QString::number(position));
    if (store().ChannelStarted == 1)
        output_link::setOutputPlayerValue("Volume", position);
}

void frmPref::Slider1_Change()
{
    const SettingsStore &s = store();
    lbldecklinkVol->setText(QString::number(Slider1->value()));
    // Outside these editions a change made without dragging, such as a loaded value, moves the
    // label but is not sent to the output.
    if (s.ChannelStarted == 1
        && (s.VistrelEdition == 1 || s.KeldraEdition == 1 || s.QuillorProEdition == 1))
        output_link::setOutputPlayerValue("Volume", Slider1->value());
}

// Passes the number of the open tab along, so the call can tell which page was double-clicked.
void frmPref::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(
        this, QString::number(SSTab1->currentIndex()), QStringLiteral("LV-preferences"));
    QWidget::mouseDoubleClickEvent(event);
}

// Gives two child widgets mouse actions without subclassing them: a press on the colour field
// opens the colour picker, and a double click on Picture2 shows Label37. Both events are consumed;
// everything else goes on as usual.
bool frmPref::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == picFLCCOLOR && event->type() == QEvent::MouseButtonPress) {
        picFLCCOLOR_Click();
        return true;
    }
    if (watched == Picture2 && event->type() == QEvent::MouseButtonDblClick) {
        Label37->show();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
