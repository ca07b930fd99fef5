#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QDir>
#include <QFileInfo>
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
        m_list.BuildCharacterList(false, store);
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
