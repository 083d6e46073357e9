/*
 * Checks the layout string of an ad and the fixed binary records that carry it.
 * ScrollPositionString::make turns a ScrollLayout into 120 characters and also returns the
 * corrected values; parse turns such text back, using the frame width and height for limits and
 * defaults. writeAdFile stores that text in field B of the header record, with the graphic records
 * after it, and readAdFile returns them in the same order. Offsets and widths are written out as
 * numbers, so a format change fails here even when writing and reading still agree with each
 * other.
 */
#include "ads/ad_file_record.h"

#include "testing/test_root.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <bit>

#include <gtest/gtest.h>

namespace {

const QString kPath = QStringLiteral("C:\\Data\\ads\\promo.ad");

// With a frame height of 720, make returns these values unchanged, so a test can spoil single
// fields and know that a correction comes from its own input.
ScrollLayout fullLayout()
{
    ScrollLayout v;
    v.BoxHeight = 75;
    v.Overlap = true;
    v.ScrollLevel = 480;
    v.ScrollSpeed = 5;
    v.ScrollLeft = 12;
    v.ScrollWidth = 1280;
    v.ScrollHeight = 90;
    v.JpgScrollFile = QStringLiteral("strip.jpg");
    v.TextBoxHeight = 40;
    v.GraphicTop = 510;
    v.TextTop = 560;
    v.GraphicAlpha = 200;
    v.TextAlpha = 180;
    v.Unicode = true;
    v.FontName = QStringLiteral("Arial Unicode MS");
    v.FontColor = 16711680;
    v.FontSize = 24;
    v.FontBold = true;
    return v;
}

// Going through a 64-bit integer makes the result independent of the host byte order, and the
// offset need not be aligned. Nothing checks the length, so assert the size of the array first.
double f64At(const QByteArray &bytes, qsizetype at)
{
    return std::bit_cast<double>(qFromLittleEndian<quint64>(bytes.constData() + at));
}

} // namespace

TEST(ScrollPositionString, BuildsEveryFieldAtItsPosition)
{
    const auto built = ScrollPositionString::make(fullLayout(), 720);
    // Numbers are padded with zeros and texts with spaces: 75 becomes 075 and 480 becomes 0480.
    // The parts add up as 30 + 24 + 19 + 36 + 8 + 3 = 120. The 19 digits hold 0040, 0510, 0560,
    // 200, 180 and the Unicode flag; the last three hold font size 24 and the bold flag.
    const QString expected = QStringLiteral("075Y0480-05-00012-01280-00090-")
                             + QStringLiteral("strip.jpg").leftJustified(24, u' ')
                             + QStringLiteral("0040051005602001801")
                             + QStringLiteral("Arial Unicode MS").leftJustified(36, u' ')
                             + QStringLiteral("16711680") + QStringLiteral("241");
    EXPECT_EQ(built.text, expected);
    EXPECT_EQ(built.text.size(), 120);
    EXPECT_EQ(built.values, fullLayout());
    EXPECT_EQ(ScrollPositionString::parse(built.text, 1280, 720), fullLayout());
}

TEST(ScrollPositionString, BuildingCorrectsTheValuesTheDesignerThenShows)
{
    struct Case {
        int speed, level, alphaG, alphaT, textHeight;
        int speedOut, levelOut, alphaGOut, alphaTOut, textHeightOut;
        const char *speedText;
    };
    // The frame height caps the level: 720 stays, but 721 becomes 500. Speeds 0 and 11 fall back
    // to 2, an alpha of 0 to 250 and a text height of 0 to 50.
    const Case cases[] = {
        { 5, 500, 1, 255, 10, 5, 500, 1, 255, 10, "05" },
        { 0, 720, 0, 0, 0, 2, 720, 250, 250, 50, "02" },
        { 11, 721, 9, 0, 250, 2, 500, 9, 250, 250, "02" },
        { -5, 320, 255, 1, 1, -5, 320, 255, 1, 1, "-5" },
        { 10, 0, 255, 255, 50, 10, 0, 255, 255, 50, "10" },
    };
    for (const Case &c : cases) {
        ScrollLayout v = fullLayout();
        v.ScrollSpeed = c.speed;
        v.ScrollLevel = c.level;
        v.GraphicAlpha = c.alphaG;
        v.TextAlpha = c.alphaT;
        v.TextBoxHeight = c.textHeight;
        const auto built = ScrollPositionString::make(v, 720);
        EXPECT_EQ(built.values.ScrollSpeed, c.speedOut) << c.speed;
        EXPECT_EQ(built.values.ScrollLevel, c.levelOut) << c.level;
        EXPECT_EQ(built.values.GraphicAlpha, c.alphaGOut);
        EXPECT_EQ(built.values.TextAlpha, c.alphaTOut);
        EXPECT_EQ(built.values.TextBoxHeight, c.textHeightOut);
        // mid counts from 0, so this is position 10 of the text. A minus sign uses up one of the
        // two characters.
        EXPECT_EQ(built.text.mid(9, 2), QString::fromLatin1(c.speedText));
        EXPECT_EQ(ScrollPositionString::speedText(built.values.ScrollSpeed), c.speedText);
    }
}

