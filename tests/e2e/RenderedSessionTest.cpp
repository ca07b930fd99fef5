#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include "ProgramRun.h"
#include "ToneAnalysis.h"
#include "morse/CharacterList.h"
#include "recording/LameLibrary.h"
#include "settings/SettingsStore.h"

namespace {

constexpr int kWavHeader = 46;
constexpr int kTagSize = 128;
constexpr int kFramesPerSecond = ToneAnalysis::kFramesPerSecond;
constexpr int kLesson = 20;

// A one-minute lesson of random groups, fast enough to hold many characters.
QStringList lessonOptions(const QString &out, const char *seed)
{
    return {QStringLiteral("render"),    QStringLiteral("-o"),    out,
            QStringLiteral("--minutes"), QStringLiteral("1"),     QStringLiteral("--lesson"),
            QString::number(kLesson),    QStringLiteral("--wpm"), QStringLiteral("25"),
            QStringLiteral("--seed"),    QLatin1String(seed)};
}

std::uint32_t le32(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<std::uint32_t>(bytes.constData() + at);
}

std::uint16_t le16(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<std::uint16_t>(bytes.constData() + at);
}

// A complete RIFF/WAVE file of 16-bit stereo PCM at 44100 frames/s whose sizes agree with
// the file; returns its frames (empty when the file is not one).
std::vector<std::int16_t> checkedWavSamples(const QByteArray &wav)
{
    EXPECT_GT(wav.size(), kWavHeader);
    if (wav.size() <= kWavHeader)
        return {};
    EXPECT_EQ(wav.left(4), QByteArray("RIFF"));
    EXPECT_EQ(le32(wav, 4), std::uint32_t(wav.size() - 8));
    EXPECT_EQ(wav.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_EQ(le32(wav, 16), 18u);
    EXPECT_EQ(le16(wav, 20), 1u); // PCM
    EXPECT_EQ(le16(wav, 22), 2u);
    EXPECT_EQ(le32(wav, 24), std::uint32_t(kFramesPerSecond));
    EXPECT_EQ(le32(wav, 28), std::uint32_t(kFramesPerSecond * 4));
    EXPECT_EQ(le16(wav, 32), 4u);
    EXPECT_EQ(le16(wav, 34), 16u);
    EXPECT_EQ(le16(wav, 36), 0u);
    EXPECT_EQ(wav.mid(38, 4), QByteArray("data"));
    const std::uint32_t dataSize = le32(wav, 42);
    EXPECT_EQ(dataSize, std::uint32_t(wav.size() - kWavHeader));
    EXPECT_EQ(dataSize % 4, 0u);
    std::vector<std::int16_t> samples((wav.size() - kWavHeader) / 2);
    std::memcpy(samples.data(), wav.constData() + kWavHeader, samples.size() * 2);
    return samples;
}

// MPEG-1 Layer III frames at 44100 Hz from the first byte up to a 128-byte ID3v1 tag
// titled after the file; returns the number of frames (0 when the file is not one).
int checkedMp3Frames(const QByteArray &mp3, const QByteArray &title)
{
    static constexpr int kKbps[16]
        = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    const qsizetype end = mp3.size() - kTagSize;
    EXPECT_GT(end, 0);
    qsizetype at = 0;
    int frames = 0;
    while (at + 4 <= end) {
        const auto *h = reinterpret_cast<const std::uint8_t *>(mp3.constData() + at);
        const bool sync = h[0] == 0xff && (h[1] & 0xe0) == 0xe0;
        const bool mpeg1Layer3 = ((h[1] >> 3) & 3) == 3 && ((h[1] >> 1) & 3) == 1;
        const int kbps = kKbps[h[2] >> 4];
        const bool at44100 = ((h[2] >> 2) & 3) == 0;
        if (!sync || !mpeg1Layer3 || kbps == 0 || !at44100) {
            ADD_FAILURE() << "no frame header at byte " << at << " of " << end;
            return 0;
        }
        at += 144 * kbps * 1000 / kFramesPerSecond + ((h[2] >> 1) & 1);
        ++frames;
    }
    EXPECT_EQ(at, end) << "the last frame runs into the tag";
    const QByteArray tag = mp3.right(kTagSize);
    EXPECT_TRUE(tag.startsWith("TAG"));
    EXPECT_EQ(tag.mid(3, 30), title.leftJustified(30, '\0'));
    return frames;
}

class RenderedSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const SettingsStore store(path(QStringLiteral("defaults.ini")));
        m_list.buildCharacterList(false, store);
        ASSERT_GT(m_list.size(), kLesson);
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Every character's code and what it stands for, the word gap aside.
    std::map<std::string, std::string> codes() const
    {
        std::map<std::string, std::string> codes;
        for (int i = 1; i < m_list.size(); ++i)
            codes.emplace(m_list.at(i).code, m_list.at(i).display);
        return codes;
    }

    // Renders into a folder of its own; returns the audio and the copy text.
    std::pair<QByteArray, QByteArray> renderIn(const QString &folder, const QString &file,
                                               const char *seed)
    {
        EXPECT_TRUE(QDir(m_dir.path()).mkpath(folder));
        const QString out = path(folder + QLatin1Char('/') + file);
        const ProgramRun run = runProgram(lessonOptions(out, seed));
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
        const QString text = QFileInfo(out).path() + QLatin1Char('/')
            + QFileInfo(out).completeBaseName() + QStringLiteral(".txt");
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("Wrote %1 (01:0").arg(out)))
            << qPrintable(run.out);
        EXPECT_TRUE(run.out.endsWith(QStringLiteral(") and %1\n").arg(text)))
            << qPrintable(run.out);
        QStringList expected{QFileInfo(text).fileName(), file};
        expected.sort();
        EXPECT_EQ(folderEntries(path(folder)).join(QLatin1Char(' ')),
                  expected.join(QLatin1Char(' ')));
        return {fileBytes(out), fileBytes(text)};
    }

    QTemporaryDir m_dir;
    CharacterList m_list;
};

