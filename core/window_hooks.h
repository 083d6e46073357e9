#pragma once

#include <QString>

#include <cstdint>

// Gives the window hWnd the program icon named iconName ("AAA"); with setTopOwner also the
// application, whose icon stands for the task-bar entry. An unknown name or handle changes
// nothing.
void SetIcon(uint32_t hWnd, const QString &iconName, bool setTopOwner);
