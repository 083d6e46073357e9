#pragma once

#include <QString>

class QFont;

// A text on its way to air, cut to what one text picture may show (platform/text_picture.h).
// A cut writes one line to DEBUG.txt naming where the text was going, once for each text at each
// place, so a long item shown pass after pass does not fill the file.
QString airText(const QString &text, int lineHeight, const QString &where);
// Lines of that font.
QString airText(const QString &text, const QFont &font, const QString &where);
