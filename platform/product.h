#pragma once

#include <QString>

namespace platform {

// The product name of the version information: the build's, unless --product NAME gave another.
QString productName();
void setProductName(const QString &name);
// Removes "--product NAME" (or "--product=NAME") from args and applies it.
void initProductName(QStringList &args);

} // namespace platform