// A text file with nothing to send is refused as an empty word list is: one line, status 2,
// and no recording of nothing.
TEST_F(RenderedSessionTest, MaterialWithNothingToSendIsRefused)
{
    ASSERT_TRUE(writeFileBytes(path(QStringLiteral("empty.txt")), QByteArray()));
    ASSERT_TRUE(writeFileBytes(path(QStringLiteral("blank.txt")), " \r\n\n\t\n"));
    const QString out = path(QStringLiteral("nothing.wav"));
    const QStringList before = folderEntries(m_dir.path());
    const QStringList cases[] = {
        {QStringLiteral("--text"), path(QStringLiteral("empty.txt"))},
        {QStringLiteral("--text"), path(QStringLiteral("blank.txt"))},
        {QStringLiteral("--words"), path(QStringLiteral("empty.txt"))},
    };
    for (const QStringList &material : cases) {
        const QString shown = material.join(QLatin1Char(' '));
        const ProgramRun run = runProgram(
            QStringList{QStringLiteral("render"), QStringLiteral("-o"), out} + material);
        EXPECT_EQ(run.exitCode, 2) << qPrintable(shown);
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << qPrintable(shown) << qPrintable(run.err);
        EXPECT_TRUE(run.err.startsWith(QLatin1String("render: nothing to play in")))
            << qPrintable(run.err);
        EXPECT_TRUE(run.out.isEmpty()) << qPrintable(run.out);
        EXPECT_EQ(folderEntries(m_dir.path()).join(QLatin1Char(' ')), before.join(QLatin1Char(' ')))
            << qPrintable(shown);
    }
}

} // namespace

