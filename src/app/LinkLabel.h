#pragma once

#include <QLabel>

/// A label that reports a click of the left mouse button, for text that works as a link.
/// Main thread only.
class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    explicit LinkLabel(const QString &text, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
