/*
 * Checks the generated score bar movie twice for each output size: first by its parsed structure,
 * then by its rendered pixels. The parsed movie yields the stage, the background and the box of
 * each variable's text field; the same bytes are then loaded into the player, given two texts and
 * grabbed as an image.
 */
#include "platform/flash_player.h"
#include "platform/swf_movie.h"
#include "playout/score_bar_movie.h"

#include <QImage>
#include <gtest/gtest.h>

// The bar for each output size: a readable one-frame movie whose every variable has its own
// field on the stage, drawn in white on a dark bar that never shows the layer's key colour.
TEST(ScoreBarMovie, EveryVariableHasAFieldAndTheBarKeepsClearOfTheKey)
{
    for (const QSize size : { QSize(720, 57), QSize(1280, 100), QSize(1344, 107) }) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const QByteArray bytes = score_bar::movie(size);
        const platform::SwfMovie movie = platform::readSwfMovie(bytes);
        ASSERT_TRUE(movie.complete) << movie.problem.toStdString();
        EXPECT_EQ(movie.stage, QRectF(QPointF(0, 0), QSizeF(size)));
        EXPECT_EQ(movie.header.frameCount, 1);
        ASSERT_TRUE(movie.hasBackground);
        EXPECT_LT(movie.background.lightness(), 80);

        // Where each variable's field stands once placed.
        QMap<QString, QRectF> boxes;
        // Field bounds are in the field's own coordinates; the placement matrix turns them into
        // stage coordinates, which the layout checks below need.
        for (const platform::SwfPlaced &placed : movie.timeline.displayAt(1)) {
            const platform::SwfField field = movie.fields.value(placed.characterId);
            boxes.insert(field.variable, placed.matrix.mapRect(field.bounds));
            EXPECT_EQ(field.color, QColor(Qt::white));
        }
        // The map is keyed by variable name, so two fields bound to the same variable would
        // collapse into one entry and the count would fall below 7.
        ASSERT_EQ(boxes.size(), 7);
        const QRectF stage(QPointF(0, 0), QSizeF(size));
        double left = 0;
        for (const char *name : score_bar::kFirstRow) {
            const QRectF box = boxes.value(QString::fromLatin1(name));
            EXPECT_TRUE(stage.contains(box)) << name;
            EXPECT_EQ(box.top(), 0) << name;
            EXPECT_GE(box.left(), left) << name; // left to right, not overlapping
            left = box.right();
        }
        const QRectF line = boxes.value(QString::fromLatin1(score_bar::kSecondRow));
        // QMap sorts by key, so first() is simply the box with the lowest variable name; its
        // bottom edge serves as the height of the first row.
        EXPECT_EQ(line.top(), boxes.first().bottom());
        EXPECT_EQ(line.width(), size.width());

        platform::ShockwaveFlash flash;
        flash.resize(size);
        flash.setMovieData(bytes, QStringLiteral("bar.swf"));
        flash.SetVariable(QStringLiteral("txtCurrTeamScore"), QStringLiteral("ABC 361-3"));
        flash.SetVariable(QStringLiteral("txtline3"), QStringLiteral("NEED 60 MORE TO WIN"));
        // RGB32 has no transparency, so each pixel compares directly with the opaque colours
        // below.
        const QImage image = flash.grab().toImage().convertToFormat(QImage::Format_RGB32);
        int white = 0, green = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                white += c == QColor(Qt::white);
                green += c == QColor(0, 255, 0);
            }
        }
        // Only exactly white pixels count, and blended glyph edges do not, so the threshold is
        // low: it proves that text was drawn, not how it looks.
        EXPECT_GT(white, 20);
        EXPECT_EQ(green, 0);
    }
}