// What the listener hears is the copy text written beside it: copying the render by ear
// gives exactly that text, and grading that copy scores full marks.
TEST_F(RenderedSessionTest, WavSaysWhatItsCopyTextSays)
{
    const auto [wav, text] = renderIn(QStringLiteral("wav"), QStringLiteral("lesson.wav"), "7");
    const std::vector<std::int16_t> samples = checkedWavSamples(wav);
    const std::int64_t frames = ToneAnalysis::framesIn(samples);
    // The session length, then the characters in flight played out.
    EXPECT_GE(frames, 60 * kFramesPerSecond);
    EXPECT_LT(frames, 62 * kFramesPerSecond);

    ASSERT_TRUE(text.endsWith('\n'));
    const QByteArray sent = text.simplified();
    EXPECT_GT(sent.size(), 100);
    std::set<char> lesson;
    for (int i = 1; i <= kLesson; ++i)
        lesson.insert(m_list.at(i).display.at(0));
    for (const char c : sent)
        EXPECT_TRUE(c == ' ' || lesson.count(c)) << "'" << c << "' is not in the lesson";

    const std::string heard = ToneAnalysis::copyByEar(samples, codes());
    EXPECT_EQ(heard, sent.toStdString());

    const QString copy = path(QStringLiteral("copy.txt"));
    ASSERT_TRUE(writeFileBytes(copy, QByteArray::fromStdString(heard) + '\n'));
    const ProgramRun grade
        = runProgram({QStringLiteral("grade"), path(QStringLiteral("wav/lesson.txt")), copy});
    EXPECT_EQ(grade.exitCode, 0) << qPrintable(grade.err);
    EXPECT_TRUE(grade.out.startsWith(QStringLiteral("Score: 100.0%\n"))) << qPrintable(grade.out);
}

// A seed makes a session repeatable in either format; another seed gives another session.
// The WAV and MP3 renders of one seed are the same session, so their copy texts agree.
TEST_F(RenderedSessionTest, SeedRepeatsTheSessionInBothFormats)
{
    struct Format
    {
        const char *file;
        bool mp3;
    };
    const Format formats[] = {{"lesson.wav", false}, {"lesson.mp3", true}};
    QByteArray copyOfSeed42;
    for (const Format &f : formats) {
        if (f.mp3 && !LameLibrary().available()) {
            std::printf("the LAME library is not installed; MP3 not checked\n");
            continue;
        }
        const QString file = QLatin1String(f.file);
        const auto first = renderIn(file + QStringLiteral("-a"), file, "42");
        const auto again = renderIn(file + QStringLiteral("-b"), file, "42");
        const auto other = renderIn(file + QStringLiteral("-c"), file, "43");
        EXPECT_TRUE(first.first == again.first) << f.file;
        EXPECT_EQ(first.second, again.second) << f.file;
        EXPECT_FALSE(first.first == other.first) << f.file;
        EXPECT_NE(first.second, other.second) << f.file;
        if (copyOfSeed42.isEmpty())
            copyOfSeed42 = first.second;
        EXPECT_EQ(first.second, copyOfSeed42) << f.file;

        for (const QByteArray &audio : {first.first, other.first}) {
            if (f.mp3) {
                // 1152 frames of sound each, about a minute, with the encoder's delay.
                const int mp3Frames = checkedMp3Frames(audio, "lesson");
                EXPECT_GE(mp3Frames * 1152, 60 * kFramesPerSecond);
                EXPECT_LT(mp3Frames * 1152, 63 * kFramesPerSecond);
            } else {
                const std::int64_t frames = ToneAnalysis::framesIn(checkedWavSamples(audio));
                EXPECT_GE(frames, 60 * kFramesPerSecond);
            }
        }
    }
}

