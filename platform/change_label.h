#pragma once

#include <QLabel>

namespace platform {

// A label that raises Change whenever its caption changes, by code or through its "text"
// property (the askers of the colour picker watch their return labels this way).
class ChangeLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY Change)
    Q_PROPERTY(QString Caption READ text WRITE setText NOTIFY Change)

public:
    explicit ChangeLabel(QWidget *parent = nullptr);

    // Hides QLabel::setText so that every caption change goes through here.
    void setText(const QString &text);

signals:
    void Change();
};

} // namespace platform
