#include "core/browse.h"
#include "core/dialogs.h"
#include "core/frmBrowse.h"
#include "core/store.h"
#include "platform/windows.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

// Readable failures for texts and lists of texts.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Stands in for every window the browser answers; records each call as "window.procedure(arg)"
// and each showing as "window.Show(lblMode,lblPNGFile)".
class FakeAsker : public QWidget {
    Q_OBJECT

public:
    static inline QStringList calls;

    FakeAsker()
    {
        grid = new QTableWidget(1, 5, this);
        grid->setObjectName("MSFlexGrid1");
        mode = new QLabel(this);
        mode->setObjectName("lblMode");
        file = new QLabel(this);
        file->setObjectName("lblPNGFile");
    }

    QTableWidget *grid;
    QLabel *mode;
    QLabel *file;

public slots:
    void ShowPNG(const QString &path) { record("ShowPNG", path); }
    void CD2(const QString &path) { record("CD2", path); }
    void CD3(const QString &path) { record("CD3", path); }
    void CD4(const QString &path) { record("CD4", path); }
    void CD5(const QString &path) { record("CD5", path); }
    void CD6(const QString &path) { record("CD6", path); }
    void CD7(const QString &path) { record("CD7", path); }
    void CD8(const QString &path) { record("CD8", path); }
    void CD9(const QString &path) { record("CD9", path); }
    void CD11(const QString &path) { record("CD11", path); }
    void CD82(const QString &path) { record("CD82", path); }

protected:
    void showEvent(QShowEvent *) override
    {
        calls << objectName() + ".Show(" + mode->text() + ',' + file->text() + ')';
    }

private:
    void record(const char *procedure, const QString &arg)
    {
        calls << objectName() + '.' + procedure + '(' + arg + ')';
    }
};

const char *const kAskers[] = { "frmMakeAds", "frmChannelLogos", "frmEditRTFNews",
    "frmNewsRelevant", "frmPref", "frmMovieData", "frmShowPNG" };

const QString kSkins = "C:\\Kelvane\\Data\\skins";

void flush()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class Browse : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetStore();
        store().DataFolder = "C:\\Kelvane\\Data";
        for (const char *name : kAskers)
            platform::windows::registerWindow(name, [] { return new FakeAsker; });
        FakeAsker::calls.clear();
    }
    void TearDown() override
    {
        unloadAskers();
        for (const char *name : { "frmBrowse", "frmMsgBox" })
            platform::windows::unload(name);
        flush();
        resetStore();
    }

    static void unloadAskers()
    {
        for (const char *name : kAskers)
            platform::windows::unload(name);
        flush();
    }
    static frmBrowse *browser()
    {
        return qobject_cast<frmBrowse *>(platform::windows::find("frmBrowse"));
    }
    // Asks as the code's asker does and waits for the window's activation.
    static frmBrowse *open(const QString &code)
    {
        const BrowseRow *row = browseRow(code);
        BrowseFile(row ? row->title : "Title", row ? row->pattern : "*.*", code);
        frmBrowse *w = browser();
        EXPECT_TRUE(w && QTest::qWaitForWindowActive(w));
        return w;
    }
    static QStringList files()
    {
        QStringList names;
        for (int i = 0; i < browser()->File1->count(); ++i)
            names << browser()->File1->item(i)->text();
        return names;
    }
    static QStringList subfolders()
    {
        QStringList names;
        const QTreeWidgetItem *current = browser()->Dir1->currentItem();
        for (int i = 0; current && i < current->childCount(); ++i)
            names << current->child(i)->text(0);
        return names;
    }
    static void clickFile(const QString &name)
    {
        QListWidget *list = browser()->File1;
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    }
    static void clickFolder(const QString &path)
    {
        QTreeWidget *tree = browser()->Dir1;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if ((*it)->data(0, Qt::UserRole).toString() == path) {
                tree->scrollToItem(*it);
                QTest::mouseClick(
                    tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(*it).center());
                return;
            }
        }
        ADD_FAILURE() << "no folder " << path.toStdString();
    }
    static void chooseDrive(const QString &letter)
    {
        QComboBox *box = browser()->Combo2;
        const int index = box->findText(letter);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    static void press(QPushButton *button)
    {
        button->click();
        flush();
    }

    testing_support::TestRoot root;
};

} // namespace

