#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace platform {

// Headless runs: with KELVANE_MESSAGE_LOG naming a file, every message the program shows is
// appended to it as "title<TAB>text" (line breaks in the text written as \n); with
// KELVANE_AUTO_ANSWER set, a system message box answers itself with its default button.
namespace messages {

void log(const QString &title, const QString &text);

// Sees every logged message as well (tests watch what the program tells the operator).
using Observer = std::function<void(const QString &title, const QString &text)>;
void setObserver(Observer observer);
bool autoAnswer();

// The system's modal message box. Returns the button pressed (the default when answered
// automatically).
QMessageBox::StandardButton systemBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                      const QString &text,
                                      QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                      QMessageBox::StandardButton defaultButton = QMessageBox::Ok);

} // namespace messages
} // namespace platform