// Grading the render's own copy text: against itself full marks, against nothing none, and
// a partial copy in between, as a learner's copy would be graded.
TEST_F(RenderedSessionTest, GradingTheRenderedCopy)
{
    const auto rendered = renderIn(QStringLiteral("g"), QStringLiteral("lesson.wav"), "3");
    const QString sent = path(QStringLiteral("g/lesson.txt"));
    const QList<QByteArray> words = rendered.second.simplified().split(' ');
    ASSERT_GT(words.size(), 4);
    QByteArray everyOther;
    for (qsizetype i = 0; i < words.size(); i += 2)
        everyOther += words[i] + ' ';
    struct Case
    {
        const char *name;
        QByteArray copy;
        const char *score; // the first line, or "" for anything strictly between
    };
    const Case cases[] = {
        {"itself", rendered.second, "Score: 100.0%"},
        {"upper case", rendered.second.toUpper(), "Score: 100.0%"},
        {"empty", QByteArray(), "Score: 0.0%"},
        {"every other word", everyOther, ""},
    };
    for (const Case &c : cases) {
        const QString copy = path(QStringLiteral("copy.txt"));
        ASSERT_TRUE(writeFileBytes(copy, c.copy));
        const ProgramRun run = runProgram({QStringLiteral("grade"), sent, copy});
        EXPECT_EQ(run.exitCode, 0) << c.name << qPrintable(run.err);
        EXPECT_TRUE(run.err.isEmpty()) << c.name << qPrintable(run.err);
        const QString first = run.out.section(QLatin1Char('\n'), 0, 0);
        if (*c.score) {
            EXPECT_EQ(first, QLatin1String(c.score)) << c.name;
        } else {
            bool ok = false;
            const double score = first.mid(7, first.indexOf(QLatin1Char('%')) - 7).toDouble(&ok);
            EXPECT_TRUE(first.startsWith(QLatin1String("Score: ")) && ok)
                << c.name << qPrintable(first);
            EXPECT_GT(score, 20) << c.name;
            EXPECT_LT(score, 80) << c.name;
        }
    }
}

// A bad render command line leaves an earlier file of the same name as it was and adds no
// copy text; the reason is one line on stderr.
TEST_F(RenderedSessionTest, BadRenderKeepsTheEarlierFile)
{
    const QString out = path(QStringLiteral("keep.mp3"));
    ASSERT_TRUE(writeFileBytes(out, "earlier"));
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("folder.wav")));
    const QString words = path(QStringLiteral("folder.wav"));
    struct Case
    {
        QStringList args;
        const char *named; // a word the message must contain
    };
    const Case cases[] = {
        {{QStringLiteral("--minutes"), QStringLiteral("61")}, "--minutes"},
        {{QStringLiteral("--lesson"), QStringLiteral("1")}, "--lesson"},
        {{QStringLiteral("--pitch")}, "--pitch"},
        {{QStringLiteral("--qso"), path(QStringLiteral("absent.txt"))}, "absent.txt"},
        {{QStringLiteral("--words"), words}, "folder.wav"},
        {{QStringLiteral("--seed"), QStringLiteral("many")}, "--seed"},
    };
    const QStringList before = folderEntries(m_dir.path());
    for (const Case &c : cases) {
        const ProgramRun run
            = runProgram(QStringList{QStringLiteral("render"), QStringLiteral("-o"), out} + c.args);
        const QString shown = c.args.join(QLatin1Char(' '));
        EXPECT_EQ(run.exitCode, 2) << qPrintable(shown);
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << qPrintable(shown) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.named))) << qPrintable(run.err);
        EXPECT_TRUE(run.out.isEmpty()) << qPrintable(run.out);
        EXPECT_EQ(fileBytes(out), QByteArray("earlier")) << qPrintable(shown);
        EXPECT_EQ(folderEntries(m_dir.path()).join(QLatin1Char(' ')), before.join(QLatin1Char(' ')))
            << qPrintable(shown);
    }
    // An output that is a folder is refused the same way.
    const ProgramRun run = runProgram({QStringLiteral("render"), QStringLiteral("-o"), words,
                                       QStringLiteral("--minutes"), QStringLiteral("1")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << qPrintable(run.err);
    EXPECT_TRUE(folderEntries(words).isEmpty());
    EXPECT_EQ(folderEntries(m_dir.path()).join(QLatin1Char(' ')), before.join(QLatin1Char(' ')));
}

namespace {

// A render started and left running, for what happens to it from outside.
class RunningRender
{
public:
    RunningRender(const QStringList &args, const QString &tmp, std::function<void()> inChild = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), tmp);
        m_process.setProcessEnvironment(env);
        if (inChild)
            m_process.setChildProcessModifier(std::move(inChild));
        m_process.start(QStringLiteral(PALD_TRAINER_EXE),
                        QStringList{QStringLiteral("render")} + args);
    }

    // True once the program holds a file open in folder: its audio is being written.
    bool waitUntilWritingIn(const QString &folder)
    {
        const QString fds = QStringLiteral("/proc/%1/fd").arg(m_process.processId());
        const QString prefix = folder + QLatin1Char('/');
        for (int i = 0; i < 6000 && m_process.state() != QProcess::NotRunning; ++i) {
            for (int fd = 0; fd < 256; ++fd) {
                char target[4096];
                const ssize_t n
                    = ::readlink(QFile::encodeName(fds + QStringLiteral("/%1").arg(fd)).constData(),
                                 target, sizeof target);
                if (n > 0 && QFile::decodeName(QByteArray(target, n)).startsWith(prefix))
                    return true;
            }
            m_process.waitForFinished(10);
        }
        return false;
    }

    qint64 pid() const { return m_process.processId(); }

    ProgramRun finish()
    {
        if (!m_process.waitForFinished(180000))
            m_process.kill();
        m_process.waitForFinished(5000);
        return {m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1,
                QString::fromLocal8Bit(m_process.readAllStandardOutput()),
                QString::fromLocal8Bit(m_process.readAllStandardError())};
    }

private:
    QProcess m_process;
};

