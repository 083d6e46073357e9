#pragma once

#include <QString>

#include <functional>

// Opens a report or a folder (native path) the way the desktop does; the ad windows' reports
// and exports go through it, so tests can record what would be opened.
bool openOnDesktop(const QString &nativePath);
// An empty function restores the desktop's opener.
void setDesktopOpenerForAds(std::function<bool(const QString &)> opener);
