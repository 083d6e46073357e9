/*
 * Emits Change once the new text is in, and not for an equal one.
 */
#include "platform/change_label.h"

namespace platform {

ChangeLabel::ChangeLabel(QWidget *parent)
    : QLabel(parent)
{
}

void ChangeLabel::setText(const QString &text)
{
    if (text == QLabel::text())
        return;
    QLabel::setText(text);
    emit Change();
}

} // namespace platform
