/*
 * Checks that a file queued for writing in the background can be read before it is on the disk,
 * and that a file which turns up meanwhile is not overwritten. A rename hook holds the writes back
 * while the test looks, then the test lets them go, waits for them and reads the results.
 */
#include "platform/atomic_file.h"
#include "platform/background_writes.h"
#include "platform/flash_player.h"
#include "platform/paths.h"
#include "platform/swf_writer.h"
#include "testing/test_root.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

QByteArray smallMovie()
{
    platform::SwfWriter movie(QSize(90, 32), 12);
    movie.setBackground(QColor(0, 40, 110));
    movie.showFrame();
    return movie.bytes();
}

} // namespace

TEST(BackgroundWrites, AFileOnItsWayIsThereForItsReadersAndAFileThatAppearedHolds)
{
    testing_support::TestRoot root;
    // The disk holds each rename until the test lets it go.
    std::mutex lock;
    std::condition_variable released;
    bool letGo = false;
    // Returning 0 lets the rename go ahead. The wait ends after 20 seconds at the latest, so a
    // test that fails early cannot hang the writer for good. The hook refers to locals of this
    // test and so has to be cleared before they go.
    platform::setRenameHook([&](const QString &, bool) {
        std::unique_lock guard(lock);
        released.wait_for(guard, std::chrono::seconds(20), [&] { return letGo; });
        return 0;
    });
    const QString movie = "C:\\Data\\skins\\timebox\\TimeBox.swf";
    const QString kept = "C:\\Data\\skins\\own.bmp";
    QStringList told;
    platform::background::write(movie, smallMovie(), true,
        [&](const QString &error) { told << "movie:" + error; });
    platform::background::write(kept, "ours", true,
        [&](const QString &error) { told << "kept:" + error; });
    // The operator's own file comes first.
    root.writeFile(kept, "theirs");

    EXPECT_TRUE(platform::paths::isFile(movie));
    EXPECT_TRUE(platform::paths::isFile("c:\\data\\SKINS\\timebox\\timebox.swf"));
    EXPECT_FALSE(QFileInfo::exists(root.native(movie)));
    platform::ShockwaveFlash player;
    player.setMovie(movie);
    EXPECT_TRUE(player.header().readable);
    EXPECT_EQ(player.header().width, 90);

    {
        // The flag changes under the mutex, or the waiter could miss the wake-up between its check
        // and its sleep.
        std::lock_guard guard(lock);
        letGo = true;
    }
    released.notify_all();
    platform::background::settle();
    platform::setRenameHook(nullptr);
    QCoreApplication::processEvents();

    EXPECT_EQ(root.readFile(movie), smallMovie());
    EXPECT_EQ(root.readFile(kept), "theirs");
    EXPECT_FALSE(platform::background::pending(movie));
    // Nothing follows either colon: keeping the operator's file is reported without an error.
    EXPECT_EQ(told, (QStringList { "movie:", "kept:" }));
}
