#pragma once

#include <QString>

// Whether a font name gives that font here: the font database lists it, or fontconfig resolves
// it to another family than a name it does not know ("Arial" resolves to its metric twin).
bool fontIsPresent(const QString &family);
