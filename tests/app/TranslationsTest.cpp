/*
 * Checks the translations from two sides: what the running windows say under a locale, and whether
 * the translation files are complete. The window tests call useLocale() before building a window,
 * then compare its captions, messages or stored settings. captions() leaves its window open in
 * m_window, and settingsAfterUse() needs that window and closes it. The file test reads the
 * Linguist files as XML, both as they stand and after lupdate has compared them with the sources.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QXmlStreamReader>

#include "TrainerWindowFixture.h"
#include "app/TPaldMainForm.h"
#include "app/Translations.h"
#include "app/widgets/TConfigureForm.h"
#include "audio/VirtualBackend.h"
#include "audio/WaveOut.h"
#include "grading/CheckCopyContext.h"
#include "grading/widgets/CheckCopyDialog.h"
#include "recording/RecordingNames.h"
#include "settings/widgets/RadioGroup.h"

namespace {

/// The captions a learner meets first, with the object names that find them.
struct Captions
{
    QString window;
    QString setupCommand;
    QString checkCopyCommand;
    QString setup;
    QStringList setupTabs;
    QString checkCopy;
};

class TranslationsTest : public TrainerWindowFixture
{
protected:
    // Translators are installed on the application object, which outlives a single test. Left in
    // place, they would translate the windows of later tests too.
    void TearDown() override { useLocale({}); }

    /// Installs the program's translators for locale; an empty name removes them.
    void useLocale(const QString &name)
    {
        // This class owns the translators that install() returned. Each is taken off the
        // application before it is deleted, and a second call replaces the language instead of
        // stacking another on top.
        for (QTranslator *t : std::as_const(m_translators)) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        // Cleared even when nothing new is installed, since the list would otherwise keep pointers
        // to deleted translators.
        m_translators.clear();
        if (!name.isEmpty())
            m_translators = Translations::install(*qApp, QLocale(name));
    }

    /// Opens the window and its setup and Check Copy dialogs; what they are called. The
    /// window stays open in m_window.
    Captions captions()
    {
        // Assigning here would destroy an earlier window only after the new one is built, so tests
        // that call captions() again let the old window go first.
        m_window = std::make_unique<TPaldMainForm>(windowOptions(3));
        m_window->show();
        QApplication::processEvents();
        Captions c;
        c.window = m_window->windowTitle();
        c.setupCommand = child<QAction>(*m_window, "ToolButton1")->text();
        c.checkCopyCommand = child<QAction>(*m_window, "ToolButtonCheckCopy")->text();
        // Queued before showSetup(), which blocks while the dialog is open. The lambda reads the
        // captions inside that modal loop and closes the form. Capturing c by reference works
        // because showSetup() returns before c goes out of scope.
        QTimer::singleShot(0, m_window.get(), [this, &c] {
            TConfigureForm &form = m_window->configureForm();
            c.setup = form.windowTitle();
            auto *pages = child<QTabWidget>(form, "PageControl");
            // If the tab widget is missing, child() has already recorded the failure. The loop is
            // then skipped, but the form still gets closed, so the test does not hang in
            // showSetup().
            for (int i = 0; pages && i < pages->count(); ++i)
                c.setupTabs << pages->tabText(i);
            form.storeAndClose();
        });
        m_window->showSetup();
        // Building the dialog is enough to read its title; it is never shown, so nothing has to
        // close it.
        const CheckCopyDialog dialog(CheckCopyContext{}, nullptr, m_window.get());
        c.checkCopy = dialog.windowTitle();
        return c;
    }

    /// Changes two radio groups and closes the window; every stored value but the window's
    /// placement (wider captions make a wider window), as "group/key=value" lines.
    QStringList settingsAfterUse()
    {
        // The buttons are picked by index, not by caption, so the same choice is made in every
        // language.
        child<RadioGroup>(*m_window, "NoiseRadioGroup")->button(0)->click();
        child<RadioGroup>(*m_window, "CodeSpeedRadioGroup")->button(0)->click();
        // The window is closed and destroyed before the file is read, so that whatever it stores
        // on the way out is included in the comparison.
        EXPECT_TRUE(m_window->close());
        m_window.reset();
        const QString path = m_dir.filePath(QStringLiteral("trainer.ini"));
        QStringList values;
        {
            const QSettings stored(path, QSettings::IniFormat);
            for (const QString &key : stored.allKeys()) {
                if (!key.startsWith(QLatin1String("FormState/")))
                    values << key + QLatin1Char('=') + stored.value(key).toString();
            }
        }
        // Without this the second language would start from a file already holding the first one's
        // values, and the comparison could succeed for that reason alone.
        QFile::remove(path);
        return values;
    }

    QList<QTranslator *> m_translators;
    std::unique_ptr<TPaldMainForm> m_window;
};

TEST_F(TranslationsTest, EnglishAndTheCLocaleKeepTheCaptionsAsWritten)
{
    for (const char *locale : {"en_US", "en_GB", "C"}) {
        useLocale(QString::fromLatin1(locale));
        // English needs no translator, because the strings in the sources are the English
        // captions.
        EXPECT_TRUE(m_translators.isEmpty()) << locale;
        const Captions c = captions();
        EXPECT_EQ(c.window, QStringLiteral("Pald Method CW Trainer - Orvan")) << locale;
        EXPECT_EQ(c.setupCommand, QStringLiteral("Setup"));
        EXPECT_EQ(c.checkCopyCommand, QStringLiteral("Check Copy"));
        EXPECT_EQ(c.setup, QStringLiteral("Configure Codes"));
        EXPECT_EQ(
            c.setupTabs,
            (QStringList{QStringLiteral("General Setup"), QStringLiteral("Morse Character Setup"),
                         QStringLiteral("Common Words"), QStringLiteral("Key Setup")}));
        EXPECT_EQ(c.checkCopy, QStringLiteral("Check Copy"));
        m_window.reset();
    }
}

TEST_F(TranslationsTest, UnderAGermanLocaleTheWindowsSpeakGerman)
{
    useLocale(QStringLiteral("de_DE"));
    ASSERT_FALSE(m_translators.isEmpty());
    const Captions c = captions();
    EXPECT_EQ(c.window, QStringLiteral("CW-Trainer nach der Pald-Methode - Orvan"));
    EXPECT_EQ(c.setupCommand, QStringLiteral("Einstellungen"));
    EXPECT_EQ(c.checkCopyCommand, QStringLiteral("Mitschrift prüfen"));
    EXPECT_EQ(c.setup, QStringLiteral("Codes einrichten"));
    EXPECT_EQ(
        c.setupTabs,
        (QStringList{QStringLiteral("Allgemeine Einstellungen"), QStringLiteral("Morsezeichen"),
                     QStringLiteral("Häufige Wörter"), QStringLiteral("Taste und Keyer")}));
    EXPECT_EQ(c.checkCopy, QStringLiteral("Mitschrift prüfen"));
    // The names scripts and tests find the controls by stay as they are.
    EXPECT_NE(m_window->findChild<RadioGroup *>(QStringLiteral("NoiseRadioGroup")), nullptr);
    EXPECT_EQ(child<QAction>(*m_window, "ToolButton1")->objectName(),
              QStringLiteral("ToolButton1"));
}

// The message box that says no sound device opened, and the setup dialog's fist choice.
TEST_F(TranslationsTest, TheNoSoundMessageAndTheFistChoiceSpeakTheLanguage)
{
    const struct
    {
        // The expected texts are UTF-8 with letters outside ASCII, so they are decoded with
        // fromUtf8 where they are compared.
        const char *locale;
        const char *title;
        const char *text;
        const char *fist;
    } cases[] = {
        {"en_US", "No Sound", "The sound device is not open.", "Straight key Fist"},
        {"de_DE", "Kein Ton", "Das Audiogerät ist nicht geöffnet.", "Handschrift der Handtaste"},
        {"fr_FR", "Pas de son", "Le périphérique audio n'est pas ouvert.",
         "Manipulation à la pioche"},
    };
    for (const auto &c : cases) {
        useLocale(QString::fromLatin1(c.locale));
        // Nothing opens this back end. The message is asked for directly with WaveResult::NotOpen,
        // so no real sound device plays a part.
        VirtualBackend audio;
        const WaveOut out(audio);
        EXPECT_EQ(WaveOut::openFailureTitle(), QString::fromUtf8(c.title)) << c.locale;
        EXPECT_EQ(out.errorText(WaveResult::NotOpen), QString::fromUtf8(c.text)) << c.locale;
        // Built anew in each turn, after useLocale(), so that its captions are looked up in the
        // language under test.
        const TConfigureForm form(*m_store);
        const auto *fist = form.findChild<QGroupBox *>(QStringLiteral("StraightKeyFistRadioGroup"));
        ASSERT_NE(fist, nullptr);
        EXPECT_EQ(fist->title(), QString::fromUtf8(c.fist)) << c.locale;
    }
}

TEST_F(TranslationsTest, FrenchIsTheSecondLanguageAndOthersFallBackToEnglish)
{
    useLocale(QStringLiteral("fr_FR"));
    ASSERT_FALSE(m_translators.isEmpty());
    EXPECT_EQ(captions().setup, QStringLiteral("Configurer les codes"));
    // Changing translators makes Qt send language-change events to open windows. The French window
    // is gone before that, so the next captions come from a window built afresh.
    m_window.reset();
    useLocale(QStringLiteral("ja_JP"));
    EXPECT_TRUE(m_translators.isEmpty());
    // English right after French also shows that the French translators were really removed.
    EXPECT_EQ(captions().setup, QStringLiteral("Configure Codes"));
}

TEST_F(TranslationsTest, TranslatedCaptionsStoreTheSameSettings)
{
    useLocale(QStringLiteral("en_US"));
    // Called for its side effect: it opens the window that settingsAfterUse() works on. The
    // captions themselves are not needed.
    captions();
    const QStringList english = settingsAfterUse();
    // Guards the comparison below, which two empty or nearly empty lists would also pass.
    ASSERT_GT(english.size(), 20);
    useLocale(QStringLiteral("de_DE"));
    captions();
    EXPECT_EQ(settingsAfterUse(), english);
}

TEST_F(TranslationsTest, RecordingFailuresReachTheGermanWindowInGerman)
{
    useLocale(QStringLiteral("de_DE"));
    ASSERT_FALSE(m_translators.isEmpty());
    m_window = std::make_unique<TPaldMainForm>(windowOptions(3));
    m_window->show();
    const struct
    {
        // A path below the temporary folder. The full path takes the place of %1 in message, so
        // the second case expects the chosen path followed by ".wav".
        const char *name;
        // Title and text joined by ": ", as the fixture's message handler stores them.
        const char *message;
    } cases[] = {
        // Refused by the recorder: the copy text would overwrite the audio (its name links
        // to the audio file).
        {"take.wav",
         "Audiodatei aufnehmen: Die Mitschrift zu \"%1\" würde die Audiodatei "
         "selbst überschreiben."},
        // Refused by the file system: the folder is missing.
        {"no-such-folder/take",
         "Audiodatei aufnehmen: Die Audiodatei \"%1.wav\" kann nicht "
         "angelegt werden."},
    };
    // Sets up the first case: an empty take.wav, and a take.txt that links to it. Writing the copy
    // text to take.txt would then write into the audio file. The second case needs no preparation,
    // since its folder is simply never made.
    QFile audio(m_dir.filePath(QStringLiteral("take.wav")));
    ASSERT_TRUE(audio.open(QIODevice::WriteOnly));
    audio.close();
    ASSERT_TRUE(QFile::link(audio.fileName(), m_dir.filePath(QStringLiteral("take.txt"))));
    for (const auto &c : cases) {
        // Emptied for each case, so that the count of one below refers to this recording alone.
        m_messages.clear();
        const QString chosen = m_dir.filePath(QString::fromUtf8(c.name));
        m_window->recordAudioFile(chosen, RecordingType::Wav);
        // Recording failures reach the window from the event loop.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_messages.isEmpty(); }, 5000)) << c.name;
        ASSERT_EQ(m_messages.size(), 1) << c.name;
        // Only the beginning is compared, which leaves room for further detail after the sentence.
        EXPECT_TRUE(m_messages[0].startsWith(QString::fromUtf8(c.message).arg(chosen)))
            << qPrintable(m_messages[0]);
    }
}

/// The messages of a Linguist file whose translation is missing or broken.
QStringList faultsIn(const QString &path)
{
    QStringList faults;
    QFile file(path);
    // An unreadable file is reported as a fault, because an empty list would count as a complete
    // translation.
    if (!file.open(QIODevice::ReadOnly))
        return {path + QStringLiteral(": cannot be read")};
    // Matches numbered places such as %1 or %12, and %n, the count in plural messages.
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+|n)"));
    const auto placeholders = [](const QString &text) {
        QStringList found;
        for (auto it = placeholder.globalMatch(text); it.hasNext();)
            found << it.next().captured();
        // A translation may reorder or repeat its places, so only the set is compared. "%1 of %2"
        // and "%2 of %1" both give {%1, %2}.
        found.sort();
        found.removeDuplicates();
        return found;
    };
    QXmlStreamReader xml(&file);
    // Holds the text of the latest source element. In a Linguist message it comes before the
    // translation, so it is the right partner when the translation is reached.
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            // These entries belong to strings no longer in the sources, so a missing translation
            // there is no fault.
            if (type == QLatin1String("vanished") || type == QLatin1String("obsolete")) {
                xml.skipCurrentElement();
                continue;
            }
            QStringList forms;
            const bool unfinished = type == QLatin1String("unfinished");
            // Collects the translation's forms up to its closing tag: a plain message gives one, a
            // plural message one per numerusform. readElementText() consumes the closing tag of
            // each numerusform, so the loop does not meet it.
            while (xml.readNext() != QXmlStreamReader::EndElement
                   || xml.name() != QLatin1String("translation")) {
                // The line breaks and indentation between plural forms are text as well; without
                // the whitespace test they would be taken for forms.
                if (xml.isCharacters() && !xml.isWhitespace())
                    forms << xml.text().toString();
                else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
                    forms << xml.readElementText();
                // A file that is cut off or malformed never delivers the closing tag, and without
                // this exit the loop would not end.
                if (xml.atEnd())
                    break;
            }
            // An empty plain translation has no form at all and is caught here. One marked
            // unfinished is reported even if it has text.
            if (unfinished || forms.isEmpty())
                faults << QStringLiteral("untranslated: ") + source;
            for (const QString &form : std::as_const(forms)) {
                // Every plural form is checked by itself. An empty numerusform does enter the
                // list, so it is reported here as broken, not above as untranslated.
                if (form.trimmed().isEmpty() || placeholders(form) != placeholders(source))
                    faults << QStringLiteral("broken: ") + source + QStringLiteral(" -> ") + form;
            }
        }
    }
    // The reader also counts as being at its end after a syntax error. Without this check, a file
    // broken halfway would pass on the strength of its first half.
    if (xml.hasError())
        faults << path + QStringLiteral(": ") + xml.errorString();
    return faults;
}

TEST(TranslationFiles, EveryStringOfTheSourcesIsTranslatedInEveryLanguage)
{
    const QDir folder(QStringLiteral(PALD_TRANSLATIONS_DIR));
    const QStringList files = folder.entryList({QStringLiteral("pald_*.ts")}, QDir::Files);
    // With a wrong folder the list would be empty and the loop below would check nothing.
    ASSERT_GE(files.size(), 2) << "German and French at least";
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    for (const QString &name : files) {
        // The files as they stand, and as lupdate would bring them up to the sources: a
        // string added to the code without a translation shows as unfinished.
        const QString current = scratch.filePath(name);
        // lupdate rewrites the file it is given, so it works on a copy and the source tree stays
        // unchanged.
        ASSERT_TRUE(QFile::copy(folder.filePath(name), current));
        QProcess lupdate;
        lupdate.start(QStringLiteral(PALD_LUPDATE),
                      {QStringLiteral("-silent"), QStringLiteral("-no-obsolete"),
                       QStringLiteral("-locations"), QStringLiteral("none"),
                       QStringLiteral(PALD_SOURCE_DIR "/src"), QStringLiteral("-ts"), current});
        // Also false if lupdate could not be started, so a missing tool fails the test instead of
        // leaving the copy unchecked.
        ASSERT_TRUE(lupdate.waitForFinished(120000)) << qPrintable(name);
        EXPECT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().constData();
        for (const QString &path : {folder.filePath(name), current}) {
            const QStringList faults = faultsIn(path);
            EXPECT_TRUE(faults.isEmpty()) << qPrintable(name) << ":\n"
                                          << qPrintable(faults.join(QLatin1Char('\n')));
        }
    }
}

} // namespace
