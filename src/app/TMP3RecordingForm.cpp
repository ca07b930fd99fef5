/*
 * Builds a small dialog of fixed size with a heading, a scrolling note and an OK button, and
 * places it over its parent window at each showing. The note comes from the static noteText() and
 * is put in once, by the constructor, so one object can be shown repeatedly with exec().
 */
#include "app/TMP3RecordingForm.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TMP3RecordingForm::TMP3RecordingForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("MP3RecordingForm"));
    setWindowTitle(tr("MP3 Recording Support"));
    setFixedSize(kClientWidth, kClientHeight);

    auto *layout = new QVBoxLayout(this);

    m_titleLabel = new QLabel(tr("MP3 Support"), this);
    m_titleLabel->setObjectName(QStringLiteral("Label1"));
    // Starts from the label's own font, so that only the size differs from the surrounding text.
    QFont titleFont = m_titleLabel->font();
    titleFont.setPixelSize(18);
    m_titleLabel->setFont(titleFont);
    layout->addWidget(m_titleLabel);

    m_noteText = new QPlainTextEdit(this);
    m_noteText->setObjectName(QStringLiteral("Memo1"));
    // Filled here and not in showEvent(), so whatever the user types into the note is still there
    // at the next showing, for as long as the form exists.
    m_noteText->setPlainText(noteText());
    m_noteText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(m_noteText, 1);

    m_okButton = new QPushButton(tr("OK"), this);
    m_okButton->setObjectName(QStringLiteral("BitBtn1"));
    m_okButton->setDefault(true);
    // Only hides the dialog and ends exec(); the form is kept for the next click.
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(m_okButton, 0, Qt::AlignHCenter);
}

// The size given follows from the bit rate: 32,000 bits are 4,000 bytes a second, and 3,600
// seconds make 14.4 million bytes. Changing one figure means working out the other again. Library
// and package names are plain words here and have to be kept in step by hand.
QString TMP3RecordingForm::noteText()
{
    return tr(
        "Recording to MP3 files\n"
        "\n"
        "The trainer can record a training session to a WAV file at any time. It can also "
        "record to the smaller MP3 format, but it does not contain an MP3 encoder of its own: "
        "it uses the LAME encoder library when that is installed on the computer.\n"
        "\n"
        "The trainer looks for the library (libmp3lame.so.0) once, when it starts. If it "
        "is found, the Record Audio File dialog offers \"MP3 Audio Files\" "
        "first; if not, every recording is a WAV file and nothing else changes.\n"
        "\n"
        "To make MP3 recording available on Debian or Ubuntu, install the package "
        "libmp3lame0 (for example with \"sudo apt install libmp3lame0\") and start the "
        "trainer again. Other systems have the same library in a package of their own; it is "
        "found wherever the system keeps its shared libraries.\n"
        "\n"
        "The bit rate of MP3 recordings is chosen in Setup; 32 kbit/s is plenty for Morse "
        "and keeps an hour of practice at about 14 MB.\n"
        "\n"
        "More about the encoder is in the documentation of your system's LAME package (on "
        "Debian under /usr/share/doc/libmp3lame0).\n"
        "\n"
        "MP3 encoding in this trainer is done by the LAME encoder library, which is free "
        "software under the GNU Lesser General Public License. Thanks to its authors.");
}

void TMP3RecordingForm::showEvent(QShowEvent *event)
{
    // Centred on the window that owns it.
    if (QWidget *owner = parentWidget(); owner && owner->isVisible()) {
        // The frame geometry is in screen coordinates and includes the title bar. For an owner
        // frame of 404 x 650 at (758, 230) the centre is (959, 554); less this form's own centre
        // (187, 196), move() gets (772, 358). Without a visible owner the form is not moved here.
        const QRect area = owner->frameGeometry();
        move(area.center() - rect().center());
    }
    QDialog::showEvent(event);
}