// True where the folder's file system gives unnamed files (then not even a kill leaves one).
bool unnamedFilesIn(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

// A render that cannot put both files in place leaves every existing file as it was: a folder
// in the way of the copy text, or a name that would give the copy text the audio's name.
TEST_F(RenderedSessionTest, FailedRenderLeavesExistingFilesAsTheyWere)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("a.txt")));
    ASSERT_TRUE(writeFileBytes(path(QStringLiteral("a.wav")), "precious audio"));
    ASSERT_TRUE(writeFileBytes(path(QStringLiteral("same.mp3.txt")), "precious text"));
    const QStringList before = folderEntries(m_dir.path());
    const struct
    {
        const char *output;
        const char *named;
    } cases[] = {{"a.wav", "a.txt"}, {"same.mp3.txt", ".wav or .mp3"}};
    for (const auto &c : cases) {
        const ProgramRun run = runProgram({QStringLiteral("render"), QStringLiteral("-o"),
                                           path(QLatin1String(c.output)),
                                           QStringLiteral("--minutes"), QStringLiteral("1")});
        EXPECT_EQ(run.exitCode, 2) << c.output;
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.named))) << qPrintable(run.err);
        EXPECT_EQ(fileBytes(path(QStringLiteral("a.wav"))), QByteArray("precious audio"));
        EXPECT_EQ(fileBytes(path(QStringLiteral("same.mp3.txt"))), QByteArray("precious text"));
        EXPECT_EQ(folderEntries(m_dir.path()), before);
        EXPECT_TRUE(folderEntries(path(QStringLiteral("a.txt"))).isEmpty());
    }
}

