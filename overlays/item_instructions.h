#pragma once

#include "playout/playout_ports.h"

#include <QObject>
#include <QString>

#include <functional>

class LogoSlots;
class QLabel;
class QWidget;
struct PlayoutState;

// An item's own instruction file on air: which logo slots show which picture while the item
// plays, whether the scrolls run, whether the file is used once. The play loop undoes the marks
// it leaves when the next movie or advertisement starts.
class ItemInstructions : public QObject {
    Q_OBJECT

public:
    ItemInstructions(QWidget &window, PlayoutState &state, LogoSlots &logos);

    // The code of the last file applied; empty when it gave none.
    QLabel *lblInstrCode;
    // Hides the scrolls, the scroll engine's own step.
    std::function<void()> hideScrolls;

    // A missing file reads as empty: nothing changes.
    Q_INVOKABLE void ApplyItemInstructions(const QString &file);

private:
    PlayoutState &m_state;
    LogoSlots &m_logos;
};
