#pragma once

#include <QObject>

class Playout;

// Aligns the running playlist to the clock after a restart: drops the rows whose play time lies
// wholly in the past and sets PlayPoint to the seconds of the row due now that have passed.
class Recovery : public QObject {
    Q_OBJECT

public:
    explicit Recovery(Playout &playout);

    // Also the output window's procedure by name: this is one of its providers.
public slots:
    void DeletePowerOffVideos();

private:
    Playout &p;
};
