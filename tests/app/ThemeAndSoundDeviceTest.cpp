#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextBrowser>
#include <QTimer>

#include "AppTestSupport.h"
#include "TrainerWindowFixture.h"
#include "app/AppTheme.h"
#include "app/DesktopColorScheme.h"
#include "app/TPaldMainForm.h"
#include "app/widgets/TConfigureForm.h"
#include "audio/OutputDevices.h"
#include "grading/CheckCopyContext.h"
#include "grading/CopyMarkup.h"
#include "grading/widgets/CheckCopyDialog.h"

namespace {

// The relative luminance and contrast ratio of the web's accessibility rules.
double luminance(const QColor &c)
{
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every colour the markup names.
QList<QColor> markupColours(const QString &html)
{
    QList<QColor> colours;
    static const QRegularExpression colour(QStringLiteral("color:\\s*(#[0-9a-fA-F]{6})"));
    for (auto it = colour.globalMatch(html); it.hasNext();)
        colours << QColor(it.next().captured(1));
    return colours;
}

class ThemeAndSoundDeviceTest : public TrainerWindowFixture
{
protected:
    void chooseInSetup(TPaldMainForm &window, const char *combo, int index)
    {
        QTimer::singleShot(0, &window, [&window, combo, index] {
            window.configureForm()
                .findChild<QComboBox *>(QLatin1String(combo))
                ->setCurrentIndex(index);
            window.configureForm().storeAndClose();
        });
        window.showSetup();
        // The widgets take the new palette from the events it sends.
        QCoreApplication::processEvents();
    }

    // The Check Copy dialog's marks, read from what it shows, against its background.
    void expectReadableMarks(TPaldMainForm &window, const char *theme)
    {
        CheckCopyContext context;
        context.sentText = "CQ DE K1ABC";
        CheckCopyDialog check(context, nullptr, &window);
        check.show();
        check.findChild<QPlainTextEdit *>(QStringLiteral("CopyEdit"))
            ->setPlainText(QStringLiteral("CQ DX K1AB IC"));
        check.gradeCopy();
        const QPalette palette = check.palette();
        int checked = 0;
        for (QTextBrowser *view : check.findChildren<QTextBrowser *>()) {
            for (const QColor &c : markupColours(view->toHtml())) {
                EXPECT_GE(contrast(c, palette.color(QPalette::Base)), 4.5)
                    << theme << " " << c.name().toStdString();
                ++checked;
            }
        }
        for (QLabel *label : check.findChildren<QLabel *>()) {
            for (const QColor &c : markupColours(label->text())) {
                EXPECT_GE(contrast(c, palette.color(QPalette::Window)), 4.5)
                    << theme << " legend " << c.name().toStdString();
                ++checked;
            }
        }
        EXPECT_GE(checked, 3) << theme << ": no marks were found";
        EXPECT_GE(contrast(palette.color(QPalette::Text), palette.color(QPalette::Base)), 4.5)
            << theme;
    }
};

} // namespace

// Dark and Light chosen in the setup dialog recolour the running program at once, and the
// copy marks stay readable in both; the start palette comes back with the window gone.
TEST_F(ThemeAndSoundDeviceTest, ThemeChosenInSetupRecoloursTheProgram)
{
    const QPalette start = QApplication::palette();
    {
        auto window = std::make_unique<TPaldMainForm>(windowOptions(1));
        window->show();
        chooseInSetup(*window, "ThemeComboBox", AppTheme::Dark);
        EXPECT_EQ(m_store->read(Setting::Theme), 2);
        EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 128);
        EXPECT_LT(window->palette().color(QPalette::Base).lightness(), 128);
        expectReadableMarks(*window, "dark");

        chooseInSetup(*window, "ThemeComboBox", AppTheme::Light);
        EXPECT_GE(QApplication::palette().color(QPalette::Window).lightness(), 128);
        EXPECT_GE(window->palette().color(QPalette::Base).lightness(), 128);
        expectReadableMarks(*window, "light");

        chooseInSetup(*window, "ThemeComboBox", AppTheme::Dark);
    }
    EXPECT_EQ(QApplication::palette(), start);

    // A window started on a stored Dark is dark from the first paint.
    m_store->write(Setting::Theme, 2);
    {
        auto window = std::make_unique<TPaldMainForm>(windowOptions(1));
        EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 128);
    }
    EXPECT_EQ(QApplication::palette(), start);
}

// The colour seen most often in a part of a picture: the background behind what is drawn.
QColor mostFrequentColour(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return QColor(best);
}

