/*
 * Builds a frameless window of fixed size, with a painted gradient as backdrop and a framed white
 * notice on its right half. The constructor makes all of it; Form_Load only shows it, and CanStop
 * decides whether a click may close it.
 */
#include "core/frmLoading.h"

#include "core/dialog_look.h"
#include "platform/named_widget.h"
#include "platform/windows.h"

#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

KELVANE_REGISTER_WINDOW(frmLoading);

frmLoading::frmLoading()
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(303, 387);

    QPixmap picture(size());
    {
        // The inner block ends the painter before Image1 takes the pixmap, which should not be
        // copied while it is being painted on.
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, QColor(18, 40, 96));
        gradient.setColorAt(1, QColor(120, 20, 60));
        painter.fillRect(picture.rect(), gradient);
    }
    Image1 = named(new QLabel(this), QStringLiteral("Image1"));
    Image1->setGeometry(rect());
    Image1->setPixmap(picture);

    // Made after Image1, so it is stacked above the picture that fills the window.
    Frame1 = named(messageFrame(this, QRect(150, 10, 143, 367)), QStringLiteral("Frame1"));
    QPalette white = Frame1->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    Frame1->setPalette(white);

    lblNotice = new QLabel(Frame1);
    lblNotice->setFont(dialogFont());
    lblNotice->setPalette(white);
    lblNotice->setWordWrap(true);
    lblNotice->setAlignment(Qt::AlignCenter);
    lblNotice->setText(QStringLiteral(
        "This software plays digital movies and other videos.\n\n"
        "Such videos may be protected by copyright and other rights of their owners.\n\n"
        "The maker of this software is not responsible for any material played through it."));
    auto *layout = new QVBoxLayout(Frame1);
    layout->addWidget(lblNotice);

    centreOnScreen(this);
}

void frmLoading::Form_Load()
{
    show();
}

void frmLoading::mouseReleaseEvent(QMouseEvent *event)
{
    // CanStop is read at each release, so setting it to 1 works while the notice is already up.
    if (CanStop == 1 && event->button() == Qt::LeftButton)
        close();
    else
        QWidget::mouseReleaseEvent(event);
}
