/*
 * Drives the real browser window from tests: SetUp points the store at a data folder and registers
 * a fake under each asker's name, so an answer from the browser ends as text in one shared call
 * list. A test prepares files in root, asks with open(), clicks through the static helpers, then
 * compares that list, the store and whether browser() is null. A check for a closed window belongs
 * after flush(), which press() already runs.
 */
#pragma once

// The file browser with a recording stand-in for every window that asks it; the browse codes come
// from whoever links this: test rows in core, the windows' own rows above it.

#include "core/browse.h"
#include "core/dialogs.h"
#include "core/frmBrowse.h"
#include "core/store.h"
#include "platform/windows.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyleHints>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

// Readable failures for texts and lists of texts.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace browse_fixture {

// Stands in for every window the browser answers; records each call as "window.procedure(arg)"
// and each showing as "window.Show(lblMode,lblPNGFile)".
class FakeAsker : public QWidget {
    Q_OBJECT

public:
    // Shared because each window gets a fake of its own: the entries keep their order across
    // windows and outlive the widgets.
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
    // A browse row names its procedure as text, such as "CD2"; slots can be found by name at run
    // time, so a new procedure in a row needs its slot here.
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
        // The labels are read at the moment of showing, so texts set later are missing from the
        // entry; with both still empty it reads "frmPref.Show(,)".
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

inline void flush()
{
    // Deferred deletions normally wait until control returns to an event loop; asking for this
    // event type carries them out at once, for all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class Browse : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetStore();
        store().DataFolder = "C:\\Kelvane\\Data";
        // Registered anew for each test, which also undoes a test's own factory, such as one that
        // returns null for frmShowPNG.
        for (const char *name : kAskers)
            platform::windows::registerWindow(name, [] { return new FakeAsker; });
        FakeAsker::calls.clear();
        // The folder list lays itself out anew a double-click time after a click; short here.
        m_doubleClick = QApplication::styleHints()->mouseDoubleClickInterval();
        QApplication::styleHints()->setMouseDoubleClickInterval(kDoubleClickMs);
    }
    void TearDown() override
    {
        unloadAskers();
        for (const char *name : { "frmBrowse", "frmMsgBox" })
            platform::windows::unload(name);
        flush();
        // Reset once the windows are gone, so nothing they store while closing reaches the next
        // test.
        resetStore();
        QApplication::styleHints()->setMouseDoubleClickInterval(m_doubleClick);
    }

    static constexpr int kDoubleClickMs = 40;
    int m_doubleClick = 400;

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
        // A code without a row, such as "12", still opens, with the pattern "*.*". A failed wait
        // does not stop the test, so the result can be null.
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
        // The match heeds case. A failed assertion leaves only this helper; the calling test goes
        // on.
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
                // Twice the interval, 80 ms, lets the folder list finish its new layout before the
                // next click is aimed.
                QTest::qWait(kDoubleClickMs * 2);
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
        // Setting the index in code does not emit activated, which Qt keeps for a choice by the
        // user, so it is sent by hand.
        emit box->activated(index);
    }
    static void press(QPushButton *button)
    {
        button->click();
        flush();
    }

    testing_support::TestRoot root;
};

} // namespace browse_fixture