// The setup dialog in Dark, as painted: the red sound-card note reads at 4.5:1 against what is
// behind it, and the outline of an unchecked check box and radio button stands out at 3:1
// from the background around it.
TEST_F(ThemeAndSoundDeviceTest, TheDarkSetupDialogHasReadableNotesAndVisibleIndicators)
{
    auto window = std::make_unique<TPaldMainForm>(windowOptions(1));
    window->show();
    chooseInSetup(*window, "ThemeComboBox", AppTheme::Dark);
    TConfigureForm &form = window->configureForm();
    form.prepareForOpening(2, 40);
    form.show();
    QCoreApplication::processEvents();
    const QImage shot = form.grab().toImage();
    ASSERT_EQ(shot.size(), form.size()) << "drawn at one pixel per pixel";

    auto *note = form.findChild<QLabel *>(QStringLiteral("SoundCardNote"));
    ASSERT_NE(note, nullptr);
    const QRect noteArea(note->mapTo(&form, QPoint(0, 0)), note->size());
    const QColor text = note->palette().color(QPalette::WindowText);
    EXPECT_GT(text.red(), text.green() + 40) << "still a red";
    EXPECT_GE(contrast(text, mostFrequentColour(shot, noteArea)), 4.5) << text.name().toStdString();

    const struct
    {
        const char *name;
        QStyle::SubElement indicator;
    } buttons[] = {{"CallbackCheckBox", QStyle::SE_CheckBoxIndicator},
                   {"TimingRadioGroupItem1", QStyle::SE_RadioButtonIndicator}};
    for (const auto &b : buttons) {
        auto *button = form.findChild<QAbstractButton *>(QLatin1String(b.name));
        ASSERT_NE(button, nullptr) << b.name;
        ASSERT_FALSE(button->isChecked()) << b.name;
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect indicator = button->style()
                                    ->subElementRect(b.indicator, &option, button)
                                    .translated(button->mapTo(&form, QPoint(0, 0)));
        // Just left of the indicator, and the clearest pixel of its outline's left side.
        const QColor around(shot.pixel(indicator.left() - 3, indicator.center().y()));
        double outline = 1;
        for (int x = indicator.left(); x <= indicator.left() + 2; ++x)
            outline = std::max(outline,
                               contrast(QColor(shot.pixel(x, indicator.center().y())), around));
        EXPECT_GE(outline, 3.0) << b.name << " on " << around.name().toStdString();
    }
    form.storeAndClose();
}

// What each desktop says, as the fallbacks read it.
TEST(DesktopColorScheme, ReadsThePortalGnomeAndKdeAnswers)
{
    using P = DesktopColorScheme::Preference;
    EXPECT_EQ(DesktopColorScheme::fromPortalValue(1), P::Dark);
    EXPECT_EQ(DesktopColorScheme::fromPortalValue(2), P::Light);
    EXPECT_EQ(DesktopColorScheme::fromPortalValue(0), P::Unknown);
    EXPECT_EQ(DesktopColorScheme::fromGnomeText(QStringLiteral("'prefer-dark'\n")), P::Dark);
    EXPECT_EQ(DesktopColorScheme::fromGnomeText(QStringLiteral("'default'\n")), P::Light);
    EXPECT_EQ(DesktopColorScheme::fromGnomeText(QString()), P::Unknown);
    EXPECT_EQ(DesktopColorScheme::fromKdeGlobals(
                  QStringLiteral("[General]\nColorScheme=BreezeDark\n[KDE]\nx=1\n")),
              P::Dark);
    EXPECT_EQ(DesktopColorScheme::fromKdeGlobals(QStringLiteral("[General]\nColorScheme=Breeze\n")),
              P::Light);
    EXPECT_EQ(DesktopColorScheme::fromKdeGlobals(
                  QStringLiteral("[Colors:Window]\nBackgroundNormal=32,35,38\n")),
              P::Dark);
    EXPECT_EQ(DesktopColorScheme::fromKdeGlobals(QStringLiteral("[KDE]\nSingleClick=false\n")),
              P::Unknown);
}

// The window on the sound device: a stored device that has gone plays on the default one,
// and the status bar says so once; it is no error box, and OK in the setup dialog with the
// same choice does not say it again.
TEST_F(ThemeAndSoundDeviceTest, AStoredDeviceThatHasGoneIsToldOnceInTheStatusBar)
{
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        GTEST_SKIP() << "no private sound server (PULSE_SERVER is not set)";
    const QString gone = QStringLiteral("pald-test: a headset lent to a friend");
    m_store->write(Setting::SoundDevice, gone);
    TPaldMainForm::Options options = windowOptions(1);
    options.audio = nullptr; // the window opens the sound device itself
    auto window = std::make_unique<TPaldMainForm>(options);
    window->show();
    QStatusBar *status = child<QStatusBar>(*window, "StatusBar1");
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->currentMessage().contains(gone)) << status->currentMessage().toStdString();
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('\n')).toStdString();

    status->clearMessage();
    QStringList offered;
    QTimer::singleShot(0, window.get(), [&] {
        auto *devices
            = window->configureForm().findChild<QComboBox *>(QStringLiteral("SoundDeviceComboBox"));
        for (int i = 0; i < devices->count(); ++i)
            offered << devices->itemText(i);
        window->configureForm().storeAndClose();
    });
    window->showSetup();
    EXPECT_TRUE(status->currentMessage().isEmpty());
    ASSERT_GE(offered.size(), 2);
    EXPECT_EQ(offered.first(), QStringLiteral("System default"));
    EXPECT_EQ(offered.mid(1, offered.size() - 2), OutputDevices::names());
    EXPECT_TRUE(offered.constLast().contains(gone));
    EXPECT_EQ(m_store->read(Setting::SoundDevice), gone);

    // Choosing the system default moves the sound there, without a word.
    QTimer::singleShot(0, window.get(), [&] {
        window->configureForm()
            .findChild<QComboBox *>(QStringLiteral("SoundDeviceComboBox"))
            ->setCurrentIndex(0);
        window->configureForm().storeAndClose();
    });
    window->showSetup();
    EXPECT_EQ(m_store->read(Setting::SoundDevice), QString());
    EXPECT_TRUE(status->currentMessage().isEmpty());
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('\n')).toStdString();
}

// The list the setup dialog offers, on the terminal, with no window needed.
TEST(CommandLine, ListDevicesPrintsTheSystemDefaultAndEveryOutputDevice)
{
    const TrainerRun r = runTrainer({QStringLiteral("--list-devices")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    QStringList lines = r.out.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.takeLast(), QString());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("System default"));
    EXPECT_EQ(lines, OutputDevices::names());
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        EXPECT_FALSE(lines.isEmpty());
    }

    const TrainerRun extra = runTrainer({QStringLiteral("--list-devices"), QStringLiteral("x")});
    EXPECT_EQ(extra.exitCode, 2);
}
