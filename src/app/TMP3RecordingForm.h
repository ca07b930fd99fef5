#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

/// "MP3 Recording Support": tells the user how MP3 recording becomes available. Created once
/// at program start, shown modally from the about box; it changes no setting (the note may
/// be edited but is never saved). Main thread only.
class TMP3RecordingForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 375;
    static constexpr int kClientHeight = 394;

    explicit TMP3RecordingForm(QWidget *parent = nullptr);

    /// The note m_noteText starts with.
    static QString noteText();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_titleLabel = nullptr;
    QPlainTextEdit *m_noteText = nullptr;
    QPushButton *m_okButton = nullptr;
};
