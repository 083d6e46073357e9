// The output player as the playout drives it, on the real player control.
#include "player/Pexor.h"
#include "player/compositor.h"
#include "playout/pexor_player.h"
#include "testing/test_root.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <mutex>

// A picture laid through the typed player ends the layer graph that writes its slot, as one laid
// by name does: a sequence or a video left running there would paint over the picture.
TEST(PexorPlayerTest, APictureEndsTheLayerGraphWritingItsSlot)
{
    testing_support::TestRoot root;
    QDir().mkpath(root.native(QStringLiteral("C:\\Seq")));
    QImage frame(16, 12, QImage::Format_RGB32);
    frame.fill(Qt::blue);
    for (const char *name : { "C:\\Seq\\a1.png", "C:\\Seq\\a2.png" })
        ASSERT_TRUE(frame.save(root.native(QString::fromLatin1(name))));
    Pexor pexor;
    PexorPlayer player(pexor);
    for (int layer : { 1, 2 })
        pexor.SetImageSequenceOverlay(layer, QStringLiteral("C:\\Seq\\a*.png"), 0, 0, 0, 255, 1);
    ASSERT_NE(pexor.layerGraph(1), nullptr);

    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    player.SetBitmapOverlay(1, picture, 0, 0, -1, 255, 0, 0);
    EXPECT_EQ(pexor.layerGraph(1), nullptr);
    EXPECT_NE(pexor.layerGraph(2), nullptr);
    std::lock_guard guard(pexor.compositor().frameLock());
    EXPECT_EQ(pexor.compositor().bitmapSlot(1).picture.size(), QSize(8, 6));
}
