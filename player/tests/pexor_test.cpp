#include "player/Pexor.h"

#include <gtest/gtest.h>

TEST(Pexor, CreatesAndShowsOverGStreamer)
{
    Pexor pexor;
    pexor.resize(160, 120);
    pexor.show();
    const QImage shot = pexor.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(QColor(shot.pixel(80, 60)), QColor(Qt::black));
    EXPECT_TRUE(Pexor::mediaFrameworkVersion().startsWith("GStreamer 1."));
}
