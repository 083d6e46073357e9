#pragma once

class QWidget;

// The small entry windows of the playlist: above every other window, with the main window's icon.
void setUpSmallWindow(QWidget *window);