// TERM, INT and HUP stop a long render in order: nothing beside the target, no settings copy
// in the temporary folder, and the conventional status 128 + N. Where the file system gives
// unnamed files, not even KILL leaves anything behind.
TEST_F(RenderedSessionTest, SignalsStopTheRenderAndLeaveNothingBehind)
{
    const QString out = path(QStringLiteral("out"));
    const QString tmp = path(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(out));
    ASSERT_TRUE(QDir().mkpath(tmp));
    ASSERT_TRUE(writeFileBytes(out + QStringLiteral("/long.wav"), "earlier"));
    const int stopSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGKILL};
    for (const int signal : stopSignals) {
        SCOPED_TRACE(signal);
        if (signal == SIGKILL && !unnamedFilesIn(out)) {
            std::printf("no unnamed files in %s; KILL not checked\n", qPrintable(out));
            continue;
        }
        RunningRender render({QStringLiteral("-o"), out + QStringLiteral("/long.wav"),
                              QStringLiteral("--minutes"), QStringLiteral("60"),
                              QStringLiteral("--qrm")},
                             tmp);
        ASSERT_TRUE(render.waitUntilWritingIn(out));
        ASSERT_EQ(::kill(pid_t(render.pid()), signal), 0);
        const ProgramRun run = render.finish();
        if (signal == SIGKILL) {
            EXPECT_EQ(run.exitCode, -1);
        } else {
            EXPECT_EQ(run.exitCode, 128 + signal) << qPrintable(run.err);
            EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << qPrintable(run.err);
            EXPECT_TRUE(run.err.contains(QLatin1String("nothing was written")))
                << qPrintable(run.err);
        }
        EXPECT_EQ(folderEntries(out), QStringList{QStringLiteral("long.wav")});
        EXPECT_EQ(fileBytes(out + QStringLiteral("/long.wav")), QByteArray("earlier"));
        EXPECT_TRUE(folderEntries(tmp).isEmpty()) << qPrintable(folderEntries(tmp).join(' '));
    }
}

// A signal that comes while the program is still starting stops the render as one that
// comes later does: it says so and leaves nothing. (The child gets the signal pending, as
// one that arrives in the first milliseconds would be.)
TEST_F(RenderedSessionTest, SignalWhileTheRenderStartsIsReportedAsAStop)
{
    const QString out = path(QStringLiteral("early"));
    ASSERT_TRUE(QDir().mkpath(out));
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        RunningRender render({QStringLiteral("-o"), out + QStringLiteral("/early.wav"),
                              QStringLiteral("--minutes"), QStringLiteral("1")},
                             out, [signal] {
                                 sigset_t held;
                                 sigemptyset(&held);
                                 sigaddset(&held, signal);
                                 ::sigprocmask(SIG_BLOCK, &held, nullptr);
                                 ::raise(signal);
                             });
        const ProgramRun run = render.finish();
        EXPECT_EQ(run.exitCode, 128 + signal) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(QLatin1String("stopped by SIG"))) << qPrintable(run.err);
        EXPECT_TRUE(folderEntries(out).isEmpty()) << qPrintable(folderEntries(out).join(' '));
    }
}

// The line that says what was written is what a script reads: when it cannot be printed
// the render fails, and the files, which are complete, stay.
TEST_F(RenderedSessionTest, ReportThatCannotBePrintedIsAFailure)
{
    const QString out = path(QStringLiteral("said.wav"));
    QProcess p;
    p.setStandardOutputFile(QStringLiteral("/dev/full"));
    p.start(QStringLiteral(PALD_TRAINER_EXE),
            {QStringLiteral("render"), QStringLiteral("-o"), out, QStringLiteral("--minutes"),
             QStringLiteral("1")});
    ASSERT_TRUE(p.waitForFinished(180000));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1) << qPrintable(err);
    EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << qPrintable(err);
    EXPECT_TRUE(err.contains(QLatin1String("No space left on device"))) << qPrintable(err);
    EXPECT_GT(QFileInfo(out).size(), 60 * kFramesPerSecond * 4);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("said.txt"))));
}

