#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

class QObject;
class QWidget;

// A player that takes a text layer: a call by name carries at most ten arguments, so the text
// layer's twelve reach the output player through its own class or, for a stand-in, this one.
class TextOverlayPlayer {
public:
    virtual ~TextOverlayPlayer() = default;
    virtual void SetTextOverlay(int Index, const QString &Caption, int X, int Y,
        const QString &FontName, int FontSize, int fbold, int fitalic, int FColor, int BColor,
        int ScrollX, int ScrollY)
        = 0;
};

// The output window frmPlay and its player Pexor1 as the console's panels reach them: only while
// the window is loaded, by name, so nothing here loads it (a load would start a session).
namespace output_link {

QWidget *outputWindow();
// The output window's player, or nullptr.
QObject *outputPlayer();
// A named control of the output window, or nullptr.
template <typename T> T *outputControl(const char *name);
// Returns whether the call reached the procedure.
bool callOutput(const char *procedure, const QVariantList &args = {});
QVariant callOutputPlayer(const char *procedure, const QVariantList &args = {});
// The output player's SetTextOverlay; nothing while the output window is not loaded.
void setTextOverlay(int Index, const QString &Caption, int X, int Y, const QString &FontName,
    int FontSize, int fbold, int fitalic, int FColor, int BColor, int ScrollX, int ScrollY);
QVariant outputValue(const char *name);
void setOutputValue(const char *name, const QVariant &value);

} // namespace output_link

#include <QWidget>

template <typename T> T *output_link::outputControl(const char *name)
{
    QWidget *w = outputWindow();
    return w ? w->findChild<T *>(QLatin1String(name)) : nullptr;
}
