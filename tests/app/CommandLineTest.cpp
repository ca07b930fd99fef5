/*
 * Runs the trainer program with a list of arguments and judges it from outside: by its exit code,
 * its two output streams and the files it leaves behind. runTrainer hands all but the files back
 * in one TrainerRun, so no test looks inside the program. Three exit codes are told apart: 0 for a
 * request that was answered, 1 for a remote command that finds no running trainer, 2 for a command
 * line that is refused. The refusals share one table and one temporary directory, which must look
 * the same after a case as before it.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "AppTestSupport.h"
#include "PaldVersion.h"

TEST(CommandLine, VersionPrintsTheProjectVersion)
{
    const TrainerRun r = runTrainer({QStringLiteral("--version")});
    EXPECT_EQ(r.exitCode, 0);
    // The whole of stdout is compared, so an extra line, another prefix or a missing newline
    // fails. The number comes from the PALD_VERSION_STRING macro, so a new version needs no edit
    // here.
    EXPECT_EQ(r.out, QStringLiteral("Version %1\n").arg(QStringLiteral(PALD_VERSION_STRING)));
}

TEST(CommandLine, HelpListsEveryFormOfTheCommandLine)
{
    const TrainerRun r = runTrainer({QStringLiteral("--help")});
    EXPECT_EQ(r.exitCode, 0);
    // Help that was asked for belongs on stdout alone; a copy or a warning on stderr fails.
    EXPECT_TRUE(r.err.isEmpty());
    // The entries are plain substrings, placeholder included: changing the N of "--lesson N" in
    // the help text fails the test. EXPECT lets the loop go on, so one run names all the missing
    // entries. An option added to the program is covered only once it is listed here too.
    for (const char *expected : {"--start | --stop",
                                 "--version",
                                 "render -o FILE [options]",
                                 "grade SENT.txt COPY.txt",
                                 "decode FILE.wav",
                                 "--lesson N",
                                 "--wpm W",
                                 "--effective F",
                                 "--effective-mode M",
                                 "--pitch HZ",
                                 "--minutes M",
                                 "--words FILE",
                                 "--qso FILE",
                                 "--text FILE",
                                 "--signal S",
                                 "--noise S",
                                 "--qsb",
                                 "--chirp",
                                 "--straight-key",
                                 "--weighting",
                                 "--speed-dither 5|10",
                                 "--pitch-dither",
                                 "--qrm",
                                 "--alternative-order",
                                 "--favour-recent",
                                 "--callsigns",
                                 "--spoken",
                                 "--seed N"})
        EXPECT_TRUE(r.out.contains(QLatin1String(expected))) << expected;
}

TEST(CommandLine, RemoteCommandsWithoutARunningTrainerExitWithOne)
{
    for (const char *command : {"--start", "--stop"}) {
        const TrainerRun r = runTrainer({QLatin1String(command)});
        EXPECT_EQ(r.exitCode, 1) << command;
        // One newline means one finished line: a message without its newline counts 0, a message
        // of two lines counts 2. The wording is left open.
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << qPrintable(r.err);
    }
}

// Every bad command line: one line on stderr naming the problem, status 2, nothing written.
TEST(CommandLine, BadArgumentsGiveOneLineAndStatusTwoAndWriteNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A usable output path, so that a case built on it is refused for the arguments that follow.
    // Were such a case accepted by mistake, the file would appear and the directory check below
    // would find it.
    const QString out = dir.filePath(QStringLiteral("out.wav"));
    const QString text = dir.filePath(QStringLiteral("talk.txt"));
    // Serves as material for --text, --words and --qso, and is the one file that may be in the
    // directory. Its bytes are compared again after each case.
    ASSERT_TRUE(writeBytes(text, "cq cq de test\n"));
    struct Case
    {
        QStringList args;
        const char *named; // a word the message must contain
    };
    // A row is refused for an unknown word, a missing or repeated part, a value not on offer, or
    // options that exclude each other. --speed-dither shows two of these: 7 is not one of the 5|10
    // that the help offers, while 5 is, and is refused because --effective 1/2 stands beside it.
    const Case cases[] = {
        {{QStringLiteral("--bogus")}, "--bogus"},
        {{QStringLiteral("frobnicate")}, "frobnicate"},
        {{QStringLiteral("--version"), QStringLiteral("extra")}, "extra"},
        {{QStringLiteral("--start"), QStringLiteral("now")}, "now"},
        {{QStringLiteral("render")}, "-o FILE"},
        {{QStringLiteral("render"), QStringLiteral("-o")}, "-o"},
        {{QStringLiteral("render"), QStringLiteral("-o"), dir.filePath(QStringLiteral("a.ogg"))},
         ".wav or .mp3"},
        {{QStringLiteral("render"), QStringLiteral("-o"),
          dir.filePath(QStringLiteral("missing/a.wav"))},
         "does not exist"},
        {{QStringLiteral("render"), QStringLiteral("-o"), out, QStringLiteral("-o"),
          dir.filePath(QStringLiteral("second.wav"))},
         "-o given twice"},
        {{QStringLiteral("render"), QStringLiteral("-o"), out, QStringLiteral("--wpm"),
          QStringLiteral("23")},
         "--wpm"},
        {{QStringLiteral("render"), QStringLiteral("-o"), out, QStringLiteral("--wpm=85")},
         "--wpm"},
        {{QStringLiteral("render"), QStringLiteral("-o"), out, QStringLiteral("--pitch"),
          QStringLiteral("200")},
         "--pitch"},
        {{QStringLiteral("render"), QStringLiteral("-o"), out, QStringLiteral("--minutes"),
          QStringLiteral("0")},
         "--minutes"},
        {{QStringLiteral("render"), QStringLiteral("-o"), out, QStringLiteral("--lesson"),
          QStringLiteral("64")},
         "--lesson"},
        {{QStringLiteral("render"), QStringLiteral("-o"), out, QStringLiteral("--effective"),
          QStringLiteral("2/3")},
         "--effective"},
        {{QStringLiteral("render"), QStringLiteral("-o"), out, QStringLiteral("--signal"),
          QStringLiteral("S8")},
         "--signal"},
        {{QStringLiteral("render"), QStringLiteral("-o"), out, QStringLiteral("--noise"),
          QStringLiteral("S4")},
         "--noise"},
        {{QStringLiteral("render"), QStringLiteral("-o"), out, QStringLiteral("--qsb"),
          QStringLiteral("medium")},
         "--qsb"},
        {{QStringLiteral("render"), QStringLiteral("-o"), out, QStringLiteral("--straight-key"),
          QStringLiteral("ugly")},
         "--straight-key"},
        {{QStringLiteral("render"), QStringLiteral("-o"), out, QStringLiteral("--speed-dither"),
          QStringLiteral("7")},
         "--speed-dither"},
        {{QStringLiteral("render"), QStringLiteral("-o"), out, QStringLiteral("--speed-dither"),
          QStringLiteral("5"), QStringLiteral("--effective"), QStringLiteral("1/2")},
         "--speed-dither"},
        {{QStringLiteral("render"), QStringLiteral("-o"), out, QStringLiteral("--seed"),
          QStringLiteral("-1")},
         "--seed"},
        {{QStringLiteral("render"), QStringLiteral("-o"), out, QStringLiteral("--chirp=yes")},
         "--chirp"},
        {{QStringLiteral("render"), QStringLiteral("-o"), out, QStringLiteral("--text"),
          dir.filePath(QStringLiteral("absent.txt"))},
         "absent.txt"},
        {{QStringLiteral("render"), QStringLiteral("-o"), out, QStringLiteral("--words"), text,
          QStringLiteral("--qso"), text},
         "only one"},
        {{QStringLiteral("render"), QStringLiteral("-o"), out, QStringLiteral("--text"), text,
          QStringLiteral("--lesson"), QStringLiteral("5")},
         "--lesson"},
        // The copy text would land on the material itself.
        {{QStringLiteral("render"), QStringLiteral("-o"), dir.filePath(QStringLiteral("talk.wav")),
          QStringLiteral("--text"), text},
         "overwrite"},
        {{QStringLiteral("grade")}, ""},
    };
    // The directory is not emptied between cases, so a file left by one case also fails the cases
    // after it; the first failure reported is the one to look at.
    for (const Case &c : cases) {
        const TrainerRun r = runTrainer(c.args);
        const QString shown = c.args.join(QLatin1Char(' '));
        EXPECT_EQ(r.exitCode, 2) << qPrintable(shown);
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << qPrintable(shown) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.named))) << qPrintable(r.err);
        // Comparing the full listing catches out.wav and second.wav as well as a leftover under a
        // name nobody thought of.
        EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("talk.txt")})
            << qPrintable(shown);
        // The listing cannot show that talk.txt was rewritten in place, so the content is compared
        // as well. This matters most for the "overwrite" row, where the output is talk.wav and its
        // copy text would be talk.txt.
        EXPECT_EQ(readBytes(text), QByteArray("cq cq de test\n")) << qPrintable(shown);
    }
}
