#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

/// Notices beside the sent-character count in the main window's status bar: that the last
/// session has ended by itself, with a button for Check Copy, and that a recording is armed.
/// Nothing is modal. Main thread only.
class StatusNotices : public QWidget
{
    Q_OBJECT

public:
    explicit StatusNotices(QWidget *parent = nullptr);

    /// Shows or hides the notice that the session has ended by itself. Main thread only.
    void showSessionEnded(bool shown);
    /// Shows the armed recording's file name, or hides the notice for an empty name.
    void showRecording(const QString &fileName);

    /// The texts shown now (empty when hidden), for tests.
    QString sessionEndText() const;
    QString recordingText() const;

signals:
    /// The notice's "Check Copy" button was clicked.
    void checkCopyRequested();

private:
    QLabel *m_ended = nullptr;
    QPushButton *m_checkCopy = nullptr;
    QLabel *m_recording = nullptr;
};
