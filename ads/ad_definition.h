#pragma once

#include "ads/ad_designer.h"

#include <QObject>
#include <QString>

class frmMakeAds;

// The ad definition file from the designer's controls and back: the layout string, the header
// and the graphic rows, and what the ad library hands the designer when it opens an ad.
class AdDefinition : public QObject, public AdDesigner {
    Q_OBJECT

public:
    explicit AdDefinition(frmMakeAds &window);

    // AdDesigner.
    void applyScrollLayout(const ScrollLayout &layout) override;
    void applyDefinition(const AdFileRecord &header, const QList<AdFileRecord> &graphics) override;
    void openAdText(const QString &baseName) override;
    void beginNewAd(const QString &adName) override;
    void showNewAd() override;

public slots:
    QString MakeAStringOfScrollPositionVars();
    // False, with a message naming the file, when the definition was not written.
    bool SaveTad();

private:
    frmMakeAds &w;
};
