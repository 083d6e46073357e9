#pragma once

#include <QObject>
#include <QString>

class frmMakeAds;

// The text matter of an ad: its formatting in the rich text and the one-line text, its colours,
// pictures put into it, the JPG picture that scrolls in its place, its files, and the save.
class AdMatter : public QObject {
    Q_OBJECT

public:
    explicit AdMatter(frmMakeAds &window);

    // The ad's text files under the base name, as "Use UTF" says.
    void loadAdText(const QString &baseName);

public slots:
    void Command1_Click(); // bold
    void Command2_Click(); // italic
    void Command3_Click(); // underline
    void Command6_Click(); // text colour
    void Command7_Click(); // background colour
    void cmbFont_Click();
    void Command8_Click(); // insert picture
    bool CopyIMG2RTF();
    void Label14_DblClick();
    void chkUnicode_Click();
    void chkUseJPGSCROLL_Click();
    void cmdSelectJPGSCROLL_Click();
    void Command4_Click(); // save

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    void applyUnicodeColour();
    void applyBackColour();

    frmMakeAds &w;
};
