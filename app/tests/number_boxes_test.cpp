// Every registered window of every edition, opened as the window check opens it: each box whose
// number a Save stores gets a letter and a number past each end of its range, and then its
// Save. No Save may store what was typed: it refuses by the box's name and no file changes,
// unless the window's own rule put a number of the range in the box first.
#include "app/tests/edition_station.h"
#include "core/number_boxes.h"
#include "platform/faults.h"
#include "platform/value_rules.h"
#include "testing/message_capture.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace {

// Every file of the station with what it holds, but the logs the program keeps on its own.
std::map<QString, QByteArray> filesOf(const testing_support::TestRoot &root)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String("DEBUG.txt"), Qt::CaseInsensitive)
            || path.endsWith(QLatin1String(".log"), Qt::CaseInsensitive))
            continue;
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files[path] = f.readAll();
    }
    return files;
}

// What a letter and each end of the range give as typed texts.
QStringList probesOf(const number_boxes::Range &range)
{
    QStringList probes { QStringLiteral("zq") };
    const double step = range.whole ? 1 : 0.5;
    // Below the range, past the 0 that may stand for the default.
    if (range.low > -1e15) {
        const double below = range.low - step;
        probes << platform::numberText(range.zero && below == 0 ? -step : below);
    }
    if (range.high < 1e15)
        probes << platform::numberText(range.high + step);
    return probes;
}

class NumberBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("KELVANE_AUTO_ANSWER", "1");
        m_previous = platform::faults::setHandler([this](const QString &where,
                                                      const QString &what, bool) {
            m_found << QStringLiteral("fault %1: %2 (%3)").arg(where, what, m_where);
        });
    }

    void TearDown() override
    {
        platform::faults::setHandler(m_previous);
        platform::setProductName(m_product);
    }

    void check(const testing_support::TestRoot &root, const QString &name, QLineEdit *box,
        const QString &typed)
    {
        QPointer<QAbstractButton> save = number_boxes::saveOf(box);
        m_where = QStringLiteral("%1 %2.%3 \"%4\"")
                      .arg(m_edition, name, box->objectName(), typed);
        if (!save) {
            m_found << m_where + QStringLiteral(": no Save");
            return;
        }
        const QString was = box->text();
        const bool enabled = save->isEnabled();
        const auto before = filesOf(root);
        messages.clear();
        box->setText(typed);
        // A Save the window keeps off until something is chosen is pressed all the same.
        save->setEnabled(true);
        // One inside a part of the window that is off until air is out of reach here.
        if (!save->isEnabled()) {
            save->setEnabled(enabled);
            return;
        }
        save->click();
        QCoreApplication::processEvents();
        ++m_checked;
        const QString refusal = QStringLiteral("Not saved: ") + number_boxes::captionOf(box);
        bool refused = false;
        for (const QString &text : messages.texts())
            refused = refused || text.startsWith(refusal);
        QStringList changed;
        for (const auto &[path, bytes] : filesOf(root)) {
            const auto old = before.find(path);
            if (old == before.end() || old->second != bytes)
                changed << QString(path).remove(root.path());
        }
        // The window's own rule may have replaced the text by a number of the range.
        const bool replaced = box->text() != typed && number_boxes::holdsNumber(box);
        bool stored = false;
        for (const QString &path : changed)
            stored = stored || filesOf(root)[root.path() + path].contains(typed.toLatin1());
        if (!(refused && changed.isEmpty()) && !(replaced && !stored))
            m_found << QStringLiteral("%1: %2; written: %3; told: %4")
                           .arg(m_where,
                               refused ? QStringLiteral("refused") : QStringLiteral("not refused"),
                               changed.isEmpty() ? QStringLiteral("nothing") : changed.join(' '),
                               messages.texts().join(QStringLiteral(" / ")));
        if (box)
            box->setText(was);
        if (save)
            save->setEnabled(enabled);
        platform::windows::unload(QStringLiteral("frmMsgBox"));
    }

    void walkEdition(const EditionRow &edition)
    {
        m_edition = QString::fromLatin1(edition.productName);
        EditionStation station(edition);
        forEachWindow([&](const QString &name, QWidget *w) {
            for (QLineEdit *box : number_boxes::boxesOf(w)) {
                QPointer<QLineEdit> alive = box;
                m_boxes.insert(name + QLatin1Char('.') + box->objectName());
                for (const QString &typed : probesOf(number_boxes::rangeOf(box))) {
                    if (!alive)
                        break;
                    check(station.root, name, alive, typed);
                }
            }
        });
    }

    // Each window of the station shown as the operator opens it, then every window unloaded.
    template <typename Visit>
    static void forEachWindow(Visit visit)
    {
        for (const QString &name : platform::windows::registeredNames()) {
            QWidget *w = platform::windows::load(name);
            if (!w)
                continue;
            if (!w->isVisible())
                w->show();
            QCoreApplication::processEvents();
            visit(name, w);
            EditionStation::unloadAll();
        }
    }

    testing_support::MessageCapture messages;
    QStringList m_found;
    QSet<QString> m_boxes;
    int m_checked = 0;

