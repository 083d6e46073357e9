#pragma once

#include <QPushButton>
#include <QString>

// Controls carry the names other windows, the window calls and the tests find them by.
template <typename T> T *named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

inline QPushButton *namedButton(QWidget *parent, const QString &name, const QString &caption)
{
    return named(new QPushButton(caption, parent), name);
}
