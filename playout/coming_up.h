#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <cstdint>

class Playout;

// Coming-up lists, the minute counter of blank and live items, and the lookups of the next
// programme and of the item at a point of a list.
class ComingUp : public QObject {
    Q_OBJECT

public:
    explicit ComingUp(Playout &playout);

    QTimer tmrBLANKorLIVE;

    void PlayComingUp(QString &dt);
    void tmrBLANKorLIVE_Timer();
    // Ends a blank or live item at once (the next-item key).
    void endBlankOrLive();
    QVariant GotoPointInRefTBAndPlay(const QString &fname, int32_t &pointx);

    // Also the output window's procedure by name: this is one of its providers.
public slots:
    QVariant GetNextMovieName();

private:
    Playout &p;
};
