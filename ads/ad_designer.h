#pragma once

#include "ads/ad_file_record.h"

#include <QList>

#include <functional>

// What the ad library hands the ad designer when it opens an ad: the layout of a
// ScrollPositionString, and the rest of a definition. The designer window's definition part
// implements it.
class AdDesigner {
public:
    virtual ~AdDesigner() = default;

    // The layout with its defaults and corrections applied (sliders, labels, boxes, fonts).
    virtual void applyScrollLayout(const ScrollLayout &layout) = 0;
    // The header's graphics top (D), end point (C) and background colour (E), and the graphic
    // rows in record order (each ticks its placement box A when A is 0, 1 or 2).
    virtual void applyDefinition(const AdFileRecord &header, const QList<AdFileRecord> &graphics)
        = 0;

    // Opening an ad from the library, after its definition: its text files under the base name
    // (as "Use UTF" says), its name and caption, shown, its font size applied.
    virtual void openAdText(const QString &) {}
    // A new ad before its default layout: its name and caption, the text container, the font.
    virtual void beginNewAd(const QString &) {}
    // A new ad after its default layout: the ad box and the designer shown.
    virtual void showNewAd() {}
};

// The designer to hand values to: the loaded designer window's, else none.
AdDesigner *adDesigner();
// Tests hand their own; an empty provider restores the designer window.
void setAdDesignerProvider(std::function<AdDesigner *()> provider);
