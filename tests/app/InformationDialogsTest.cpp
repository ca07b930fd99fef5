/*
 * Checks the About box and the MP3 dialog it opens: their texts, sizes and fonts, the link, and
 * how they close. Widgets are looked up by object name, so renaming one in a form breaks these
 * tests. A modal dialog blocks the call that opens it, so its checks are handed to a timer
 * beforehand; the timer runs inside the dialog's own event loop, performs the checks and closes
 * the dialog, which lets the opening call return to the test.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "PaldVersion.h"
#include "app/TAboutForm.h"
#include "app/TMP3RecordingForm.h"

namespace {

// Looks through the whole widget tree below parent. A missing widget records a failure but does
// not end the test, so a caller that goes on to use the pointer must first assert that it is not
// null.
template <typename T> T *child(QWidget &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Runs check on the modal dialog once it is up, then closes it with its OK button. Arm it
// right before the call that opens the dialog.
void whenModalShows(std::function<void(QWidget &dialog)> check, int triesLeft = 200)
{
    // Looks again every 10 ms while no modal dialog is up; 200 further tries give it about two
    // seconds before the failure is recorded.
    QTimer::singleShot(10, [check, triesLeft] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog) {
            if (triesLeft > 0)
                whenModalShows(check, triesLeft - 1);
            else
                ADD_FAILURE() << "no modal dialog showed";
            return;
        }
        // An ASSERT that fails inside check leaves just that function, so the dialog is still
        // closed below and the blocked caller gets control back.
        check(*dialog);
        if (auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("BitBtn1")))
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            dialog->close();
    });
}

class InformationDialogsTest : public ::testing::Test
{
protected:
    InformationDialogsTest()
        : m_about(nullptr)
        , m_mp3(&m_about)
    {
        m_about.setMp3Form(&m_mp3);
    }

    // The order of these two members matters: m_mp3 is built with the address of m_about, and
    // being declared second it is also destroyed first.
    TAboutForm m_about;
    TMP3RecordingForm m_mp3;
};

} // namespace

TEST_F(InformationDialogsTest, AboutShowsTheVersionAtEveryShowing)
{
    const QString version = QStringLiteral("Version %1.%2.%3")
                                .arg(PALD_VERSION_MAJOR)
                                .arg(PALD_VERSION_MINOR)
                                .arg(PALD_VERSION_PATCH);
    for (int showing = 0; showing < 2; ++showing) {
        m_about.show();
        QApplication::processEvents();
        auto *label = child<QLabel>(m_about, "VersionLabel");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), version);
        EXPECT_EQ(m_about.versionText(), version);
        // A tolerance of 30 pixels is left for the margins: with the dialog 404 wide, the label
        // needs at least 374.
        EXPECT_GE(label->width(), m_about.width() - 30) << "stretched across the dialog";
        // Wiping the text makes the second pass meaningful, as the version can be there again only
        // if showing the dialog sets it anew.
        label->setText(QString());
        m_about.hide();
    }
}

TEST_F(InformationDialogsTest, AboutHasItsCaptionControlsAndSize)
{
    EXPECT_EQ(m_about.windowTitle(), QStringLiteral("About Pald Method Trainer"));
    EXPECT_EQ(m_about.size(), QSize(404, 620));
    auto *title = child<QLabel>(m_about, "Label2");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("A Pald Method CW Trainer by Orvan"));
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(title->font().pixelSize(), 16);
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(Qt::red));
    auto *credit = child<QLabel>(m_about, "Label1");
    ASSERT_NE(credit, nullptr);
    EXPECT_TRUE(credit->wordWrap());
    EXPECT_FALSE(credit->text().isEmpty());
    auto *link = child<QLabel>(m_about, "Label4");
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->toolTip(), QStringLiteral("Click here to see the Website"));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    // The label shows the bare address; the scheme is added when the link is followed, which the
    // click test relies on.
    EXPECT_FALSE(link->text().contains(QStringLiteral("://")));
    auto *picture = child<QLabel>(m_about, "Image1");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size(), QSize(105, 105));
    auto *memo = child<QPlainTextEdit>(m_about, "Memo1");
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    for (const char *topic : {"target speed", "two characters", "five minutes", "90 percent",
                              "Why it works", "How long it takes", "QSO"})
        EXPECT_TRUE(memo->toPlainText().contains(QLatin1String(topic))) << topic;
    auto *comments = child<QLabel>(m_about, "Label5");
    ASSERT_NE(comments, nullptr);
    EXPECT_EQ(comments->text(), QStringLiteral("Comments and Bug Reports to:"));
    auto *contact = child<QLabel>(m_about, "Image2");
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->size(), QSize(209, 39));
    EXPECT_FALSE(contact->pixmap().isNull());
    auto *mp3 = child<QPushButton>(m_about, "Button1");
    ASSERT_NE(mp3, nullptr);
    EXPECT_EQ(mp3->text(), QStringLiteral("MP3 Recording"));
    ASSERT_NE(child<QPushButton>(m_about, "BitBtn1"), nullptr);
}

TEST_F(InformationDialogsTest, ClickingTheAddressOpensItWithTheScheme)
{
    QList<QUrl> opened;
    // The opener is replaced so that the click is recorded in the list and no browser starts.
    m_about.setUrlOpener([&opened](const QUrl &url) { opened << url; });
    m_about.show();
    QApplication::processEvents();
    auto *link = child<QLabel>(m_about, "Label4");
    ASSERT_NE(link, nullptr);
    QTest::mouseClick(link, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl(QStringLiteral("https://") + link->text()));
    EXPECT_TRUE(opened.first().isValid());
    QTest::mouseClick(link, Qt::RightButton);
    EXPECT_EQ(opened.size(), 1) << "only the left button follows the link";
}

TEST_F(InformationDialogsTest, Mp3ButtonOpensTheMp3Dialog)
{
    m_about.show();
    QApplication::processEvents();
    bool seen = false;
    // Has to be armed before the button is clicked, because the click does not return while the
    // dialog is open.
    whenModalShows([&seen](QWidget &dialog) {
        seen = true;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("MP3 Recording Support"));
        EXPECT_EQ(dialog.size(), QSize(375, 394));
        auto *title = child<QLabel>(dialog, "Label1");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), QStringLiteral("MP3 Support"));
        EXPECT_EQ(title->font().pixelSize(), 18);
        auto *memo = child<QPlainTextEdit>(dialog, "Memo1");
        ASSERT_NE(memo, nullptr);
        EXPECT_FALSE(memo->isReadOnly());
        EXPECT_TRUE(memo->toPlainText().contains(QStringLiteral("libmp3lame0")));
        EXPECT_TRUE(memo->toPlainText().contains(QStringLiteral("WAV")));
    });
    auto *button = child<QPushButton>(m_about, "Button1");
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    // Also catches a click that opened nothing, in which case the checks above would never have
    // run.
    EXPECT_TRUE(seen);
    EXPECT_FALSE(m_mp3.isVisible());
}

TEST_F(InformationDialogsTest, OkClosesTheAboutBox)
{
    bool seen = false;
    whenModalShows([&seen](QWidget &dialog) { seen = dialog.windowTitle().startsWith("About"); });
    // Accepted proves that the OK button ended the dialog, since the helper's fallback, close(),
    // would make exec() return Rejected.
    EXPECT_EQ(m_about.exec(), QDialog::Accepted);
    EXPECT_TRUE(seen);
}