TEST(ScrollPositionString, OversizedValuesAreHeldSoNoFieldMoves)
{
    ScrollLayout v = fullLayout();
    v.BoxHeight = 1200;
    // A speed of 11 falls back to 2, but -15 is held at -9, the lowest number that fits two
    // characters.
    v.ScrollSpeed = -15;
    v.ScrollWidth = 123456;
    v.JpgScrollFile = QString(30, u'j');
    v.FontName = QString(40, u'f');
    // Written in decimal this takes eleven characters and the field has eight, so the check below
    // compares with the value make returned, not with this input.
    v.FontColor = -2147483633;
    v.FontSize = 100;
    const auto built = ScrollPositionString::make(v, 720);
    ASSERT_EQ(built.text.size(), 120);
    EXPECT_EQ(built.values.BoxHeight, 999);
    EXPECT_EQ(built.values.ScrollSpeed, -9);
    EXPECT_EQ(built.values.ScrollWidth, 99999);
    EXPECT_EQ(built.values.JpgScrollFile, QString(24, u'j'));
    EXPECT_EQ(built.values.FontName, QString(36, u'f'));
    EXPECT_EQ(built.values.FontSize, 99);
    // The fields after the oversized ones still read back in place.
    const ScrollLayout back = ScrollPositionString::parse(built.text, 99999, 720);
    EXPECT_EQ(back.TextBoxHeight, 40);
    EXPECT_EQ(back.GraphicTop, 510);
    EXPECT_EQ(back.FontColor, built.values.FontColor);
    EXPECT_TRUE(back.FontBold);
}

TEST(ScrollPositionString, AnEmptyStringGivesEveryDefault)
{
    // Fields left unset here must equal those of a fresh ScrollLayout. Reading defaults both
    // alphas to 255, whereas make replaces 0 by 250.
    ScrollLayout expected;
    expected.BoxHeight = 75;
    expected.ScrollLevel = 320;
    expected.ScrollSpeed = 2;
    expected.ScrollWidth = 1280;
    expected.ScrollHeight = 250;
    expected.TextBoxHeight = 50;
    expected.GraphicAlpha = 255;
    expected.TextAlpha = 255;
    expected.FontSize = 10;
    EXPECT_EQ(ScrollPositionString::parse(QString(), 1280, 720), expected);
    expected.ScrollLevel = 500; // a frame lower than the default level
    expected.ScrollWidth = 720;
    EXPECT_EQ(ScrollPositionString::parse(QString(), 720, 288), expected);
}

TEST(ScrollPositionString, ReadingCorrectsWhatTheOutputCannotShow)
{
    // Since make corrects bad values, they are put into finished text instead. Positions count
    // from 1, and as many characters are replaced as are inserted, so later fields stay in place.
    const auto with = [](int from, const QString &text) {
        QString s = ScrollPositionString::make(fullLayout(), 720).text;
        s.replace(from - 1, text.size(), text);
        return ScrollPositionString::parse(s, 1280, 720);
    };
    EXPECT_EQ(with(19, "00000").ScrollWidth, 1280);
    EXPECT_EQ(with(19, "01281").ScrollWidth, 1280);
    EXPECT_EQ(with(5, "0721").ScrollLevel, 500);
    EXPECT_EQ(with(10, "11").ScrollSpeed, 2);
    EXPECT_EQ(with(10, "-5").ScrollSpeed, -5);
    EXPECT_FALSE(with(4, "-").Overlap);
    // Six characters cover both alpha fields: zeros for the graphic and blanks for the text.
    // Either one reads as 255.
    EXPECT_EQ(with(67, "000   ").GraphicAlpha, 255);
    EXPECT_EQ(with(67, "000   ").TextAlpha, 255);
    EXPECT_FALSE(with(120, "0").FontBold);
    // A name padded with null characters must end at the first of them, just as one padded with
    // spaces loses its padding.
    QString nulls(24, QChar(0));
    nulls[0] = u'x';
    EXPECT_EQ(with(31, nulls).JpgScrollFile, "x");
}

