#pragma once

#include <QString>

// The modeless message, yes/no, text-input and file-browse dialogs. Each shows its window and
// returns at once; the answer reaches the window that the reply code names, later.
void ShowMsg(const QString &text);
void AskYesNo(const QString &title, const QString &question, const QString &code);
void AskInput(const QString &title, const QString &prompt, const QString &code);
// The file pattern is ";"-separated ("*.png;*.tga"); "OK" hands the chosen path over.
void BrowseFile(const QString &title, const QString &pattern, const QString &code);
