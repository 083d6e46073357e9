/*
 * Adds highlighting to rich text by editing its RTF source. HighlightRTF() puts marker characters
 * around the selection, reads the RTF back, has AddRTFColor() find or add the colour, and then
 * swaps the markers for control words that use the returned index.
 */
#include "core/rtf_highlight.h"

#include "platform/rich_text_box.h"

#include <cmath>

namespace {

// Where the header's control words ("\rtf1\ansi\ansicpg1252\deff0\deflang1033") end.
qsizetype endOfHeaderWords(const QString &rtf)
{
    // Matched without their numeric argument, which the loop skips separately. In
    // "{\rtf1\ansi\deff0\pard" the scan stops at "\pard" and returns 17.
    static const QStringList kHeaderWords = { "rtf", "ansi", "mac", "pc", "pca", "ansicpg",
        "deff", "adeff", "deflang", "deflangfe", "adeflang" };
    qsizetype i = 0;
    if (rtf.startsWith(u'{'))
        ++i;
    while (i < rtf.size() && rtf.at(i) == u'\\') {
        qsizetype end = i + 1;
        while (end < rtf.size() && rtf.at(end).isLetter())
            ++end;
        if (!kHeaderWords.contains(rtf.mid(i + 1, end - i - 1)))
            break;
        while (end < rtf.size() && (rtf.at(end).isDigit() || rtf.at(end) == u'-'))
            ++end;
        i = end;
    }
    return i;
}

} // namespace

int16_t AddRTFColor(QString &rtf, int32_t colour)
{
    // Red is the lowest byte, then green, then blue: 33023 gives \red255\green128\blue0.
    const QString entry = QStringLiteral("\\red%1\\green%2\\blue%3")
                              .arg(colour & 255)
                              .arg(int64_t(std::floor(colour / 256.0)) & 255)
                              .arg(int64_t(std::floor(colour / 65536.0)));
    const qsizetype e = rtf.indexOf(QLatin1String("{\\colortbl"));
    if (e >= 0) {
        const qsizetype f = rtf.indexOf(QLatin1String(";}"), e);
        const qsizetype start = e + 12; // after "{\colortbl ;"
        // "{\colortbl ;}" holds no entries: its end comes before the first entry could start.
        QStringList entries;
        if (f >= start)
            entries = rtf.mid(start, f - start).split(u';');
        for (qsizetype k = 0; k < entries.size(); ++k) {
            if (entries.at(k) == entry)
                return int16_t(k + 1);
        }
        if (f >= 0) {
            rtf.insert(f + 1, entry + u';');
        } else {
            // A table that is never closed: the entry goes where its end would be.
            rtf.insert(rtf.size(), entry + QStringLiteral(";}"));
        }
        return int16_t(entries.size() + 1);
    }
    const qsizetype fonts = rtf.indexOf(QLatin1String("{\\fonttbl"));
    // ";}}" closes the last font and the table together, so the colour table goes three characters
    // further on.
    const qsizetype g = fonts >= 0 ? rtf.indexOf(QLatin1String(";}}"), fonts) : -1;
    const qsizetype at = g >= 0 ? g + 3 : endOfHeaderWords(rtf);
    rtf.insert(at, QStringLiteral("{\\colortbl ;") + entry + QStringLiteral(";}"));
    return 1;
}

void HighlightRTF(platform::RichTextBox *rtb, int32_t colour)
{
    if (!rtb)
        return;
    // Read first, because replacing the selected text below moves the selection.
    const int start = rtb->SelStart();
    rtb->setSelText(QChar(157) + rtb->SelText() + QChar(129));
    QString rtf = rtb->TextRTF();
    const int16_t n = AddRTFColor(rtf, colour);
    // 157 and 129 are 9d and 81 in hex, the escapes looked for here. The trailing space ends the
    // control word; without it, a selection starting with a digit would run into the colour
    // number.
    rtf.replace(QLatin1String("\\'9d"), QStringLiteral("\\up1\\highlight%1 ").arg(n));
    rtf.replace(QLatin1String("\\'81"), QLatin1String("\\highlight0\\up0 "));
    rtb->setTextRTF(rtf);
    // Loading the edited RTF replaces the box's whole content, so the start has to be set again.
    rtb->setSelStart(start);
}
