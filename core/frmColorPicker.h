#pragma once

#include <QVariantList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

class PickerBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

// Asks the colour picker: the request values are set (PickReturn only for the modes that write
// one) and the picker shown without waiting; an open picker keeps its colour and serves the new
// request with its next "&OK".
void AskColor(QObject *target, QObject *returnControl, const QString &mode);

// A call "&OK" makes after applying the colour in a mode, on the window that asks in that mode.
// That window registers its calls, in the order they are made.
struct PickModeCall {
    const char *mode;
    const char *window;
    const char *procedure;
    QVariantList args = {};
};
void registerPickModeCalls(std::initializer_list<PickModeCall> calls);
// The calls of a mode, in order (modes compare exactly).
std::vector<PickModeCall> pickModeCalls(const QString &mode);

struct PickModeRegistrar {
    explicit PickModeRegistrar(std::initializer_list<PickModeCall> calls)
    {
        registerPickModeCalls(calls);
    }
};

// Registers a window's colour-picker calls when the program starts:
//   KELVANE_REGISTER_PICK_MODE_CALLS({ mode, window, procedure, args }, ...);
#define KELVANE_REGISTER_PICK_MODE_CALLS(...)                                                      \
    static const ::PickModeRegistrar kelvanePickModeCalls({ __VA_ARGS__ })

// "Select Color": a colour found on a palette, hue bar, sliders, swatches, slots, typed text or
// the named list; each "&OK" applies the sample strip's colour to PickTarget as PickMode says.
class frmColorPicker : public QWidget {
    Q_OBJECT

public:
    frmColorPicker();

    int32_t CurrentColor = 16777215;

    QLabel *lbGetColor;
    PickerBox *lbColor; // the sample strip: its back colour is the result
    std::array<PickerBox *, 4> pcSmall;
    QGroupBox *Frame1;
    std::array<QScrollBar *, 3> scColor;
    std::array<QLabel *, 3> lbRGB;
    QPushButton *Command2; // "Transparent"
    std::array<QRadioButton *, 3> opPal;
    std::array<QRadioButton *, 3> opModify;
    QPushButton *Command1; // "&OK"
    QPushButton *btExit;
    PickerBox *pcMain;
    PickerBox *pcVertical;
    QGroupBox *Frame2;
    std::array<QLineEdit *, 3> txCol;
    std::array<QLabel *, 3> lbCol;
    std::array<QPushButton *, 3> btCopy;
    QLabel *Label2;
    QComboBox *cbWeb;
    QPushButton *btPick;
    QLabel *Label1;
    std::array<QLabel *, 11> lbSlot;

public slots:
    void Form_Load();
    void ShowColors(int colour);
    void SetColors(int field);
    QString Condense(const QString &text);
    void SelectAll(int field);
    void GetSlots();
    void SaveSlots();
    void ShowGradientPalette(int colour);
    void ShowPalette(int mark);
    void ShowWebPalette(int mark);
    void ShowGradient(int first, int second);
    void ArrangeSmall();

    void Command1_Click();
    void btExit_Click();
    void Command2_Click();
    void opPal_Click(int index);
    void opModify_Click(int index);
    void scColor_Change(int index);
    void cbWeb_Click();
    void btCopy_Click(int index);
    void btPick_Click();
    void pcMain_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &pos);
    void pcMain_MouseMove(const QPoint &pos);
    void pcMain_MouseUp();
    void pcVertical_MouseUp(Qt::KeyboardModifiers shift, const QPoint &pos);
    void lbColor_MouseDown(const QPoint &pos);
    void pcSmall_MouseDown(int index, Qt::KeyboardModifiers shift);
    void lbSlot_MouseDown(int index, Qt::MouseButton button, Qt::KeyboardModifiers shift);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_dragging = false;
};
