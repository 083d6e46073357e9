#pragma once

#include <QWidget>

class QLabel;

// Stands in for a window of a part of the station not built yet: it shows the window's name and
// that it is not available yet.
class PlaceholderWindow : public QWidget {
    Q_OBJECT

public:
    explicit PlaceholderWindow(const QString &name);

    QLabel *lblName;
    QLabel *lblNotice;

    // Registers a placeholder under name unless a window of that name is registered already, so
    // the real window always wins. True when the placeholder was registered.
    static bool ensureRegistered(const QString &name);
    // Whether the window loaded under name is a placeholder.
    static bool isPlaceholder(const QWidget *window);
    // Loads the window of that name (a placeholder while it is not built) and shows it; nullptr
    // when it cannot be loaded.
    static QWidget *showWindow(const QString &name);
};
