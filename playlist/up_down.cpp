/*
 * Stacks two arrow buttons without a gap and passes their clicks on as the control's own signals.
 * Buttons and layout are children of the control, so Qt deletes them with it.
 */
#include "playlist/up_down.h"

#include <QToolButton>
#include <QVBoxLayout>

UpDownControl::UpDownControl(QWidget *parent)
    : QWidget(parent)
{
    upButton = new QToolButton(this);
    upButton->setArrowType(Qt::UpArrow);
    downButton = new QToolButton(this);
    downButton->setArrowType(Qt::DownArrow);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(upButton);
    layout->addWidget(downButton);
    connect(upButton, &QToolButton::clicked, this, &UpDownControl::UpClick);
    connect(downButton, &QToolButton::clicked, this, &UpDownControl::DownClick);
}
