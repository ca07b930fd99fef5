/*
 * Builds a fixed-size information dialog once in its constructor and refreshes only its version
 * line and position when it is shown. Fonts, colours and the picture of the contact address are
 * set during construction, while showEvent calls prepareShow and then centres the window. Clicks
 * go through two replaceable members: m_openUrl for the web address and m_mp3Form for the second
 * dialog. Both are looked up at the click, so they can be set after construction. The explanatory
 * text and the contact picture come from static functions that need no dialog instance.
 */
#include "app/TAboutForm.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/AppIdentity.h"
#include "app/LinkLabel.h"
#include "app/TMP3RecordingForm.h"

namespace {

// Height in pixels of the label texts; a pixel size keeps them fitting the fixed window whatever
// point size the user's font has.
constexpr int kTextPixels = 16;
constexpr QSize kMethodImageSize{105, 105};
// In device-independent pixels, shared by the label and contactPicture. The two text rows there
// are placed by hand for a height of 39, so a change here means checking them too.
constexpr QSize kContactImageSize{209, 39};

// Works on a copy of base, so the family stays the dialog's own. Setting a pixel size replaces any
// point size the font had.
QFont pixelFont(const QFont &base, bool bold, bool underline = false)
{
    QFont font = base;
    font.setPixelSize(kTextPixels);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

} // namespace

// Adds the widgets from top to bottom, which is also the order in which the layout shows them. The
// default opener drops the result of openUrl, so a browser that does not start goes unnoticed
// here.
TAboutForm::TAboutForm(TMP3RecordingForm *mp3Form, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_mp3Form(mp3Form)
    , m_openUrl([](const QUrl &url) { QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(tr("About Pald Method Trainer"));
    setFixedSize(kClientWidth, kClientHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(6);

    m_titleLabel = new QLabel(tr("A Pald Method CW Trainer by Orvan"), this);
    m_titleLabel->setObjectName(QStringLiteral("Label2"));
    m_titleLabel->setFont(pixelFont(font(), true));
    // The one fixed colour of the dialog; everything else follows the palette.
    QPalette red = m_titleLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_titleLabel->setPalette(red);
    m_titleLabel->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_titleLabel);

    m_basisLabel = new QLabel(tr("Based on the incremental-character method of learning "
                                 "Morse by ear, as written up in the Pald method notes"),
                              this);
    m_basisLabel->setObjectName(QStringLiteral("Label1"));
    m_basisLabel->setFont(pixelFont(font(), true));
    // Without wrapping, this long line would ask for more width than the fixed window has.
    m_basisLabel->setWordWrap(true);
    m_basisLabel->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_basisLabel);

    m_methodLink = new LinkLabel(QString::fromLatin1(AppIdentity::kMethodAddress), this);
    m_methodLink->setObjectName(QStringLiteral("Label4"));
    m_methodLink->setFont(pixelFont(font(), true, true));
    QPalette link = m_methodLink->palette();
    // Plain label text is drawn in the WindowText role, so the palette's link colour is copied
    // into that role to make the address look like a link.
    link.setColor(QPalette::WindowText, link.color(QPalette::Link));
    m_methodLink->setPalette(link);
    m_methodLink->setToolTip(tr("Click here to see the Website"));
    m_methodLink->setAlignment(Qt::AlignHCenter);
    connect(m_methodLink, &LinkLabel::clicked, this, &TAboutForm::openMethodLink);
    layout->addWidget(m_methodLink);

    // Stays empty until prepareShow fills it.
    VersionLabel = new QLabel(this);
    VersionLabel->setObjectName(QStringLiteral("VersionLabel"));
    VersionLabel->setFont(pixelFont(font(), true));
    VersionLabel->setAlignment(Qt::AlignHCenter);
    layout->addWidget(VersionLabel);

    m_methodImage = new QLabel(this);
    m_methodImage->setObjectName(QStringLiteral("Image1"));
    m_methodImage->setFixedSize(kMethodImageSize);
    layout->addWidget(m_methodImage, 0, Qt::AlignHCenter);

    m_methodText = new QPlainTextEdit(this);
    m_methodText->setObjectName(QStringLiteral("Memo1"));
    m_methodText->setReadOnly(true);
    m_methodText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_methodText->setPlainText(methodText());
    // The only item with a stretch factor: it takes the height the others leave, and its scroll
    // bar reaches the rest of the text.
    layout->addWidget(m_methodText, 1);

    m_mp3Button = new QPushButton(tr("MP3 Recording"), this);
    m_mp3Button->setObjectName(QStringLiteral("Button1"));
    connect(m_mp3Button, &QPushButton::clicked, this, &TAboutForm::showMp3Information);
    layout->addWidget(m_mp3Button, 0, Qt::AlignHCenter);

    // The note over the address picture: side by side they are wider than the dialog.
    auto *contact = new QVBoxLayout;
    contact->setSpacing(2);
    m_contactLabel = new QLabel(tr("Comments and Bug Reports to:"), this);
    m_contactLabel->setObjectName(QStringLiteral("Label5"));
    // Not made with pixelFont, which would set weight and underline explicitly; this label keeps
    // those of the dialog's font.
    QFont plain = font();
    plain.setPixelSize(kTextPixels);
    m_contactLabel->setFont(plain);
    m_contactLabel->setAlignment(Qt::AlignHCenter);
    contact->addWidget(m_contactLabel);
    m_contactImage = new QLabel(this);
    m_contactImage->setObjectName(QStringLiteral("Image2"));
    m_contactImage->setFixedSize(kContactImageSize);
    m_contactImage->setPixmap(contactPicture());
    // The address is only painted pixels in the picture, so the tooltip offers it as text as well.
    m_contactImage->setToolTip(
        tr("Issue tracker: %1").arg(QLatin1String(AppIdentity::kIssueTrackerAddress)));
    contact->addWidget(m_contactImage, 0, Qt::AlignHCenter);
    layout->addLayout(contact);

    m_okButton = new QPushButton(tr("OK"), this);
    m_okButton->setObjectName(QStringLiteral("BitBtn1"));
    // Return presses OK unless another button has the focus. Accepting only hides the dialog, so
    // the same object can be shown again.
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(m_okButton, 0, Qt::AlignHCenter);
}

void TAboutForm::showEvent(QShowEvent *event)
{
    prepareShow();
    // Centres on the area left free by task bars and panels. With a free area of 1920 x 1040 at
    // the origin, its centre (959, 519) less the dialog's (201, 309) gives (758, 210). With no
    // screen at all the dialog is not moved.
    if (const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Called after the move: QDialog places a dialog itself, by its parent, unless it has already
    // been moved.
    QDialog::showEvent(event);
}

// Works without the window being visible, because setFixedSize has already given it its width.
// With side margins of 11, for example, the label gets 404 - 11 - 11 = 382 pixels.
void TAboutForm::prepareShow()
{
    m_versionText = AppIdentity::versionText();
    VersionLabel->setText(m_versionText);
    // Across the whole dialog, so that the centred text sits in the dialog's middle.
    VersionLabel->setMinimumWidth(width() - layout()->contentsMargins().left()
                                  - layout()->contentsMargins().right());
}

// The address is read back from the label, so the label's text must stay a bare address without a
// scheme. An empty opener is skipped, since calling an empty std::function throws.
void TAboutForm::openMethodLink()
{
    if (m_openUrl)
        m_openUrl(QUrl(QLatin1String(AppIdentity::kWebScheme) + m_methodLink->text()));
}

// exec runs its own event loop, so this returns only when the second dialog has been closed.
void TAboutForm::showMp3Information()
{
    if (m_mp3Form)
        m_mp3Form->exec();
}

// Paints in the application palette's colours as they are at the call; the pixmap does not change
// with the palette afterwards.
QPixmap TAboutForm::contactPicture()
{
    // The application's ratio is the highest of all its screens, so the picture is sharp on each
    // of them.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // Allocated in device pixels: 418 x 78 at a ratio of 2. Setting the ratio on the pixmap then
    // lets the code below draw in 209 x 39 coordinates at any scale.
    QPixmap picture(kContactImageSize * ratio);
    picture.setDevicePixelRatio(ratio);
    const QPalette palette;
    picture.fill(palette.color(QPalette::Base));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(palette.color(QPalette::Mid));
    // An outline one pixel wide covers one pixel more than its rectangle each way, so 208 x 38
    // fills exactly 209 x 39. The full size would lose the right and bottom edges.
    painter.drawRect(QRect(QPoint(0, 0), kContactImageSize - QSize(1, 1)));
    painter.setPen(palette.color(QPalette::Text));
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    // Rows 3 to 18; the lower rectangle takes rows 20 to 35, which keeps both clear of the frame
    // at rows 0 and 38. Each is 209 - 8 = 201 wide, and text beyond that is clipped.
    const QRect top(4, 3, kContactImageSize.width() - 8, 16);
    painter.drawText(top, Qt::AlignLeft | Qt::AlignVCenter, tr("Issue tracker:"));
    font.setBold(false);
    painter.setFont(font);
    const QRect bottom(4, 20, kContactImageSize.width() - 8, 16);
    painter.drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter,
                     QLatin1String(AppIdentity::kIssueTrackerAddress));
    return picture;
}

QString TAboutForm::methodText()
{
    // The adjacent literals join into one string and so form a single translation entry: changing
    // any word makes an existing translation of the whole text stop matching. Line breaks are
    // written only between paragraphs and headings, and the text box wraps the rest to its width.
    return tr(
        "How the method works\n"
        "\n"
        "You learn to copy Morse by ear at the speed you finally want, one character at a "
        "time. There are no slow characters to unlearn and no tables to look up: every "
        "character is heard as one sound, at full speed, from the first day.\n"
        "\n"
        "1. Choose your target speed. Set the character speed to the speed you want to reach "
        "(20 wpm is a good choice for most learners) and leave it there. If the gaps feel too "
        "short at first, stretch them with the effective speed, but keep the characters "
        "themselves at full speed.\n"
        "\n"
        "2. Start with two characters. A new lesson holds the first two characters of the "
        "learning order. Press Start and listen.\n"
        "\n"
        "3. Copy on paper for five minutes. Write down every character you hear, as you hear "
        "it. Do not stop to think about one you missed: leave a gap or write a dash and go "
        "on with the next. Writing by hand keeps you relaxed and away from the keyboard.\n"
        "\n"
        "4. Grade your copy. When the session ends the trainer shows what was sent. Compare "
        "it with your paper and count the characters you got right.\n"
        "\n"
        "5. Add a character at 90 percent. When 90 percent or more of your copy is right, "
        "raise the number of characters in the lesson by one. Below that, stay with the "
        "lesson you have and try another session; a bad day is normal and passes.\n"
        "\n"
        "Why it works\n"
        "\n"
        "Copying by ear is a reflex, not a calculation. At full speed there is no time to "
        "count dits and dahs, so your ear learns each character as a whole sound pattern, the "
        "way it will meet it on the air. Random groups stop you from guessing from context, "
        "and because the lesson grows only once you copy it well, every session practises "
        "characters you already know while adding just one new one. You always work at the "
        "edge of what you can do, which is where learning is fastest.\n"
        "\n"
        "How long it takes\n"
        "\n"
        "Two or three short sessions a day are better than one long one. Most learners add a "
        "new character every one to three days, so the whole set of letters, figures and "
        "punctuation takes a few weeks to a few months. Some characters are harder than "
        "others; it is quite usual to stay on one for a while and then move through the next "
        "few quickly.\n"
        "\n"
        "Words and QSOs\n"
        "\n"
        "Once the lesson holds every character, the buttons for words, QSOs and text files "
        "appear in the toolbar. Practise with random common words to learn to hear whole words, "
        "and with "
        "sample QSOs to get used to the shape of a real contact: call signs, signal reports, "
        "names and the usual abbreviations. The signal options (noise, fading, chirp, a "
        "hand-keyed rhythm and interfering stations) prepare you for copying on a busy band.\n"
        "\n"
        "Good luck, and enjoy the journey to your target speed.");
}