// A file-size limit (ulimit -f) and a full disk end the render with the system's own reason,
// and nothing is left of it.
TEST_F(RenderedSessionTest, WriteLimitsGiveTheSystemsReasonAndLeaveNothing)
{
    const QString tmp = path(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(tmp));
    const QString limited = path(QStringLiteral("limited"));
    ASSERT_TRUE(QDir().mkpath(limited));
    for (const char *file : {"big.wav", "big.mp3"}) {
        if (QByteArray(file).endsWith("mp3") && !LameLibrary().available())
            continue;
        RunningRender render({QStringLiteral("-o"),
                              limited + QLatin1Char('/') + QLatin1String(file),
                              QStringLiteral("--minutes"), QStringLiteral("60")},
                             tmp, [] {
                                 const rlimit limit{256 * 1024, 256 * 1024};
                                 ::setrlimit(RLIMIT_FSIZE, &limit);
                             });
        const ProgramRun run = render.finish();
        EXPECT_EQ(run.exitCode, 2) << file << qPrintable(run.err);
        EXPECT_EQ(run.err,
                  QStringLiteral("render: cannot write '%1/%2': File too large\n")
                      .arg(limited, QLatin1String(file)));
        EXPECT_TRUE(folderEntries(limited).isEmpty())
            << qPrintable(folderEntries(limited).join(' '));
    }

    // A small file system of its own, where the test may mount one.
    const QString small = path(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(small));
    if (::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=1m") != 0) {
        std::printf("cannot mount a small tmpfs (%s); the full disk is not checked\n",
                    std::strerror(errno));
        return;
    }
    const ProgramRun run = runProgram({QStringLiteral("render"), QStringLiteral("-o"),
                                       small + QStringLiteral("/full.wav"),
                                       QStringLiteral("--minutes"), QStringLiteral("10")});
    EXPECT_EQ(run.exitCode, 2) << qPrintable(run.err);
    EXPECT_EQ(
        run.err,
        QStringLiteral("render: cannot write '%1/full.wav': No space left on device\n").arg(small));
    EXPECT_TRUE(folderEntries(small).isEmpty()) << qPrintable(folderEntries(small).join(' '));
    ::umount2(QFile::encodeName(small).constData(), MNT_DETACH);
}

// A text or QSO far too long for the output is refused before any audio is written, with
// the limit it breaks rather than a misleading reason: the program may write only 2 MB
// here (12 s of WAV), so a render that made audio first would fail with "File too large". A QSO
// file whose other entry fits renders when that one is drawn and is refused when the long one is.
TEST_F(RenderedSessionTest, TextTooLongForTheOutputIsRefusedBeforeAnyAudio)
{
    QByteArray spaced;
    for (int i = 0; i < 1500000; ++i)
        spaced += "E ";
    const QByteArray oneLine(800000, '0');
    ASSERT_TRUE(writeFileBytes(path(QStringLiteral("huge.txt")), spaced + '\n'));
    ASSERT_TRUE(writeFileBytes(path(QStringLiteral("qso.txt")), oneLine + '\n'));
    ASSERT_TRUE(writeFileBytes(path(QStringLiteral("two.txt")), "CQ DE TEST K\n" + oneLine + '\n'));
    const QString out = path(QStringLiteral("out"));
    const QString tmp = path(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(out));
    ASSERT_TRUE(QDir().mkpath(tmp));
    const char *const kWav = "a WAV file holds at most 6 h 45 min of audio";
    const char *const kRun = "longer than the 48 h 00 min a render may last";
    const struct
    {
        const char *file;
        const char *material;
        const char *says;
    } cases[] = {{"huge.wav", "--text=huge.txt", kWav},
                 {"huge.mp3", "--text=huge.txt", kRun},
                 {"qso.wav", "--qso=qso.txt", kWav},
                 {"qso.mp3", "--qso=qso.txt", kRun}};
    const auto limited = [] {
        const rlimit limit{2 * 1024 * 1024, 2 * 1024 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        if (QByteArray(c.file).endsWith("mp3") && !LameLibrary().available())
            continue;
        const QString material = QLatin1String(c.material);
        const QString name = material.section(QLatin1Char('='), 1);
        RunningRender render({QStringLiteral("-o"), out + QLatin1Char('/') + QLatin1String(c.file),
                              material.section(QLatin1Char('='), 0, 0), path(name)},
                             tmp, limited);
        const ProgramRun run = render.finish();
        EXPECT_EQ(run.exitCode, 2) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.says))) << qPrintable(run.err);
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << qPrintable(run.err);
        EXPECT_TRUE(folderEntries(out).isEmpty());
    }
    // Seeds 1 and 3 draw the long and the short QSO of two.txt.
    for (const char *seed : {"1", "3"}) {
        RunningRender render({QStringLiteral("-o"), out + QStringLiteral("/two.wav"),
                              QStringLiteral("--qso"), path(QStringLiteral("two.txt")),
                              QStringLiteral("--seed"), QLatin1String(seed)},
                             tmp, limited);
        const ProgramRun run = render.finish();
        if (seed == std::string("3")) {
            EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
            EXPECT_EQ(fileBytes(out + QStringLiteral("/two.txt")), QByteArray(" cq de test k\n"));
        } else {
            EXPECT_EQ(run.exitCode, 2) << qPrintable(run.err);
            EXPECT_TRUE(run.err.contains(QLatin1String(kWav))) << qPrintable(run.err);
            EXPECT_TRUE(folderEntries(out).isEmpty());
        }
    }
}

