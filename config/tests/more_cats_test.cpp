/*
 * Drives the frmMoreCats window as a user would, through its boxes, buttons, grid and drops, and
 * checks the bytes of the reference file, the grid cells and the captured messages. The expected
 * bytes come from slot(), which lays out a record independently of the window's own writing. The
 * first test then hands the saved file to two readers, so writer and readers are held to one
 * layout.
 */
#include "config/frmMoreCats.h"
#include "config/frmSelectAdPath2.h"
#include "config/tests/folder_fixture.h"
#include "core/extra_categories.h"
#include "core/folder_lists.h"
#include "playlist/extra_category_paths.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtEndian>

namespace {

constexpr const char *kFile = "C:\\Data\\extracats.ref";

// One slot as readers expect it, built field by field.
QByteArray slot(int16_t no, const QString &title, const QString &path)
{
    // The number takes bytes 0 and 1 and the four texts fill 2 to 721 (542 + 180 = 722). The
    // remaining 722 bytes stay zero.
    QByteArray b(1444, '\0');
    qToLittleEndian<qint16>(no, b.data());
    const auto text = [&b](int offset, const QString &value) {
        // Cutting and then padding gives exactly 180 bytes, so replace() never shifts what
        // follows. "News" gets 176 blanks; 200 letters lose 20.
        const QByteArray bytes = value.left(180).toLatin1().leftJustified(180, ' ');
        b.replace(offset, 180, bytes);
    };
    text(2, title);
    text(182, path);
    // A text without a value is 180 blanks, not zeros.
    text(362, QString());
    text(542, QString());
    return b;
}

class MoreCatsTest : public FolderTest {
protected:
    frmMoreCats *open()
    {
        auto *w
            = qobject_cast<frmMoreCats *>(platform::windows::load(QStringLiteral("frmMoreCats")));
        w->show();
        return w;
    }
    // cmdAdd has to come first: Save starts out disabled in a new window, and click() on a
    // disabled button does nothing.
    void add(frmMoreCats *w, const QString &name, const QString &path)
    {
        w->cmdAdd->click();
        w->txtCatname->setText(name);
        w->txtPath->setText(path);
        w->cmdSave->click();
    }
    QByteArray file() const { return root.readFile(QString::fromLatin1(kFile)); }
};

TEST_F(MoreCatsTest, AddingAndEditingWriteWholeSlotsInPlace)
{
    frmMoreCats *w = open();
    // A new station gets an empty file and a grid without records.
    EXPECT_TRUE(QFile::exists(root.native(QString::fromLatin1(kFile))));
    EXPECT_EQ(file().size(), 0);
    // Row 0 is the heading and one blank row remains under it, so no records still give 2 rows,
    // and three records give 4.
    EXPECT_EQ(w->FlexGrid1->rowCount(), 2);
    EXPECT_FALSE(w->cmdSave->isEnabled());

    const QString longTitle = QString(200, QLatin1Char('T'));
    add(w, QStringLiteral("News"), QStringLiteral("C:\\News"));
    add(w, longTitle, QStringLiteral("D:\\Music"));
    add(w, QStringLiteral("Kids"), QStringLiteral("/media/kids"));
    EXPECT_EQ(file(),
        slot(1, "News", "C:\\News") + slot(2, longTitle, "D:\\Music")
            + slot(3, "Kids", "/media/kids"));
    EXPECT_EQ(w->FlexGrid1->rowCount(), 4);
    EXPECT_EQ(w->FlexGrid1->item(2, 0)->text(), "2");
    EXPECT_EQ(w->FlexGrid1->item(2, 1)->text(), longTitle.left(180));
    EXPECT_EQ(w->FlexGrid1->item(3, 2)->text(), "/media/kids");

    // Changing record 1 of three writes it with No 3, in its own place.
    w->FlexGrid1_Click(1);
    EXPECT_EQ(w->txtCatname->text(), "News");
    // The path may carry the slot's padding and is trimmed here; the name has to come back exact.
    EXPECT_EQ(w->txtPath->text().trimmed(), "C:\\News");
    EXPECT_TRUE(w->cmdSave->isEnabled());
    w->txtCatname->setText(QStringLiteral("Local News"));
    w->cmdSave->click();
    EXPECT_EQ(file().left(1444), slot(3, "Local News", "C:\\News"));
    EXPECT_EQ(file().size(), 3 * 1444);

    // The start-up and the playlist readers see the records by number.
    ReadExtraCats();
    // Index 0 stays empty, so record 1 is at index 1. The first slot now holds No 3, yet its path
    // is still expected at 1: the place in the file counts, not the stored number.
    const QStringList expected { QString(), "C:\\News", "D:\\Music", "/media/kids" };
    EXPECT_EQ(store().ExtraCategoryPaths, expected);
    EXPECT_EQ(readExtraCategoryPaths(), expected);
}

TEST_F(MoreCatsTest, SaveRefusesAMissingNameOrPathAndWritesNothing)
{
    struct Case {
        const char *name;
        const char *path;
        const char *message;
    };
    // With both boxes empty the name is reported, so it is checked before the path.
    const Case cases[] = {
        { "", "", "This entry requires you to mention a valid Category Name" },
        { "", "C:\\News", "This entry requires you to mention a valid Category Name" },
        { "News", "", "Cannot Save Category without path\r" },
    };
    frmMoreCats *w = open();
    // One stored record makes a wrong overwrite show up as well as a wrong append.
    add(w, QStringLiteral("First"), QStringLiteral("C:\\First"));
    const QByteArray before = file();
    for (const Case &c : cases) {
        messages.clear();
        w->cmdAdd->click();
        w->txtCatname->setText(QString::fromLatin1(c.name));
        w->txtPath->setText(QString::fromLatin1(c.path));
        w->cmdSave->click();
        EXPECT_EQ(messages.texts().value(0), QString::fromLatin1(c.message)) << c.name << c.path;
        EXPECT_EQ(file(), before);
        EXPECT_TRUE(w->cmdSave->isEnabled());
        // Each refusal leaves an unfinished entry behind, so the next case starts in a window
        // opened again.
        w->cmdExit->click();
        w = open();
    }
}

TEST_F(MoreCatsTest, AGridClickWithoutRecordsDoesNothing)
{
    frmMoreCats *w = open();
    // Row 1 is the blank row of an empty grid, so there is no record to select.
    w->FlexGrid1_Click(1);
    EXPECT_EQ(w->CurrentRecord, 0);
    EXPECT_FALSE(w->cmdSave->isEnabled());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(MoreCatsTest, ChosenAndDroppedFoldersFillThePathAndAnEmptyName)
{
    frmMoreCats *w = open();
    makeFolder(QStringLiteral("C:\\Data\\Clips\\Movie.Night"));
    root.writeFile(QStringLiteral("C:\\Data\\Clips\\Movie.Night\\a.avi"), "x");
    const QString outside = root.path() + QStringLiteral("/Outside/Show");
    QDir().mkpath(outside);
    struct Case {
        QString dropped; // native; empty: through the chooser
        QString name; // in the name box before
        QString path;
        QString nameAfter;
    };
    const Case cases[] = {
        // A folder with a dot in its name is still a folder; a file gives its folder.
        { root.native("C:\\Data\\Clips\\Movie.Night"), "", "C:\\DATA\\CLIPS\\MOVIE.NIGHT",
            "MOVIE.NIGHT" },
        { root.native("C:\\Data\\Clips\\Movie.Night\\a.avi"), "", "C:\\DATA\\CLIPS\\MOVIE.NIGHT",
            "MOVIE.NIGHT" },
        // A name that does not exist is a file when it holds a dot.
        { root.native("C:\\Data\\Clips\\gone.mpg"), "", "C:\\DATA\\CLIPS", "CLIPS" },
        { root.native("C:\\Data\\Clips\\Movie.Night"), "Mine", "C:\\DATA\\CLIPS\\MOVIE.NIGHT",
            "Mine" },
        // A native path outside the drives keeps its case.
        { outside, "", outside, "SHOW" },
    };
    for (const Case &c : cases) {
        // The name decides whether the folder's name is filled in: an empty box takes it, "Mine"
        // stays. It is set on each pass because the previous drop has filled it.
        w->txtCatname->setText(c.name);
        drop(w->txtPath, { c.dropped });
        EXPECT_EQ(w->txtPath->text(), c.path) << c.dropped.toStdString();
        EXPECT_EQ(w->txtCatname->text(), c.nameAfter) << c.dropped.toStdString();
    }

    // Through the chooser: it answers this window in its "EXT" mode.
    w->txtCatname->clear();
    w->cmdAdd->click();
    w->cmdSelPath[0]->click();
    auto *chooser = qobject_cast<frmSelectAdPath2 *>(platform::windows::find("frmSelectAdPath2"));
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->MyMode(), "EXT");
    ASSERT_TRUE(chooser->Dir1->setPath(QStringLiteral("C:\\Data\\Clips")));
    chooser->cmdOK->click();
    EXPECT_EQ(w->txtPath->text(), "C:\\DATA\\CLIPS");
    EXPECT_EQ(w->txtCatname->text(), "CLIPS");
    EXPECT_FALSE(platform::windows::isLoaded("frmSelectAdPath2"));
}

} // namespace
