#pragma once

#include "platform/windows.h"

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

// The output window frmPlay and its player Pexor1, reached by name from the working window's
// console, its panels and the time-based playout. By default only while the window is loaded:
// a load starts a session. A procedure missing is noted, not an error. Procedures and values
// reach the window's parts as well.
namespace output_link {

enum class Reach {
    IfLoaded,
    // The time-based playout's calls load the window, except after Stop (SessionStopped 1).
    LoadUnlessStopped,
};

QWidget *outputWindow(Reach reach = Reach::IfLoaded);
// The output window's player, or nullptr.
QObject *outputPlayer();
// The call's outcome, for a caller that reads the answer; nothing delivered while unloaded.
platform::windows::CallResult askOutput(const char *procedure, const QVariantList &args = {});
// Returns whether the call reached the procedure.
bool callOutput(
    const char *procedure, const QVariantList &args = {}, Reach reach = Reach::IfLoaded);
QVariant outputValue(const char *name, Reach reach = Reach::IfLoaded);
void setOutputValue(const char *name, const QVariant &value, Reach reach = Reach::IfLoaded);
// A procedure of the output player; its answer, or an invalid value when nothing answered.
QVariant callOutputPlayer(const char *procedure, const QVariantList &args = {});
// A property of the output player (such as Volume).
void setOutputPlayerValue(const char *name, const QVariant &value);
// The output player's SetTextOverlay; nothing while the output window is not loaded.
void setTextOverlay(int Index, const QString &Caption, int X, int Y, const QString &FontName,
    int FontSize, int fbold, int fitalic, int FColor, int BColor, int ScrollX, int ScrollY);

} // namespace output_link
