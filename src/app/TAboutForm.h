#pragma once

#include <functional>

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QUrl>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class LinkLabel;
class TMP3RecordingForm;

/// "About Pald Method Trainer": the program's version, the credit line, the address of the
/// method's description, an explanation of the method for the learner and where to send
/// comments. Created once at program start and shown modally from the main window's "About"
/// menu; it changes no setting. Main thread only.
class TAboutForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 404;
    static constexpr int kClientHeight = 620;
    /// Opens a web address in the default browser; replaceable for tests.
    using UrlOpener = std::function<void(const QUrl &url)>;

    /// mp3Form is what "MP3 Recording" shows; it may be null (the button then does nothing)
    /// and must outlive this dialog.
    explicit TAboutForm(TMP3RecordingForm *mp3Form, QWidget *parent = nullptr);

    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }
    /// Sets what "MP3 Recording" shows (made after this dialog at program start).
    void setMp3Form(TMP3RecordingForm *mp3Form) { m_mp3Form = mp3Form; }
    /// The version text of the last showing ("Version 1.0.0").
    QString versionText() const { return m_versionText; }

    /// Every showing: reads the version and stretches VersionLabel across the dialog.
    void prepareShow();
    /// The web address label clicked: opens it, with the scheme put in front, in the default
    /// browser. A failure is not reported.
    void openMethodLink();
    /// "MP3 Recording": shows the MP3 information dialog modally.
    void showMp3Information();

    /// The explanation of the method that m_methodText holds.
    static QString methodText();
    /// The 209 x 39 picture of where comments and bug reports go.
    static QPixmap contactPicture();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TMP3RecordingForm *m_mp3Form;
    UrlOpener m_openUrl;
    QString m_versionText;

    QLabel *m_titleLabel = nullptr;
    QLabel *m_basisLabel = nullptr;
    LinkLabel *m_methodLink = nullptr;
    QLabel *VersionLabel = nullptr;
    QLabel *m_methodImage = nullptr;
    QPlainTextEdit *m_methodText = nullptr;
    QPushButton *m_mp3Button = nullptr;
    QLabel *m_contactLabel = nullptr;
    QLabel *m_contactImage = nullptr;
    QPushButton *m_okButton = nullptr;
};
