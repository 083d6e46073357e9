#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace platform {

// Window and bitmap handles travel as 32-bit values; this process-wide table maps them to
// widgets and pictures. 0 is never a handle. Safe to use from any thread.
namespace handles {

uint32_t windowHandle(QWidget *widget);  // registers on first use; forgotten when the widget dies
QWidget *window(uint32_t handle);        // nullptr for an unknown or dead handle

uint32_t addBitmap(const QImage &image);
std::shared_ptr<const QImage> bitmap(uint32_t handle); // empty for an unknown handle
bool releaseBitmap(uint32_t handle);

} // namespace handles
} // namespace platform
