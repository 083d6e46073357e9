/*
 * Edits the tag of one media file through text boxes. Form_Load takes the path from the working
 * window's media browser, ShowTags reads the file into the shared record behind id3Tag() and shows
 * its fields, and Save puts the boxes back into that same record and writes it to the path in
 * Text8. A failed write is turned into a message by writeFailureText.
 */
#include "playlist/frmTag_editor.h"

#include "core/dialogs.h"
#include "core/helpers.h"
#include "core/number_boxes.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/windows.h"
#include "playlist/frmMovieData.h"
#include "playlist/id3_module.h"
#include "playlist/media_browser.h"
#include "playlist/small_window.h"
#include "playlist/working_window.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cerrno>
#include <cstring>

KELVANE_REGISTER_WINDOW(frmTag_editor);

namespace {

// A limit of 0 sets no maximum of its own and leaves Qt's default, as the file path in Text8
// needs; the tag boxes get the width of their field.
QLineEdit *box(QWidget *parent, const char *name, int limit)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (limit > 0)
        edit->setMaxLength(limit);
    return edit;
}

QString shown(const QByteArray &field)
{
    // Fixed-width fields may be padded with spaces, which are cut here so that they do not fill
    // the box up to its length limit.
    return platform::fromCodePage(field).trimmed();
}

} // namespace

frmTag_editor::frmTag_editor()
{
    setObjectName(QStringLiteral("frmTag_editor"));
    setWindowTitle(QStringLiteral("Video Data"));
    Text1 = box(this, "Text1", 30);
    Text2 = box(this, "Text2", 30);
    Text3 = box(this, "Text3", 30);
    Text4 = box(this, "Text4", 4);
    Text5 = box(this, "Text5", 30);
    Text8 = box(this, "Text8", 0);
    Command2 = new QPushButton(QStringLiteral("&Save"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    close_ = new QPushButton(QStringLiteral("E&xit"), this);
    close_->setObjectName(QStringLiteral("close"));
    lblGenre = new QLabel(QStringLiteral("Genre"), this);
    lstGenre = new QListWidget(this);
    Text6 = box(this, "Text6", 0);
    for (QWidget *hidden : std::initializer_list<QWidget *> { lblGenre, lstGenre, Text6 })
        hidden->hide();

    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Title"), Text1);
    form->addRow(QStringLiteral("Artist"), Text2);
    form->addRow(QStringLiteral("Album / Film"), Text3);
    form->addRow(QStringLiteral("Year"), Text4);
    form->addRow(QStringLiteral("Comments"), Text5);
    form->addRow(QStringLiteral("File"), Text8);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command2);
    buttons->addWidget(close_);
    form->addRow(buttons);
    connect(Command2, &QPushButton::clicked, this, &frmTag_editor::Command2_Click);
    connect(close_, &QPushButton::clicked, this, &frmTag_editor::close_Click);
    // The tag's fields are texts of its own widths; the year too is four characters of it.
    number_boxes::markText({ Text1, Text2, Text3, Text4, Text5, Text6, Text8 });
}

void frmTag_editor::Form_Load()
{
    setUpSmallWindow(this);
    const auto *w = workingWindow();
    // Without a working window the path is empty, and ShowTags then returns without reading or
    // reporting anything.
    Text8->setText(w ? w->MediaBrowser1->TagEditFile : QString());
    // The file's permissions are left as they are: a protected file is reported on Save.
    ShowTags();
}

void frmTag_editor::ShowTags()
{
    if (Text8->text().isEmpty())
        return;
    // A successful read leaves its result in the record that id3Tag() returns. After a failed one
    // the method stops, so the boxes do not show what the record holds from elsewhere.
    if (!ReadId3Tag(Text8->text())) {
        ShowMsg(QStringLiteral("The file ") + Text8->text() + QStringLiteral(" cannot be read."));
        return;
    }
    const Id3Tag &tag = id3Tag();
    Text1->setText(shown(tag.title));
    Text2->setText(shown(tag.artist));
    Text3->setText(shown(tag.album));
    Text4->setText(shown(tag.year));
    Text5->setText(shown(tag.comment));
}

QString frmTag_editor::writeFailureText(int error)
{
    // Three error numbers share one plain message: no permission, operation not permitted and
    // read-only file system. Another error shows its number and the system's text, so 28 gives a
    // message that begins with "28 - ".
    if (error == EACCES || error == EPERM || error == EROFS)
        return QStringLiteral("File is Write Protected");
    return QString::number(error) + QStringLiteral(" - ") + QString::fromLocal8Bit(std::strerror(error));
}

void frmTag_editor::Command2_Click()
{
    // A reference to the shared record, not a copy, so the edits below change what id3Tag()
    // returns even if the write then fails.
    Id3Tag &tag = id3Tag();
    // The widths 30, 30, 30, 4 and 30 are those of the ID3v1 layout and match the length limits
    // set on the boxes in the constructor.
    tag.title = Id3Tag::field(Text1->text(), 30);
    tag.artist = Id3Tag::field(Text2->text(), 30);
    tag.album = Id3Tag::field(Text3->text(), 30);
    tag.year = Id3Tag::field(Text4->text(), 4);
    tag.comment = Id3Tag::field(Text5->text(), 30);
    tag.genre = 0;
    const Id3WriteResult result = WriteId3Tag(Text8->text(), tag);
    // The window stays open after a failure, so the typed texts are kept and Save can be tried
    // again.
    if (!result.ok()) {
        ShowMsg(writeFailureText(result.error));
        return;
    }
    close();
}

void frmTag_editor::close_Click()
{
    close();
}

void frmTag_editor::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(this, QStringLiteral("tagEditor"));
    QWidget::mouseDoubleClickEvent(event);
}
