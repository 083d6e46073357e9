#pragma once

#include <QSlider>

// A time-line slider that also shows a selected range (its start and length in slider units),
// drawn as a band along the groove.
class SelectionSlider : public QSlider {
    Q_OBJECT

public:
    explicit SelectionSlider(QWidget *parent = nullptr);

    int SelStart() const { return m_selStart; }
    int SelLength() const { return m_selLength; }
    void setSelStart(int value);
    void setSelLength(int value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_selStart = 0;
    int m_selLength = 0;
};