private:
    QString m_edition;
    QString m_where;
    const QString m_product = platform::productName();
    platform::faults::Handler m_previous;
};

TEST_F(NumberBoxes, NoSaveOfAnyWindowStoresALetterOrANumberOutOfItsBoxsRange)
{
    for (const EditionRow &edition : editionTable())
        walkEdition(edition);
    // The info-line editor, the settings, news and logo windows and the ad windows.
    for (const char *window :
        { "frmEditRTFNews", "frmPref", "frmNewsRelevant", "frmChannelLogos", "frmMakeAds",
            "frmPainter", "frmSelectAdPath" }) {
        bool found = false;
        for (const QString &box : m_boxes)
            found = found || box.startsWith(QLatin1String(window) + QLatin1Char('.'));
        EXPECT_TRUE(found) << window << " has no number box";
    }
    EXPECT_GT(m_checked, 100);
    EXPECT_TRUE(m_found.isEmpty()) << m_found.size() << " stored or not refused\n"
                                   << m_found.join('\n').toStdString();
}

// A caption that states a range ("Transparency : (1-255)") names the range of the number box
// nearest it: each one that does not, as "box: caption".
QStringList captionsAgainstTheirBoxes(const QWidget *window)
{
    static const QRegularExpression stated(QStringLiteral("\\((-?\\d+)\\s*-\\s*(-?\\d+)\\)"));
    QStringList wrong;
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        const QRegularExpressionMatch m = stated.match(label->text());
        if (!m.hasMatch())
            continue;
        const QLineEdit *nearest = nullptr;
        int best = std::numeric_limits<int>::max();
        for (const QLineEdit *box : number_boxes::boxesOf(window)) {
            if (box->parentWidget() != label->parentWidget())
                continue;
            const int d = (box->geometry().center() - label->geometry().center()).manhattanLength();
            if (d < best) {
                best = d;
                nearest = box;
            }
        }
        if (!nearest) {
            wrong << QStringLiteral("%1: \"%2\" beside no number box")
                         .arg(label->objectName(), label->text());
            continue;
        }
        const number_boxes::Range r = number_boxes::rangeOf(nearest);
        if (r.low != m.captured(1).toDouble() || r.high != m.captured(2).toDouble())
            wrong << QStringLiteral("%1: \"%2\" but %3")
                         .arg(nearest->objectName(), label->text(), number_boxes::wording(nearest));
    }
    return wrong;
}

// Every box an operator types into, in every window of every edition, is either a number box
// with its range or kept as text: a box the program reads a number from cannot slip past the
// check above by never having been marked.
TEST_F(NumberBoxes, EveryBoxTypedIntoIsAMarkedNumberBoxOrText)
{
    QStringList unsorted;
    for (const EditionRow &edition : editionTable()) {
        EditionStation station(edition);
        forEachWindow([&](const QString &name, QWidget *w) {
            for (const QWidget *box : number_boxes::unclassified(w)) {
                const QString where = name + QLatin1Char('.') + box->objectName();
                if (!unsorted.contains(where))
                    unsorted << where;
            }
            for (const QString &wrong : captionsAgainstTheirBoxes(w))
                if (!unsorted.contains(name + QLatin1Char('.') + wrong))
                    unsorted << name + QLatin1Char('.') + wrong;
        });
    }
    EXPECT_TRUE(unsorted.isEmpty()) << unsorted.size()
                                    << " boxes neither marked as numbers nor as text, or whose "
                                       "caption states another range:\n"
                                    << unsorted.join('\n').toStdString();
}

} // namespace
