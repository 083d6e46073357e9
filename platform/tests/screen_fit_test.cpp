/*
 * Loads windows by name through platform::windows and checks how they are fitted to the primary
 * screen. One that is too large gets its content put into a scroll area, one that fits but sticks
 * out is moved, and one marked as placing itself is left alone. Each test gives open() a factory,
 * which is registered, loaded and shown, and then measures the widget that comes back. TearDown
 * unloads the window and has to run before the same name is used again.
 */
#include "platform/windows.h"
#include "testing/wait_for.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kName = QStringLiteral("frmFitTest");
// A name of its own, so that marking it with placesItself does not touch the tests that use kName.
const QString kItself = QStringLiteral("frmFitItself");

// The part of the screen left free by panels and task bars. Window sizes are derived from it, so
// the tests do not depend on one screen size.
QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The fixed size keeps a layout from shrinking the button to fit, and the object name is how the
// tests find it again. Without a parent, the layout it is added to hands it to its window.
QPushButton *button(const char *name, const QSize &size, QWidget *parent = nullptr)
{
    auto *b = new QPushButton(QString::fromLatin1(name), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedSize(size);
    return b;
}

// How a test window lays out its three buttons "first", "hidden" and "last": "last" ends beyond
// any test screen, and "hidden" is hidden by the window itself.
enum class Kind { ByHand, Box, Grid, Form };

// For ByHand the extent is the window's size. For the layouts it is the size of "first" alone, so
// the window comes out larger still. The caller owns the result.
QWidget *build(Kind kind, const QSize &extent)
{
    auto *w = new QWidget;
    // Larger than the screen each way, so the layout keeps its least size when it scrolls.
    const QSize big = extent;
    switch (kind) {
    case Kind::ByHand:
        button("first", { 80, 30 }, w)->move(10, 10);
        button("hidden", { 80, 30 }, w)->move(200, 40);
        // Leaves 10 pixels to the right and below the 80 by 30 button: in a 300 by 200 window it
        // stands at 210, 160.
        button("last", { 80, 30 }, w)->move(extent.width() - 90, extent.height() - 40);
        w->resize(extent);
        break;
    case Kind::Box: {
        auto *box = new QVBoxLayout(w);
        box->setSpacing(4);
        box->addWidget(button("first", big));
        box->addWidget(button("hidden", { 80, 30 }));
        box->addWidget(button("last", { 80, 30 }), 0, Qt::AlignRight);
        auto *menu = new QMenuBar(w);
        menu->addMenu(QStringLiteral("File"));
        // The layout holds the menu bar apart from its items and places it above them; this is the
        // one kind that has a menu.
        box->setMenuBar(menu);
        break;
    }
    case Kind::Grid: {
        auto *grid = new QGridLayout(w);
        grid->addWidget(button("first", big), 0, 0);
        grid->addWidget(button("hidden", { 80, 30 }), 0, 1);
        grid->addWidget(button("last", { 80, 30 }), 1, 1);
        break;
    }
    case Kind::Form: {
        auto *form = new QFormLayout(w);
        form->addRow(QStringLiteral("First"), button("first", big));
        form->addRow(QStringLiteral("Hidden"), button("hidden", { 80, 30 }));
        form->addRow(QStringLiteral("Last"), button("last", { 80, 30 }));
        break;
    }
    }
    // An explicit hide() lasts when the parent is shown, which is what makes this button a test of
    // its own.
    w->findChild<QWidget *>(QStringLiteral("hidden"))->hide();
    return w;
}

class ScreenFit : public ::testing::Test {
protected:
    // Tests with a loop also call this after each pass, so it must cope with running again when
    // nothing is loaded.
    void TearDown() override
    {
        for (const QString &name : { kName, kItself }) {
            platform::windows::unload(name);
            // Puts a factory that builds nothing in place of the test's own, whose captures may
            // refer to locals that are gone by now.
            platform::windows::registerWindow(name, [] { return nullptr; });
        }
        // Delivers pending deleteLater calls at once. A plain processEvents need not do so outside
        // a running event loop, and a leftover window could then reach into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Processes the events posted by showing the window, so that the caller measures it after they
    // have been handled. The pointer is good until TearDown unloads the name.
    QWidget *open(std::function<QWidget *()> make, const QString &name = kName)
    {
        platform::windows::registerWindow(name, std::move(make));
        QWidget *w = platform::windows::load(name);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
};

TEST_F(ScreenFit, AWindowLargerThanTheScreenScrollsItsControlsWhereTheyWere)
{
    const QSize extent = available().size() + QSize(300, 200);
    const Kind kinds[] = { Kind::ByHand, Kind::Box, Kind::Grid, Kind::Form };
    for (Kind kind : kinds) {
        // Each pass builds the window twice: once unshown, to note where the controls belong, and
        // once through the registry, to see where they ended up.
        SCOPED_TRACE(int(kind));
        // Where each control stands in the window as built, at its full size.
        QWidget *design = build(kind, extent);
        // The top left corner of the part that will scroll, in window coordinates: 0, 0, or just
        // below the menu bar if there is one.
        QPoint origin;
        if (QLayout *layout = design->layout()) {
            // A layout otherwise waits until the window is shown; this places the controls now, at
            // their least size.
            layout->activate();
            // The menu bar stays above what scrolls.
            if (QWidget *menu = layout->menuBar())
                origin = QPoint(0, menu->height());
        }
        QHash<QString, QRect> placed;
        for (QPushButton *b : design->findChildren<QPushButton *>())
            placed.insert(b->objectName(), QRect(b->mapTo(design, QPoint()) - origin, b->size()));
        delete design;

        QWidget *w = open([kind, extent] { return build(kind, extent); });
        EXPECT_TRUE(available().contains(w->frameGeometry()))
            << w->frameGeometry().width() << "x" << w->frameGeometry().height();
        auto *area = w->findChild<QScrollArea *>();
        ASSERT_NE(area, nullptr);
        if (auto *menu = w->findChild<QMenuBar *>()) {
            EXPECT_FALSE(area->isAncestorOf(menu));
            EXPECT_TRUE(menu->isVisible());
        }
        for (QPushButton *b : w->findChildren<QPushButton *>()) {
            // A layout gives a hidden button no place, so there is nothing to compare.
            if (b->isHidden())
                continue;
            // Measured against the scrolled content, not the window, so the scroll position does
            // not matter. An unknown name yields an empty rectangle and fails.
            EXPECT_EQ(
                QRect(b->mapTo(area->widget(), QPoint()), b->size()), placed.value(b->objectName()))
                << b->objectName().toStdString();
        }
        // Qt hides a widget when it gets a new parent. The move into the scroll area must
        // therefore show "first" again, yet leave alone what the window had hidden.
        EXPECT_TRUE(w->findChild<QWidget *>(QStringLiteral("first"))->isVisible());
        EXPECT_TRUE(w->findChild<QWidget *>(QStringLiteral("hidden"))->isHidden());
        // The operator reaches the far corner by scrolling.
        auto *last = w->findChild<QWidget *>(QStringLiteral("last"));
        ASSERT_TRUE(last->isVisible());
        area->ensureWidgetVisible(last, 0, 0);
        // The whole button has to lie in the viewport, not just a corner of it.
        EXPECT_TRUE(area->viewport()->rect().contains(
            QRect(last->mapTo(area->viewport(), QPoint()), last->size())));
        TearDown();
    }
}

// Records whether a double-click on the window found a control under it.
class Surface : public QWidget {
public:
    // One entry for each double-click that reaches the window: true if no child lay under it.
    QList<bool> bare;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // On a scrolled window childAt must still find nothing at a bare spot, although a scroll
        // area now lies there.
        bare << (childAt(event->position().toPoint()) == nullptr);
        QWidget::mouseDoubleClickEvent(event);
    }
};

TEST_F(ScreenFit, AScrolledWindowStillTellsItsBareSurfaceFromItsControls)
{
    const QSize extent = available().size() + QSize(300, 200);
    // The cast relies on load returning the very widget that the factory made.
    auto *w = static_cast<Surface *>(open([extent] {
        auto *made = new Surface;
        button("first", { 80, 30 }, made)->move(10, 10);
        made->resize(extent);
        return made;
    }));
    auto *area = w->findChild<QScrollArea *>();
    ASSERT_NE(area, nullptr);
    QWidget *first = w->findChild<QWidget *>(QStringLiteral("first"));
    // The point 300, 300 is well clear of the button, which spans 10 to 90 across and 10 to 40
    // down. The second click, at 5, 5, is in the button's own coordinates.
    QTest::mouseDClick(area->widget(), Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseDClick(first, Qt::LeftButton, {}, QPoint(5, 5));
    // The button takes its own click; the window sees the one on its surface.
    EXPECT_EQ(w->bare, QList<bool> { true });
}

TEST_F(ScreenFit, AWindowThatFitsStaysAsBuiltAndComesBackOntoTheScreen)
{
    const QRect screen = available();
    struct Case {
        QPoint at;
        bool moved;
    };
    // The window is 300 by 200. The first position leaves it inside the screen, the second puts
    // half its width off the left edge, and the third lets it stick out about 200 to the right and
    // 120 below.
    const Case cases[] = {
        { screen.topLeft() + QPoint(40, 50), false },
        { screen.topLeft() + QPoint(-150, 60), true },
        { screen.bottomRight() - QPoint(100, 80), true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        QWidget *w = open([&c] {
            QWidget *made = build(Kind::ByHand, { 300, 200 });
            made->move(c.at);
            return made;
        });
        EXPECT_EQ(w->findChild<QScrollArea *>(), nullptr);
        EXPECT_EQ(w->size(), QSize(300, 200));
        EXPECT_TRUE(screen.contains(w->frameGeometry()));
        // Checks both directions: a window already on the screen must not be moved at all.
        EXPECT_EQ(w->pos() != c.at, c.moved);
        TearDown();
    }
}

TEST_F(ScreenFit, AWindowGrowingPastTheScreenWhileOpenScrollsAtItsNewSize)
{
    const QSize extent = available().size() + QSize(300, 200);
    QWidget *w = open([] { return build(Kind::ByHand, { 300, 200 }); });
    ASSERT_EQ(w->findChild<QScrollArea *>(), nullptr);
    w->resize(extent);
    // The window system answers the resize, then the window is fitted.
    EXPECT_TRUE(testing_support::waitFor([&] { return available().contains(w->frameGeometry()); }))
        << w->frameGeometry().width() << "x" << w->frameGeometry().height();
    auto *area = w->findChild<QScrollArea *>();
    ASSERT_NE(area, nullptr);
    // The content keeps the size that was asked for, although the window around it has shrunk to
    // the screen.
    EXPECT_EQ(area->widget()->size(), extent);
}

TEST_F(ScreenFit, AScrolledWindowsTickingLabelRepaintsNoScrollBarUntilItsContentGrows)
{
    const QSize extent = available().size() + QSize(300, 200);
    // Set by the factory, which runs inside open(), so it is valid once open() returns.
    QLabel *clock = nullptr;
    QWidget *w = open([&] {
        auto *made = new QWidget;
        auto *box = new QVBoxLayout(made);
        box->addWidget(button("first", extent));
        clock = new QLabel(QStringLiteral("12:00:00"));
        box->addWidget(clock);
        return made;
    });
    auto *area = w->findChild<QScrollArea *>();
    ASSERT_NE(area, nullptr);
    QScrollBar *bar = area->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());

    // Counts the paint events of the object it watches and returns false, so they are still
    // delivered.
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } count;
    bar->installEventFilter(&count);
    // Forces a paint to prove that the filter counts; a later zero would otherwise mean little.
    bar->update();
    // The window as shown first, scroll bars included.
    ASSERT_TRUE(testing_support::waitFor([&] { return count.paints > 0; }));
    QCoreApplication::processEvents();
    count.paints = 0;
    // The texts have the same length, as on a running clock, so the content should have no reason
    // to change its size.
    for (const char *time : { "12:00:01", "12:00:02", "12:00:03" }) {
        clock->setText(QString::fromLatin1(time));
        QCoreApplication::processEvents();
        // The second pass handles what the first one posted, such as a repaint that follows a new
        // layout.
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(count.paints, 0);

    // A text wider than the content still widens what scrolls.
    const int before = bar->maximum();
    // An extent of 1600 gives 400 letters, which outgrow it as soon as a W is wider than 4 pixels.
    clock->setText(QString(extent.width() / 4, u'W'));
    EXPECT_TRUE(testing_support::waitFor([&] { return bar->maximum() > before; }));
}

TEST_F(ScreenFit, AWindowThatPlacesItselfIsLeftWhereItWent)
{
    // Has to come before open(), since the window is fitted once it is loaded and shown.
    platform::windows::placesItself(kItself);
    // right() is the last column inside the screen, so one more puts the window wholly outside:
    // with columns 0 to 799 that is 800.
    const QPoint beyond(available().right() + 1, 0);
    QWidget *w = open(
        [&] {
            QWidget *made = build(Kind::ByHand, available().size());
            made->move(beyond);
            return made;
        },
        kItself);
    EXPECT_EQ(w->pos(), beyond);
    EXPECT_EQ(w->size(), available().size());
    EXPECT_EQ(w->findChild<QScrollArea *>(), nullptr);
}

} // namespace
