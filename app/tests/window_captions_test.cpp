// Every registered window, opened as the operator opens it and then on each of its tabs: each
// caption shows whole in the font it is drawn with (labels, frame titles, check boxes, options,
// buttons and the headings of grids), and each slider, scroll bar and list has the room it needs
// to be used.
#include "app/tests/edition_station.h"
#include "core/edition.h"
#include "core/store.h"
#include "platform/product.h"
#include "platform/windows.h"
#include "playlist/playlist_grid_view.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// The part of the control its window shows: its rectangle cut by each of its parents'.
QRect shownPart(const QWidget *c)
{
    QRect shown = c->rect();
    const QWidget *w = c;
    QPoint offset;
    while (!w->isWindow() && w->parentWidget()) {
        offset += w->pos();
        w = w->parentWidget();
        shown &= w->rect().translated(-offset);
    }
    return shown;
}

QString textOf(const QString &caption)
{
    QString text = caption;
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

QString size(const QSize &s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

QString pathOf(const QWidget *c, const QWidget *window)
{
    QStringList names;
    for (const QWidget *w = c; w && w != window; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            names.prepend(w->objectName());
    return names.isEmpty() ? QString::fromLatin1(c->metaObject()->className()) : names.join('/');
}

struct Finding {
    QString kind; // "caption" or "control"
    QString where; // window and control
    QString what;
};

class Check {
public:
    explicit Check(QWidget *window)
        : m_window(window)
    {
    }

    void run()
    {
        for (QWidget *c : m_window->findChildren<QWidget *>()) {
            if (!c->isVisible() || c->isWindow())
                continue;
            const QRect shown = shownPart(c);
            if (shown.isEmpty())
                continue;
            if (auto *label = qobject_cast<QLabel *>(c))
                checkLabel(label, shown);
            else if (auto *box = qobject_cast<QGroupBox *>(c))
                checkGroupBox(box, shown);
            else if (auto *button = qobject_cast<QAbstractButton *>(c))
                checkButton(button, shown);
            else if (auto *slider = qobject_cast<QSlider *>(c))
                checkSlider(slider, shown);
            else if (auto *bar = qobject_cast<QScrollBar *>(c))
                checkScrollBar(bar, shown);
            if (auto *view = qobject_cast<QAbstractItemView *>(c))
                checkView(view);
        }
    }

    std::map<QString, Finding> findings;

private:
    void add(const QString &kind, const QWidget *c, const QString &what)
    {
        const QString where = m_window->objectName() + QLatin1Char('.') + pathOf(c, m_window);
        findings[where + QLatin1Char(' ') + what] = { kind, where, what };
    }

    // A caption of need pixels, aligned as drawn in the room the control shows for it; it shows
    // whole when it fits that room and no control stacked above covers it.
    void caption(const QWidget *c, const QString &text, const QSize &need, const QRect &room,
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
    {
        if (need.width() > room.width() || need.height() > room.height()) {
            add(QStringLiteral("caption"), c,
                QStringLiteral("\"%1\" needs %2, shows %3")
                    .arg(text, size(need), size(room.size())));
            return;
        }
        const QRect drawn = QStyle::alignedRect(Qt::LeftToRight, alignment, need, room);
        // One wholly covered is not shown at all, as a window may mean (a panel over the ones
        // beneath it).
        const QWidget *cover = coverOf(c, drawn);
        if (!cover)
            return;
        const QRect shown = shownPart(c);
        if (!QRect(cover->mapTo(m_window, QPoint()), cover->size())
                 .contains(QRect(c->mapTo(m_window, shown.topLeft()), shown.size())))
            add(QStringLiteral("caption"), c,
                QStringLiteral("\"%1\" covered by %2").arg(text, pathOf(cover, m_window)));
    }

    // What paints over the part of w at (in w's own coordinates); a bare panel paints only its
    // controls.
    static const QWidget *paintedAt(const QWidget *w, const QRect &at)
    {
        if (!w->isVisible() || w->isWindow() || !w->rect().intersects(at))
            return nullptr;
        const auto *frame = qobject_cast<const QFrame *>(w);
        const auto *label = qobject_cast<const QLabel *>(w);
        const bool bare = !w->autoFillBackground()
            && (QLatin1String(w->metaObject()->className()) == QLatin1String("QWidget")
                || (QLatin1String(w->metaObject()->className()) == QLatin1String("QFrame")
                    && frame->frameShape() == QFrame::NoFrame)
                || (label && label->text().isEmpty() && label->pixmap().isNull()
                    && label->frameShape() == QFrame::NoFrame));
        if (!bare)
            return w;
        for (const QObject *child : w->children())
            if (const auto *c = qobject_cast<const QWidget *>(child))
                if (const QWidget *hit = paintedAt(c, at.translated(-c->pos())))
                    return hit;
        return nullptr;
    }

    // A control stacked above c, in its window, over the part at of c.
    static const QWidget *coverOf(const QWidget *c, const QRect &at)
    {
        QRect r = at;
        for (const QWidget *w = c; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
            r.translate(w->pos());
            const QObjectList &siblings = w->parentWidget()->children();
            for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i)
                if (const auto *s = qobject_cast<const QWidget *>(siblings[i]))
                    if (const QWidget *hit = paintedAt(s, r.translated(-s->pos())))
                        return hit;
        }
        return nullptr;
    }

    void checkLabel(QLabel *label, const QRect &shown)
    {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return;
        if (label->wordWrap()) {
            const int need = label->heightForWidth(label->width());
            caption(label, label->text(), QSize(0, need), shown, label->alignment());
            return;
        }
        // The text with the label's frame, margins and indent.
        const QSize need = label->sizeHint();
        if (need.width() > shown.width() || need.height() > shown.height()) {
            caption(label, label->text(), need, shown);
            return;
        }
        // Drawn within its frame.
        const QSize frame = label->size() - label->contentsRect().size();
        caption(
            label, label->text(), need - frame, label->contentsRect() & shown, label->alignment());
    }

    void checkGroupBox(QGroupBox *box, const QRect &shown)
    {
        if (box->title().isEmpty())
            return;
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        if (box->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        option.lineWidth = 1;
        // The title's own row, as wide as the frame lets it be.
        const QRect label = box->style()->subControlRect(
            QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        const QSize need = box->fontMetrics().size(Qt::TextShowMnemonic, box->title());
        const QRect room
            = QRect(label.left(), label.top(), shown.right() + 1 - label.left(), need.height())
            & shown;
        caption(box, textOf(box->title()), need, room);
    }

    void checkButton(QAbstractButton *button, const QRect &shown)
    {
        if (button->text().isEmpty())
            return;
        if (auto *tool = qobject_cast<QToolButton *>(button);
            tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return;
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        if (qobject_cast<QCheckBox *>(button))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton *>(button))
            contents = QStyle::SE_RadioButtonContents;
        QRect room = button->style()->subElementRect(contents, &option, button);
        if (room.isEmpty())
            room = button->rect();
        room &= shown;
        QSize need = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        if (!button->icon().isNull())
            need.rwidth() += button->iconSize().width() + 4;
        caption(button, textOf(button->text()), need, room,
            contents == QStyle::SE_PushButtonContents ? Qt::AlignCenter
                                                      : Qt::AlignLeft | Qt::AlignVCenter);
    }

    void control(const QWidget *c, const QString &kind, const QSize &need, const QSize &has)
    {
        if (has.width() < need.width() || has.height() < need.height())
            add(QStringLiteral("control"), c,
                QStringLiteral("%1 needs %2, shows %3").arg(kind, size(need), size(has)));
    }

    // Its handle and as much again to travel, across the thickness its style draws.
    void checkSlider(QSlider *slider, const QRect &shown)
    {
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        const int handle = slider->style()->pixelMetric(QStyle::PM_SliderLength, &option, slider);
        const QSize hint = slider->sizeHint();
        QSize need = slider->orientation() == Qt::Horizontal ? QSize(2 * handle, hint.height())
                                                             : QSize(hint.width(), 2 * handle);
        control(slider, QStringLiteral("slider"), need, shown.size());
    }

    // Both arrows and the least handle its style draws, at its full thickness.
    void checkScrollBar(QScrollBar *bar, const QRect &shown)
    {
        control(bar, QStringLiteral("scroll bar"), bar->sizeHint(), shown.size());
    }

    // A list shows at least one whole row.
    void checkView(QAbstractItemView *view)
    {
        const QWidget *viewport = view->viewport();
        int row = view->fontMetrics().height();
        if (view->model() && view->model()->rowCount(view->rootIndex()) > 0)
            row = std::max(row, view->sizeHintForRow(0));
        // A table's first row may be its headings, kept out of the rows and shown on its header.
        if (auto *table = qobject_cast<QTableView *>(view); table && table->model()) {
            for (int r = 0; r < table->model()->rowCount(); ++r) {
                if (!table->isRowHidden(r)) {
                    row = table->rowHeight(r);
                    break;
                }
            }
        }
        control(view, QStringLiteral("list"), QSize(1, row), shownPart(viewport).size());
        if (auto *table = qobject_cast<QTableView *>(view);
            table && (qobject_cast<QTableWidget *>(view) || qobject_cast<PlaylistGridView *>(view)))
            checkHeadings(table);
    }

    // Whether the view's style cuts a cell's text too long for it short with an ellipsis, rather
    // than showing it up to the cell's edges.
    static bool elidesCells(const QAbstractItemView *view)
    {
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.rect = QRect(0, 0, 40, 20);
        option.text = QStringLiteral("WWWWWWWW");
        option.features = QStyleOptionViewItem::HasDisplay;
        option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        const auto draw = [&](Qt::TextElideMode mode) {
            QImage picture(option.rect.size(), QImage::Format_ARGB32);
            picture.fill(Qt::white);
            option.textElideMode = mode;
            QPainter painter(&picture);
            view->style()->drawControl(QStyle::CE_ItemViewItem, &option, &painter, view);
            return picture;
        };
        return draw(Qt::ElideRight) != draw(Qt::ElideNone);
    }

    // The headings of a grid: its header, or its first row where it draws its headings itself.
    void checkHeadings(QTableView *table)
    {
        QHeaderView *header = table->horizontalHeader();
        const QAbstractItemModel *model = table->model();
        for (int c = 0; c < model->columnCount(); ++c) {
            if (table->isColumnHidden(c) || table->columnWidth(c) <= 0)
                continue;
            int need = 0;
            QString text;
            if (!header->isHidden()) {
                // A section keeps its margin on each side of its text.
                text = table->model()->headerData(c, Qt::Horizontal).toString();
                need = header->fontMetrics().horizontalAdvance(text)
                    + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            } else if (const QModelIndex cell = model->index(0, c);
                       model->rowCount() > 0 && !table->isRowHidden(0)) {
                // A cell's text stands its margin from the side it is aligned to, and shows up
                // to the cell's edges.
                text = cell.data(Qt::DisplayRole).toString();
                const QVariant cellFont = cell.data(Qt::FontRole);
                const QFont font
                    = cellFont.isValid() ? qvariant_cast<QFont>(cellFont) : table->font();
                const int margin
                    = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
                const bool centred = cell.data(Qt::TextAlignmentRole).toInt() & Qt::AlignHCenter;
                need = QFontMetrics(font).horizontalAdvance(text)
                    + (elidesCells(table) ? 2 * margin
                            : centred     ? 0
                                          : margin);
            }
            if (text.isEmpty())
                continue;
            // A cell gives its right edge to the grid line.
            const int room
                = table->columnWidth(c) - (header->isHidden() && table->showGrid() ? 1 : 0);
            if (need > room)
                add(QStringLiteral("caption"), table,
                    QStringLiteral("column %1 \"%2\" needs %3, shows %4")
                        .arg(c)
                        .arg(text)
                        .arg(need)
                        .arg(room));
        }
    }

    QWidget *m_window;
};

class WindowCaptions : public ::testing::Test {
protected:
    void SetUp() override { qputenv("KELVANE_AUTO_ANSWER", "1"); }
    void TearDown() override { platform::setProductName(m_product); }

    // The window and each window it opened, as they stand now.
    void checkShown()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w->objectName().isEmpty())
                continue;
            Check check(w);
            check.run();
            for (const auto &[key, finding] : check.findings)
                m_findings[m_edition + QLatin1Char(' ') + key] = finding;
        }
    }

    // Each of the window's tabs, each tab within it in turn.
    void visitTabs(QWidget *window, QSet<QTabWidget *> &walked)
    {
        checkShown();
        for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
            if (walked.contains(tabs) || !tabs->isVisible())
                continue;
            walked.insert(tabs);
            const int was = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                // A tab the window keeps off until a session runs is seen as well.
                if (!tabs->isTabVisible(i))
                    continue;
                tabs->setCurrentIndex(i);
                QCoreApplication::processEvents();
                visitTabs(window, walked);
            }
            tabs->setCurrentIndex(was);
            QCoreApplication::processEvents();
        }
    }

    QWidget *open(const QString &name)
    {
        QWidget *w = platform::windows::load(name);
        if (w && !w->isVisible())
            w->show();
        QCoreApplication::processEvents();
        return w;
    }

    void walkEdition(const EditionRow &edition)
    {
        m_edition = QString::fromLatin1(edition.productName);
        EditionStation station(edition);
        for (const QString &name : platform::windows::registeredNames()) {
            if (QWidget *w = open(name)) {
                ++m_opened;
                QSet<QTabWidget *> walked;
                visitTabs(w, walked);
            }
            EditionStation::unloadAll();
        }
        // The layout editor's names turn bold on the component chosen and moved.
        if (QWidget *editor = open(QStringLiteral("frmPositioning2007"))) {
            for (int i = 0;; ++i) {
                auto *name = editor->findChild<QLabel *>(QStringLiteral("Label1(%1)").arg(i));
                if (!name)
                    break;
                QTest::mouseClick(name, Qt::LeftButton);
                QCoreApplication::processEvents();
                checkShown();
                // Moved: its values change.
                for (const char *move : { "cmdMoveDown", "cmdMoveRight" })
                    if (auto *button = editor->findChild<QPushButton *>(QLatin1String(move)))
                        QTest::mouseClick(button, Qt::LeftButton);
                QCoreApplication::processEvents();
                checkShown();
            }
        }
    }

    testing_support::MessageCapture messages;
    std::map<QString, Finding> m_findings;
    int m_opened = 0;

private:
    QString m_edition;
    const QString m_product = platform::productName();
};

TEST_F(WindowCaptions, EveryCaptionShowsWholeAndEveryControlHasItsRoomInEveryWindowAndTab)
{
    for (const EditionRow &edition : editionTable())
        walkEdition(edition);
    EXPECT_GT(m_opened, 40 * int(editionTable().size()));

    QStringList cut;
    std::map<QString, std::map<QString, int>> counts;
    for (const auto &[key, f] : m_findings) {
        cut << f.kind + QStringLiteral(": ") + key.section(QLatin1Char(' '), 0, 0)
                + QLatin1Char(' ') + f.where + QLatin1Char(' ') + f.what;
        ++counts[f.where.section(QLatin1Char('.'), 0, 0)][f.kind];
    }
    QString summary;
    for (const auto &[window, kinds] : counts) {
        summary += window + QLatin1Char(':');
        for (const auto &[kind, n] : kinds)
            summary += QStringLiteral(" %1 %2").arg(n).arg(kind);
        summary += QLatin1Char('\n');
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.size() << " cut or squeezed\n"
                               << summary.toStdString() << cut.join('\n').toStdString();
}

} // namespace
