#pragma once

#include "logo-control/PropertyBag.h"

#include <QImage>
#include <QRegion>
#include <QSharedPointer>
#include <QWidget>

// A picture object: shared by whoever holds it, never copied by the control.
using Picture = QSharedPointer<QImage>;

// The channel-logo control: a picture shown through a mask picture. Only the mask's marked
// pixels (neither fully transparent nor black) are drawn and take clicks; elsewhere the window
// behind shows and gets the mouse. Without a mask nothing is drawn and nothing is clicked.
class Chanlogo : public QWidget {
    Q_OBJECT
    Q_PROPERTY(Picture P1 READ P1 WRITE setP1)
    Q_PROPERTY(Picture P2 READ P2 WRITE setP2)

public:
    explicit Chanlogo(QWidget *parent = nullptr);
    ~Chanlogo() override;

    // The automation contract's identifiers, kept for hosts that address the control by them.
    static constexpr const char *kLibraryId = "{9B89E414-C689-11D3-BB8B-7CDE05C10000}";
    static constexpr const char *kClassId = "{9B89E416-C689-11D3-BB8B-7CDE05C10000}";
    static constexpr const char *kProgramId = "Fyrna.Chanlogo";
    static constexpr const char *kInterfaceId = "{9B89E5C4-C689-11D3-BB8B-7CDE05C10000}";
    static constexpr const char *kEventInterfaceId = "{9B89E5C5-C689-11D3-BB8B-7CDE05C10000}";
    static constexpr int kDispIdP1 = 0x68030001;
    static constexpr int kDispIdP2 = 0x68030000;

    Picture P1() const { return m_mask; } // the mask picture
    void setP1(const Picture &mask);
    Picture P2() const { return m_picture; } // the displayed picture
    void setP2(const Picture &picture);

    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;

    // The drawn and clickable area, in the control's coordinates.
    QRegion visibleArea() const { return m_area; }

    // Shown as the host asks only while the mask gives it an area: a control that draws nothing
    // stays off the screen, so the window under it (a video) is never painted again for it.
    void setVisible(bool visible) override;

signals:
    // A property the host should save again ("P1", "P2").
    void PropertyChanged(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyMask();

    Picture m_mask;
    Picture m_picture;
    QRegion m_area;
    bool m_shown = true; // what the host asked for
};
