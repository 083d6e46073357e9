/*
 * Hands out 32-bit numbers for widgets and images and turns them back, through one shared table
 * guarded by a mutex. Windows are held in two maps, one for each direction, filled and cleared
 * together so that a widget keeps one handle. Widgets are only watched, not owned, while an image
 * lives until releaseBitmap and the last shared pointer to it let go.
 */
#include "platform/handles.h"

#include <QHash>
#include <QMutex>
#include <QObject>

namespace platform::handles {

namespace {

struct Table {
    QMutex mutex;
    // Handles count up in steps of 4 from 0x10, never reused within a run, so a stale handle
    // can never reach a new object.
    uint32_t next = 0x10;
    QHash<uint32_t, QPointer<QWidget>> windows;
    QHash<const QWidget *, uint32_t> windowIds;
    QHash<uint32_t, std::shared_ptr<const QImage>> bitmaps;

    uint32_t take()
    {
        const uint32_t h = next;
        next += 4;
        if (next < 0x10) // wrapped after a billion handles
            next = 0x10;
        return h;
    }
};

Table &table()
{
    static Table t;
    return t;
}

} // namespace

uint32_t windowHandle(QWidget *widget)
{
    if (!widget)
        return 0;
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    if (const auto it = t.windowIds.constFind(widget); it != t.windowIds.constEnd())
        return it.value();
    const uint32_t h = t.take();
    t.windows.insert(h, widget);
    t.windowIds.insert(widget, h);
    // Both entries must go with the widget: one left in windowIds would give a new widget at the
    // same address the old handle. The captured pointer serves only as a key.
    QObject::connect(widget, &QObject::destroyed, [widget, h] {
        Table &tt = table();
        QMutexLocker l(&tt.mutex);
        tt.windows.remove(h);
        tt.windowIds.remove(widget);
    });
    return h;
}

QWidget *window(uint32_t handle)
{
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    return t.windows.value(handle).data();
}

uint32_t addBitmap(const QImage &image)
{
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    const uint32_t h = t.take();
    t.bitmaps.insert(h, std::make_shared<const QImage>(image));
    return h;
}

std::shared_ptr<const QImage> bitmap(uint32_t handle)
{
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    return t.bitmaps.value(handle);
}

bool releaseBitmap(uint32_t handle)
{
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    return t.bitmaps.remove(handle) > 0;
}

} // namespace platform::handles
