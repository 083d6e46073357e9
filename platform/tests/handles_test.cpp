/*
 * Checks the numbers that stand for widgets and pictures: zero means none, and a number stops
 * resolving once its widget is deleted or its picture released.
 */
#include "platform/handles.h"

#include <QThread>
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

using namespace platform;

TEST(Handles, WindowHandlesAreStableAndForgottenWithTheWidget)
{
    // This one lives on the heap so that it can be deleted halfway, while b shows that other
    // handles keep working.
    auto *a = new QWidget;
    QWidget b;
    const uint32_t ha = handles::windowHandle(a);
    const uint32_t hb = handles::windowHandle(&b);
    EXPECT_NE(ha, 0u);
    EXPECT_NE(ha, hb);
    EXPECT_EQ(handles::windowHandle(a), ha);
    EXPECT_EQ(handles::window(ha), a);
    EXPECT_EQ(handles::windowHandle(nullptr), 0u);
    delete a;
    EXPECT_EQ(handles::window(ha), nullptr);
    EXPECT_EQ(handles::window(hb), &b);
    EXPECT_EQ(handles::window(0), nullptr);
}

TEST(Handles, BitmapsFromAnyThread)
{
    QImage img(4, 4, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::red);
    const uint32_t h = handles::addBitmap(img);
    EXPECT_EQ(handles::bitmap(h)->pixel(1, 1), img.pixel(1, 1));

    // Sized beforehand, so the threads need no lock here: each fills its own hundred places,
    // thread 2 those from 200 to 299.
    std::vector<uint32_t> made(400);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i)
                made[t * 100 + i] = handles::addBitmap(img);
        });
    }
    for (auto &t : threads)
        t.join();
    // A set drops duplicates, so equal sizes mean 400 different handles, although every call added
    // the same picture.
    const std::set<uint32_t> unique(made.begin(), made.end());
    EXPECT_EQ(unique.size(), made.size());
    EXPECT_EQ(unique.count(h), 0u);

    // A picture handed out stays valid after its handle is released.
    auto held = handles::bitmap(h);
    EXPECT_TRUE(handles::releaseBitmap(h));
    EXPECT_FALSE(handles::releaseBitmap(h));
    EXPECT_FALSE(handles::bitmap(h));
    EXPECT_EQ(held->width(), 4);
    for (uint32_t m : made)
        handles::releaseBitmap(m);
}