TEST_F(Browse, EachCodeAnswersItsWindow)
{
    for (const char *name : { "bar.png", "note.jpg", "intro.swf", "week.ref" })
        root.writeFile(kSkins + '\\' + name, "x");
    store().LastBrowseFolder = kSkins;

    struct Case {
        const char *code;
        const char *file;
        QStringList calls; // "@" stands for the path handed over
    };
    const Case cases[] = {
        { "1", "bar.png", { "frmMakeAds.ShowPNG(@)" } },
        { "2", "bar.png", { "frmChannelLogos.CD2(@)" } },
        { "3", "note.jpg", { "frmEditRTFNews.CD3(@)" } },
        { "4", "bar.png", { "frmNewsRelevant.CD4(@)", "frmShowPNG.Show(BREAKING,@)" } },
        { "5", "bar.png", { "frmPref.CD5(@)", "frmShowPNG.Show(NOWONLY,@)" } },
        { "6", "intro.swf", { "frmNewsRelevant.CD6(@)" } },
        { "7", "week.ref", { "frmMovieData.CD7(@)" } },
        { "8", "week.ref", { "frmMovieData.CD8(@)" } },
        { "9", "bar.png", { "frmPref.CD9(@)", "frmShowPNG.Show(BACKIN,@)" } },
        { "10", "bar.png", { "frmPref.CD11(@)", "frmShowPNG.Show(NOWNEXT,@)" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        unloadAskers();
        FakeAsker::calls.clear();
        auto *asker = qobject_cast<FakeAsker *>(platform::windows::load("frmMakeAds"));
        ASSERT_TRUE(open(c.code));
        EXPECT_EQ(files(), QStringList { c.file }) << "the code's pattern";
        EXPECT_FALSE(browser()->Command2->isEnabled());
        clickFile(c.file);
        press(browser()->Command2);

        const QString path = kSkins + '\\' + c.file;
        QStringList expected = c.calls;
        expected.replaceInStrings("@", path);
        EXPECT_EQ(FakeAsker::calls, expected);
        EXPECT_EQ(browser(), nullptr);
        EXPECT_EQ(store().LastBrowseFolder, kSkins);
        if (QString(c.code) == "1") {
            ASSERT_EQ(asker->grid->rowCount(), 2);
            QStringList row;
            for (int col = 0; col < 5; ++col)
                row << asker->grid->item(1, col)->text();
            EXPECT_EQ(row, (QStringList { "1", "0", path, "0", "0" }));
        }
    }
}

TEST_F(Browse, AnswerWithoutTheWindowStillCloses)
{
    // The picture-box window cannot be made: the call before it lands, the browser closes.
    platform::windows::registerWindow("frmShowPNG", [] { return nullptr; });
    root.writeFile(kSkins + "\\bar.png", "x");
    store().LastBrowseFolder = kSkins;
    open("4");
    clickFile("bar.png");
    press(browser()->Command2);
    EXPECT_EQ(FakeAsker::calls, QStringList { "frmNewsRelevant.CD4(" + kSkins + "\\bar.png)" });
    EXPECT_EQ(browser(), nullptr);
}

TEST_F(Browse, SaveModeHandsTheTypedName)
{
    root.writeFile("C:\\Lists\\old.REF", "x");
    struct Case {
        const char *typed; // null: click old.REF instead of typing
        const char *call; // null: nothing is called
        bool closes;
    };
    const Case cases[] = {
        { "", nullptr, true },
        { " my list ", "frmMovieData.CD82(C:\\Lists\\ my list )", true },
        { nullptr, "frmMovieData.CD82(C:\\Lists\\old.REF)", true },
        { "..\\evil", nullptr, false },
        { "a/b", nullptr, false },
        { "..", nullptr, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "clicked");
        testing_support::MessageCapture capture;
        FakeAsker::calls.clear();
        store().LastBrowseFolder = "C:\\Lists";
        open("11");
        EXPECT_EQ(browser()->File1->height(), 198) << "the name box shows";
        EXPECT_TRUE(browser()->Command2->isEnabled());
        EXPECT_EQ(files(), QStringList { "old.REF" });
        if (c.typed)
            browser()->Text2->setText(c.typed);
        else
            clickFile("old.REF");
        store().LastBrowseFolder.clear();
        press(browser()->Command2);

        EXPECT_EQ(FakeAsker::calls, c.call ? QStringList { c.call } : QStringList {});
        EXPECT_EQ(browser() == nullptr, c.closes);
        EXPECT_EQ(store().LastBrowseFolder, c.closes ? "C:\\Lists" : "");
        EXPECT_EQ(capture.all().size(), c.closes ? 0 : 1) << "an unsafe name is refused aloud";
        platform::windows::unload("frmBrowse");
        flush();
    }
}

TEST_F(Browse, DriveBox)
{
    root.makeDrive('D');
    root.makeDrive('E');
    QDir().mkpath(root.native("D:\\Clips"));
    QDir().mkpath(root.path() + "/drives/XY"); // no drive
    open("7");
    QStringList letters;
    for (int i = 0; i < browser()->Combo2->count(); ++i)
        letters << browser()->Combo2->itemText(i);
    EXPECT_EQ(letters, (QStringList { "C", "D", "E" }));
    EXPECT_EQ(browser()->Combo2->currentText(), "C");
    EXPECT_EQ(browser()->dirPath(), "C:\\");

    chooseDrive("D");
    EXPECT_EQ(browser()->dirPath(), "D:\\");
    EXPECT_EQ(subfolders(), QStringList { "Clips" });

    // A drive that went away after the list was made.
    testing_support::MessageCapture capture;
    QDir(root.native("E:\\")).removeRecursively();
    chooseDrive("E");
    EXPECT_EQ(capture.texts(), QStringList { "Device Not Ready" });
    EXPECT_EQ(browser()->dirPath(), "D:\\");
    EXPECT_EQ(browser()->Combo2->currentText(), "D");
    EXPECT_EQ(subfolders(), QStringList { "Clips" });
}

TEST_F(Browse, NamesThatDifferOnlyInCase)
{
    for (const char *name : { "A.PNG", "b.png", "c.Tga", "d.jpg", "e.png.txt", "F.png" })
        root.writeFile(QString("C:\\Mixed\\") + name, "x");
    root.writeFile("C:\\Mixed\\skins\\lower.png", "x");
    root.writeFile("C:\\Mixed\\Skins\\upper.png", "x");
    QDir().mkpath(root.native("C:\\Mixed\\art"));
    store().LastBrowseFolder = "C:\\Mixed";
    open("2");
    EXPECT_EQ(files(), (QStringList { "A.PNG", "b.png", "c.Tga", "F.png" }));
    EXPECT_EQ(subfolders(), (QStringList { "art", "Skins", "skins" }));

    clickFolder("C:\\Mixed\\skins");
    EXPECT_EQ(files(), QStringList { "lower.png" });
    clickFolder("C:\\Mixed");
    clickFolder("C:\\Mixed\\Skins");
    EXPECT_EQ(files(), QStringList { "upper.png" });
    clickFolder("C:\\Mixed");
    clickFile("A.PNG");
    press(browser()->Command2);
    EXPECT_EQ(FakeAsker::calls, QStringList { "frmChannelLogos.CD2(C:\\Mixed\\A.PNG)" });

    // The skins folder spelled otherwise on disk, and a data folder spelled otherwise in the
    // settings: the jump lands there and hands out the names as they are on disk.
    root.writeFile("C:\\Kelvane\\Data\\Skins\\bar.png", "x");
    store().DataFolder = "c:\\KELVANE\\data";
    open("5");
    EXPECT_EQ(browser()->dirPath(), "C:\\Kelvane\\Data\\Skins");
    EXPECT_EQ(files(), QStringList { "bar.png" });
}

TEST_F(Browse, OkWithoutAFileWaits)
{
    for (const char *name : { "bar.png", "note.jpg", "intro.swf", "week.ref" })
        root.writeFile(kSkins + '\\' + name, "x");
    QDir().mkpath(root.native(kSkins + "\\sub"));
    for (int code = 1; code <= 10; ++code) {
        SCOPED_TRACE(code);
        store().LastBrowseFolder = kSkins;
        open(QString::number(code));
        ASSERT_EQ(files().size(), 1);
        clickFile(files().first());
        clickFolder(kSkins + "\\sub");
        ASSERT_TRUE(files().isEmpty());
        ASSERT_TRUE(browser()->Command2->isEnabled()) << "OK keeps its state";
        store().LastBrowseFolder = "C:\\Before";
        press(browser()->Command2);
        ASSERT_NE(browser(), nullptr) << "the window waits for a file";
        EXPECT_EQ(store().LastBrowseFolder, "C:\\Before");
        press(browser()->Command1);
    }
    EXPECT_TRUE(FakeAsker::calls.isEmpty());

    // A code no row names only closes, and keeps the folder.
    store().LastBrowseFolder = kSkins;
    open("12");
    clickFile("bar.png");
    clickFolder(kSkins + "\\sub");
    press(browser()->Command2);
    EXPECT_EQ(browser(), nullptr);
    EXPECT_EQ(store().LastBrowseFolder, kSkins + "\\sub");
    EXPECT_TRUE(FakeAsker::calls.isEmpty());
}

TEST_F(Browse, ExitEscapeAndCloseCallNothing)
{
    root.writeFile("C:\\Lists\\week.ref", "x");
    const std::pair<const char *, std::function<void()>> ways[] = {
        { "Exit", [] { browser()->Command1->click(); } },
        { "Esc", [] { QTest::keyClick(browser()->File1, Qt::Key_Escape); } },
        { "frame", [] { browser()->close(); } },
    };
    for (const auto &[name, leave] : ways) {
        SCOPED_TRACE(name);
        store().LastBrowseFolder = "C:\\Lists";
        open("7");
        clickFile("week.ref");
        clickFolder("C:\\");
        leave();
        flush();
        EXPECT_EQ(browser(), nullptr);
        EXPECT_EQ(store().LastBrowseFolder, "C:\\Lists");
    }
    EXPECT_TRUE(FakeAsker::calls.isEmpty());
}

TEST_F(Browse, NextBrowseStartsAtTheLastOk)
{
    root.writeFile("C:\\top.ref", "x");
    root.makeDrive('D');
    root.writeFile("D:\\Clips\\a.ref", "x");

    open("7");
    EXPECT_EQ(browser()->dirPath(), "C:\\");
    EXPECT_EQ(browser()->Combo2->currentText(), "C");
    // At a drive root the folder ends in "\" already; the path is handed as it comes.
    clickFile("top.ref");
    EXPECT_EQ(browser()->Text1->text(), "C:\\top.ref");
    press(browser()->Command2);
    EXPECT_EQ(FakeAsker::calls, QStringList { "frmMovieData.CD7(C:\\\\top.ref)" });
    EXPECT_EQ(store().LastBrowseFolder, "C:\\");

    open("8");
    chooseDrive("D");
    clickFolder("D:\\Clips");
    clickFile("a.ref");
    press(browser()->Command2);
    EXPECT_EQ(store().LastBrowseFolder, "D:\\Clips");

    open("2");
    EXPECT_EQ(browser()->dirPath(), "D:\\Clips");
    EXPECT_EQ(browser()->Combo2->currentText(), "D");
    EXPECT_TRUE(browser()->Text1->text().isEmpty());
    press(browser()->Command1);

    // The last folder is gone: start at the root of C.
    QDir(root.native("D:\\Clips")).removeRecursively();
    open("2");
    EXPECT_EQ(browser()->dirPath(), "C:\\");
    EXPECT_EQ(browser()->Combo2->currentText(), "C");
}

TEST_F(Browse, SkinsCodesReturnOnEachActivation)
{
    root.writeFile(kSkins + "\\bar.png", "x");
    root.writeFile("C:\\Lists\\week.ref", "x");
    open("9");
    EXPECT_EQ(browser()->dirPath(), kSkins);
    clickFolder("C:\\");
    EXPECT_EQ(browser()->dirPath(), "C:\\");

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    browser()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(browser()));
    EXPECT_EQ(browser()->dirPath(), kSkins);

    // A new request while open replaces title, pattern and code, and keeps the folder.
    clickFolder("C:\\");
    clickFolder("C:\\Lists");
    BrowseFile("Select Playlist File", "*.ref", "7");
    EXPECT_EQ(browser()->dirPath(), "C:\\Lists");
    EXPECT_EQ(browser()->windowTitle(), "Select Playlist File");
    EXPECT_EQ(files(), QStringList { "week.ref" });
    EXPECT_EQ(browser()->lblCode->text(), "7");
}

#include "browse_test.moc"
