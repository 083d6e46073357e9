#pragma once

#include <QWidget>

// The channel-logo control: a picture shown through a mask picture.
class Chanlogo : public QWidget {
    Q_OBJECT

public:
    explicit Chanlogo(QWidget *parent = nullptr);
    ~Chanlogo() override;
};
