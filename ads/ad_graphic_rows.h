#pragma once

#include <QObject>

class frmMakeAds;

// The graphic rows of the designer's grid and the placement boxes they fill: adding a row
// through the pickers, editing, removing and reordering rows, and the graphics tab's tools.
class AdGraphicRows : public QObject {
    Q_OBJECT

public:
    explicit AdGraphicRows(frmMakeAds &window);

public slots:
    void SetupGraphicGrid();
    void cmdAddJPG_Click();
    void Command11_Click();
    void P1_Click(int index);
    void MSFlexGrid1_Click();
    void MSFlexGrid1_DblClick();
    void MSFlexGrid1_KeyDown(int KeyCode);
    void cmdDel_Click();
    void CmdEdit_Click();
    void UpDown1_UpClick();
    void UpDown1_DownClick();
    void Label1_Click();
    void Label4_Click();
    void Command9_Click(); // the painter
    // A click on an animated box (index 0 to 2) edits its row.
    void AniGIF1_Click(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void swapGraphicRows(int a, int b);
    void showGraphicPicker();

    frmMakeAds &w;
};