namespace {

// Runs the built program with arguments as raw bytes, as a shell passes a name in another
// encoding (QProcess would convert them). Output goes through files in folder.
ProgramRun runWithRawArguments(const std::vector<QByteArray> &args, const QString &folder)
{
    const QByteArray outFile = QFile::encodeName(folder + QStringLiteral("/raw-out"));
    const QByteArray errFile = QFile::encodeName(folder + QStringLiteral("/raw-err"));
    std::vector<QByteArray> all{QByteArray(PALD_TRAINER_EXE)};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (QByteArray &arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(outFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ProgramRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                   QString::fromLocal8Bit(fileBytes(QFile::decodeName(outFile))),
                   QString::fromLocal8Bit(fileBytes(QFile::decodeName(errFile)))};
    ::unlink(outFile.constData());
    ::unlink(errFile.constData());
    return run;
}

} // namespace

// A file name that is not UTF-8 (an old Latin-1 name) is used as given: the practice text and
// the files to grade are found, and the output gets exactly the name given.
TEST_F(RenderedSessionTest, NamesInAnotherEncodingAreTakenAsGiven)
{
    const QByteArray folder = QFile::encodeName(m_dir.path());
    const QByteArray latin1 = folder + "/caf\xe9.txt";
    const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "CQ TEST\n", 8), 8);
    ::close(fd);

    const ProgramRun render = runWithRawArguments(
        {"render", "-o", folder + "/out.wav", "--text", latin1, "--seed", "1"}, m_dir.path());
    EXPECT_EQ(render.exitCode, 0) << qPrintable(render.err);
    EXPECT_EQ(fileBytes(path(QStringLiteral("out.txt"))), QByteArray("cq test\n"));

    const ProgramRun grade = runWithRawArguments({"grade", latin1, latin1}, m_dir.path());
    EXPECT_EQ(grade.exitCode, 0) << qPrintable(grade.err);
    EXPECT_TRUE(grade.out.startsWith(QStringLiteral("Score: 100.0%\n"))) << qPrintable(grade.out);

    // Written under exactly the bytes given, twice: the second replaces the first.
    const QByteArray odd = folder + "/\xff\xfe.wav";
    for (const char *wpm : {"20", "40"}) {
        const ProgramRun run = runWithRawArguments(
            {"render", "-o", odd, "--text", latin1, "--wpm", wpm}, m_dir.path());
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
        struct stat audio;
        ASSERT_EQ(::stat(odd.constData(), &audio), 0) << wpm;
        EXPECT_GT(audio.st_size, 46) << wpm;
        const int text = ::open((folder + "/\xff\xfe.txt").constData(), O_RDONLY);
        ASSERT_GE(text, 0);
        char copy[16] = {};
        EXPECT_EQ(::read(text, copy, sizeof copy), 8);
        ::close(text);
        EXPECT_EQ(QByteArray(copy), QByteArray("cq test\n"));
    }
    // Nothing else: no work folder stays behind.
    EXPECT_EQ(folderEntries(m_dir.path()),
              (QStringList{QStringLiteral("out.txt"), QStringLiteral("out.wav")}));
    // Qt cannot remove what it cannot name.
    for (const QByteArray &name : {latin1, odd, folder + "/\xff\xfe.txt"})
        EXPECT_EQ(::unlink(name.constData()), 0);
}
