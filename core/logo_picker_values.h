#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

// The request a window leaves for the picture picker frmSelectLogo: its mode ("VINSTR" for the
// instruction dialog) and the label that receives the chosen file name. The label is guarded:
// one whose window has closed reads as none.
struct LogoPickerValues {
    QString LogoPickerMode;
    QPointer<QObject> LogoPickerTarget;
};

LogoPickerValues &logoPicker();