TEST(AdDefinitionFile, AOneGraphicAdRoundTripsWithItsExactBytes)
{
    testing_support::TestRoot root;
    QDir().mkpath(root.native("C:\\Data\\ads"));
    AdFileRecord header { 560, ScrollPositionString::make(fullLayout(), 720).text, 1234.5, 510,
                          kTransparentColour };
    const AdFileRecord graphic { 1, QStringLiteral("logo.jpg"), 3, 5, kTransparentColour };
    ASSERT_TRUE(writeAdFile(kPath, header, { graphic }));

    const QByteArray bytes = root.readFile(kPath);
    // Records start 264 bytes apart but hold 140 bytes of data, and the last one is not filled up:
    // 264 + 140 = 404.
    ASSERT_EQ(bytes.size(), 264 + 140);
    EXPECT_EQ(qFromLittleEndian<qint16>(bytes.constData()), 560);
    EXPECT_EQ(bytes.mid(2, 120), header.B.toLatin1());
    EXPECT_EQ(f64At(bytes, 122), 1234.5);
    EXPECT_EQ(qFromLittleEndian<qint16>(bytes.constData() + 130), 510);
    EXPECT_EQ(f64At(bytes, 132), 1048592.0);
    // The gap between the header data and the next record, bytes 140 to 263, is zero.
    EXPECT_EQ(bytes.mid(140, 124), QByteArray(124, '\0'));
    EXPECT_EQ(bytes.mid(264 + 2, 120), QByteArray("logo.jpg").leftJustified(120, ' '));
    EXPECT_EQ(qFromLittleEndian<qint16>(bytes.constData() + 264 + 130), 5);

    const QList<AdFileRecord> read = readAdFile(kPath);
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read.at(0), header);
    // Reading keeps the padding of B, so the short graphic name comes back with 120 characters.
    // The header text already fills the field and compares equal as it is.
    AdFileRecord padded = graphic;
    padded.B = padded.B.leftJustified(120, u' ');
    EXPECT_EQ(read.at(1), padded);
}

TEST(AdDefinitionFile, NoGraphicsWriteTheNoneRecordAndLongNamesAreCut)
{
    testing_support::TestRoot root;
    QDir().mkpath(root.native("C:\\Data\\ads"));
    const AdFileRecord header { 0, QString(), 0, 0, 255 };
    ASSERT_TRUE(writeAdFile(kPath, header, {}));
    const QList<AdFileRecord> read = readAdFile(kPath);
    ASSERT_EQ(read.size(), 2);
    // An empty graphics list still yields a second record, so a reader has to recognise the name
    // None.
    EXPECT_EQ(read.at(1).A, 1);
    EXPECT_EQ(read.at(1).B.trimmed(), "None");
    EXPECT_EQ(read.at(1).C, 1.0);
    EXPECT_EQ(read.at(1).D, 1);
    EXPECT_EQ(read.at(1).E, 255.0);

    ASSERT_TRUE(writeAdFile(kPath, header, { { 2, QString(130, u'p'), 0, 1, 255 } }));
    EXPECT_EQ(readAdFile(kPath).at(1).B, QString(120, u'p'));
}

TEST(AdDefinitionFile, CountsOfShortFilesAndAMissingFileReadAsNone)
{
    testing_support::TestRoot root;
    struct Case {
        int length, records;
    };
    // The counts match length / 264 rounded half to even: 132 gives 0.5 and so 0, while 133 gives
    // 1 although the record data is incomplete.
    for (const Case c : { Case { 140, 1 }, Case { 264 + 140, 2 }, Case { 131, 0 },
                          Case { 132, 0 }, Case { 133, 1 } }) {
        root.writeFile(kPath, QByteArray(c.length, '\0'));
        EXPECT_EQ(readAdFile(kPath).size(), c.records) << c.length;
    }
    const QString gone = QStringLiteral("C:\\Data\\ads\\gone.ad");
    EXPECT_TRUE(readAdFile(gone).isEmpty());
    EXPECT_FALSE(QFile::exists(root.native(gone)));
}
