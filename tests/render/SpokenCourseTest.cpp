#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include "../e2e/ProgramRun.h"
#include "../recording/RecordingTestSupport.h"
#include "RenderFixture.h"
#include "WavData.h"
#include "audio/PcmFormat.h"
#include "recording/LameLibrary.h"
#include "render/SpokenAnswers.h"

// A head-copy course is checked in the files `render --spoken` writes: each one is compared
// with the render of the same seed without --spoken, which must hold exactly the same Morse,
// and what the spoken render holds beyond it must be the answers, one after each word.

namespace {

constexpr std::int64_t kRate = Pcm::kFramesPerSecond;
// Frames compared to find where the plain signal goes on after an answer.
constexpr std::size_t kWindow = 256;
// A value louder than this belongs to the speech.
constexpr int kSpeechThreshold = 300;

std::int64_t framesOfMs(int ms)
{
    return std::int64_t(ms) * kRate / 1000;
}

/// One stretch the spoken render holds beyond the plain one.
struct Answer
{
    std::int64_t at = 0; ///< its first frame in the spoken render
    std::int64_t frames = 0;
    std::int64_t speechFrom = 0; ///< first and past the last frame of the speech in it
    std::int64_t speechTo = 0;
    double rms = 0; ///< over the speech
    bool plainSilentBefore = false; ///< the plain render was silent just before it
};

/// Walks both renders (left channels) side by side: where they differ, the spoken one holds
/// an answer, which lasts until the plain signal goes on in it. *morseKept is false when the
/// spoken render holds anything else (a frame of Morse changed, an answer not at a word gap).
std::vector<Answer> answersIn(const std::vector<std::int16_t> &plain,
                              const std::vector<std::int16_t> &spoken, bool *morseKept)
{
    std::vector<Answer> answers;
    *morseKept = true;
    std::size_t i = 0;
    std::size_t j = 0;
    while (j < spoken.size()) {
        while (i < plain.size() && j < spoken.size() && plain[i] == spoken[j]) {
            ++i;
            ++j;
        }
        if (j == spoken.size())
            break;
        // The plain signal goes on with a mark, which the answer held back.
        std::size_t k = spoken.size();
        if (i < plain.size()) {
            if (plain[i] == 0)
                *morseKept = false;
            const std::size_t window = std::min(kWindow, plain.size() - i);
            for (std::size_t at = j; at + window <= spoken.size(); ++at) {
                if (std::memcmp(&spoken[at], &plain[i], window * sizeof(std::int16_t)) == 0) {
                    k = at;
                    break;
                }
            }
        }
        Answer a;
        a.at = std::int64_t(j);
        a.frames = std::int64_t(k - j);
        a.plainSilentBefore = true;
        for (std::size_t p = i >= 2000 ? i - 2000 : 0; p < std::min(i, plain.size()); ++p)
            a.plainSilentBefore = a.plainSilentBefore && plain[p] == 0;
        std::int64_t first = -1;
        std::int64_t last = -1;
        double sum = 0;
        for (std::size_t p = j; p < k; ++p) {
            if (std::abs(int(spoken[p])) > kSpeechThreshold) {
                last = std::int64_t(p);
                first = first < 0 ? last : first;
            }
        }
        a.speechFrom = first < 0 ? a.at : first;
        a.speechTo = first < 0 ? a.at : last + 1;
        for (std::int64_t p = a.speechFrom; p < a.speechTo; ++p)
            sum += double(spoken[std::size_t(p)]) * spoken[std::size_t(p)];
        a.rms = a.speechTo > a.speechFrom ? std::sqrt(sum / double(a.speechTo - a.speechFrom)) : 0;
        answers.push_back(a);
        j = k;
    }
    return answers;
}

QStringList wordsOf(const QByteArray &copy)
{
    return QString::fromUtf8(copy).split(QRegularExpression(QStringLiteral("\\s+")),
                                         Qt::SkipEmptyParts);
}

double rmsOf(const std::vector<std::int16_t> &left, std::int64_t from, std::int64_t to)
{
    double sum = 0;
    to = std::min<std::int64_t>(to, std::int64_t(left.size()));
    for (std::int64_t p = from; p < to; ++p)
        sum += double(left[std::size_t(p)]) * left[std::size_t(p)];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

class SpokenCourseTest : public RenderFixture
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    /// Runs the built program's render with env (the test's own, in English, by default).
    ProgramRun render(const QStringList &args, QProcessEnvironment env = english()) const
    {
        return runProgram(QStringList{QStringLiteral("render")} + args, env);
    }

    static QProcessEnvironment english()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
        return env;
    }

    static QProcessEnvironment german()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
        env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("de"));
        return env;
    }
};

} // namespace

// Each group (spelt) and each word (said) is followed by a pause, the voice and a pause, in
// the silence after it; every frame of Morse is the one the plain render has, and the copy
// text is what was sent, exactly as without --spoken.
TEST_F(SpokenCourseTest, EachWordIsFollowedByItsAnswerAndTheMorseIsUntouched)
{
    const QString text = path(QStringLiteral("talk.txt"));
    ASSERT_TRUE(writeFileBytes(text, "PARIS CQ DL1ABC\nDE TEST 73\n"));
    struct Case
    {
        const char *name;
        QStringList options;
        bool spelt;
    };
    const Case cases[] = {
        {"groups",
         {QStringLiteral("--lesson"), QStringLiteral("12"), QStringLiteral("--minutes"),
          QStringLiteral("1")},
         true},
        {"text", {QStringLiteral("--text"), text}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString plainFile = path(QStringLiteral("%1-plain.wav").arg(QLatin1String(c.name)));
        const QString spokenFile = path(QStringLiteral("%1-spoken.wav").arg(QLatin1String(c.name)));
        const QStringList seeded
            = c.options + QStringList{QStringLiteral("--seed"), QStringLiteral("4")};
        const ProgramRun plainRun = render(QStringList{QStringLiteral("-o"), plainFile} + seeded);
        ASSERT_EQ(plainRun.exitCode, 0) << qPrintable(plainRun.err);
        const ProgramRun spokenRun = render(
            QStringList{QStringLiteral("-o"), spokenFile, QStringLiteral("--spoken")} + seeded);
        ASSERT_EQ(spokenRun.exitCode, 0) << qPrintable(spokenRun.err);
        EXPECT_TRUE(spokenRun.err.isEmpty()) << qPrintable(spokenRun.err);

        const std::vector<std::int16_t> plain = wavLeftChannel(fileBytes(plainFile));
        const std::vector<std::int16_t> spoken = wavLeftChannel(fileBytes(spokenFile));
        bool morseKept = false;
        const std::vector<Answer> answers = answersIn(plain, spoken, &morseKept);
        EXPECT_TRUE(morseKept);

        const QByteArray plainCopy
            = fileBytes(path(QStringLiteral("%1-plain.txt").arg(QLatin1String(c.name))));
        const QByteArray spokenCopy
            = fileBytes(path(QStringLiteral("%1-spoken.txt").arg(QLatin1String(c.name))));
        const QStringList words = wordsOf(spokenCopy);
        const QStringList plainWords = wordsOf(plainCopy);
        ASSERT_GE(words.size(), 5);
        ASSERT_EQ(answers.size(), std::size_t(words.size()));
        if (c.spelt) {
            // The session ends at its length; the answers took their share of it, so fewer
            // groups were sent, the same ones, the last as far as it had come.
            ASSERT_LT(words.size(), plainWords.size());
            for (qsizetype w = 0; w + 1 < words.size(); ++w)
                EXPECT_EQ(words[w], plainWords[w]);
            EXPECT_TRUE(plainWords[words.size() - 1].startsWith(words.back()));
            EXPECT_GE(spoken.size(), std::size_t(60 * kRate));
            EXPECT_LT(spoken.size(), std::size_t(66 * kRate));
        } else {
            EXPECT_EQ(spokenCopy, plainCopy);
            EXPECT_EQ(spokenCopy, QByteArray("paris cq dl1abc de test 73\n"));
        }
        for (std::size_t n = 0; n < answers.size(); ++n) {
            const Answer &a = answers[n];
            const QString &word = words[qsizetype(n)];
            SCOPED_TRACE(testing::Message() << "answer " << n << " '" << qPrintable(word) << "'");
            const double speech = double(a.speechTo - a.speechFrom) / kRate;
            // A callsign or a number is spelt too.
            const bool spelt = c.spelt || word.contains(QRegularExpression(QStringLiteral("\\d")));
            const double shortest = spelt ? 0.25 * double(word.size()) : 0.15;
            const double longest = spelt ? 0.8 * double(word.size()) + 0.3 : 1.2;
            EXPECT_GE(speech, shortest);
            EXPECT_LE(speech, longest);
            EXPECT_GT(a.rms, 1500.0);
            // The pause before the voice (less the first frames of the mark that follows, which
            // are silent too), the pause after it, and nothing else in the answer.
            EXPECT_GE(a.speechFrom - a.at, framesOfMs(SpokenAnswers::kPauseBeforeMs) - 50);
            EXPECT_LE(a.speechFrom - a.at, framesOfMs(SpokenAnswers::kPauseBeforeMs + 20));
            EXPECT_GE(a.at + a.frames - a.speechTo, framesOfMs(SpokenAnswers::kPauseAfterMs));
            EXPECT_LE(a.at + a.frames - a.speechTo, framesOfMs(SpokenAnswers::kPauseAfterMs + 20));
            EXPECT_TRUE(n + 1 == answers.size() || a.plainSilentBefore);
        }
    }
}

// The same course renders to MP3 as to WAV: the same length and copy text, and the answers
// are heard where the WAV file has them, in silence where it has its pauses.
TEST_F(SpokenCourseTest, Mp3CourseHoldsTheSameAnswersAsTheWavCourse)
{
    if (!LameLibrary().available())
        GTEST_SKIP() << "the LAME library is not installed";
    const QStringList seeded{QStringLiteral("--lesson"),  QStringLiteral("20"),
                             QStringLiteral("--minutes"), QStringLiteral("1"),
                             QStringLiteral("--seed"),    QStringLiteral("8")};
    const QString plainFile = path(QStringLiteral("plain.wav"));
    const QString wavFile = path(QStringLiteral("course.wav"));
    const QString mp3File = path(QStringLiteral("course.mp3"));
    ASSERT_EQ(render(QStringList{QStringLiteral("-o"), plainFile} + seeded).exitCode, 0);
    for (const QString &file : {wavFile, mp3File}) {
        const ProgramRun run
            = render(QStringList{QStringLiteral("-o"), file, QStringLiteral("--spoken")} + seeded);
        ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    }
    EXPECT_EQ(fileBytes(path(QStringLiteral("course.txt"))).isEmpty(), false);
    const std::vector<std::int16_t> wav = wavLeftChannel(fileBytes(wavFile));
    bool morseKept = false;
    const std::vector<Answer> answers
        = answersIn(wavLeftChannel(fileBytes(plainFile)), wav, &morseKept);
    ASSERT_GE(answers.size(), 5U);

    const std::vector<std::int16_t> stereo
        = RecordingTest::decodedSamples(mp3File, path(QStringLiteral("decoded.wav")));
    if (stereo.empty())
        GTEST_SKIP() << "the lame command is needed to decode the file";
    std::vector<std::int16_t> mp3;
    for (std::size_t p = 0; p + 1 < stereo.size(); p += 2)
        mp3.push_back(stereo[p]);
    EXPECT_NEAR(double(mp3.size()) / kRate, double(wav.size()) / kRate, 0.1);
    const std::int64_t margin = framesOfMs(50);
    for (const Answer &a : answers) {
        SCOPED_TRACE(testing::Message() << "answer at " << double(a.at) / kRate << " s");
        const double voice = rmsOf(mp3, a.speechFrom + margin, a.speechTo - margin);
        EXPECT_NEAR(voice, rmsOf(wav, a.speechFrom + margin, a.speechTo - margin), 0.25 * a.rms);
        EXPECT_LT(rmsOf(mp3, a.at + margin, a.speechFrom - margin), 0.05 * voice);
    }
}

// Rendered twice with the same seed, a course is the same file: a course can be made again.
TEST_F(SpokenCourseTest, SameSeedGivesTheSameCourse)
{
    QByteArray audio[2];
    for (int n = 0; n < 2; ++n) {
        const QString file = path(QStringLiteral("run%1.wav").arg(n));
        const ProgramRun run = render({QStringLiteral("-o"), file, QStringLiteral("--spoken"),
                                       QStringLiteral("--minutes"), QStringLiteral("1"),
                                       QStringLiteral("--seed"), QStringLiteral("21")});
        ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
        audio[n] = fileBytes(file);
    }
    ASSERT_GT(audio[0].size(), 60 * Pcm::kBytesPerSecond);
    EXPECT_TRUE(audio[0] == audio[1]);
}

// The voice speaks the program's language: German where the locale asks for German, with the
// same Morse and copy text.
TEST_F(SpokenCourseTest, VoiceSpeaksTheProgramsLanguage)
{
    struct Case
    {
        const char *locale;
        const char *language;
    };
    const Case cases[]
        = {{"de_DE", "de"}, {"de_AT", "de"}, {"fr_FR", "fr"}, {"fr_CA", "fr"}, {"en_US", "en"},
           {"en_GB", "en"}, {"es_ES", "en"}, {"nl_NL", "en"}, {"C", "en"}};
    for (const Case &c : cases)
        EXPECT_EQ(spokenLanguage(QLocale(QLatin1String(c.locale))), QLatin1String(c.language))
            << c.locale;

    const QString text = path(QStringLiteral("words.txt"));
    ASSERT_TRUE(writeFileBytes(text, "HALLO TEST\n"));
    QByteArray audio[2];
    QByteArray copy[2];
    const QProcessEnvironment envs[2] = {english(), german()};
    for (int n = 0; n < 2; ++n) {
        const QString file = path(QStringLiteral("lang%1.wav").arg(n));
        const ProgramRun run = render({QStringLiteral("-o"), file, QStringLiteral("--spoken"),
                                       QStringLiteral("--text"), text},
                                      envs[n]);
        ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
        audio[n] = fileBytes(file);
        copy[n] = fileBytes(path(QStringLiteral("lang%1.txt").arg(n)));
    }
    EXPECT_FALSE(audio[0] == audio[1]);
    EXPECT_EQ(copy[0], copy[1]);
    EXPECT_EQ(copy[0], QByteArray("hallo test\n"));
}

// Without eSpeak NG's data, or without the voice of the program's language, the render says
// so in one line, exits 2 and leaves nothing behind.
TEST_F(SpokenCourseTest, MissingSpeechDataIsOneLineAndExitTwo)
{
    // eSpeak NG's data as installed, and a copy of it with English alone.
    QString installed;
    for (const QString &candidate : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs)) {
        if (QFileInfo::exists(QStringLiteral("/usr/lib/%1/espeak-ng-data/phontab").arg(candidate)))
            installed = QStringLiteral("/usr/lib/%1/espeak-ng-data").arg(candidate);
    }
    if (installed.isEmpty()
        && QFileInfo::exists(QStringLiteral("/usr/share/espeak-ng-data/phontab")))
        installed = QStringLiteral("/usr/share/espeak-ng-data");
    ASSERT_FALSE(installed.isEmpty()) << "eSpeak NG's data (espeak-ng-data) is not installed";
    const QString englishOnly = path(QStringLiteral("english-only"));
    ASSERT_TRUE(QDir().mkpath(englishOnly + QStringLiteral("/lang/gmw")));
    for (const char *part :
         {"phontab", "phonindex", "phondata", "intonations", "en_dict", "lang/gmw/en"})
        ASSERT_TRUE(QFile::link(installed + QLatin1Char('/') + QLatin1String(part),
                                englishOnly + QLatin1Char('/') + QLatin1String(part)));
    const QString empty = path(QStringLiteral("empty"));
    ASSERT_TRUE(QDir().mkpath(empty));

    struct Case
    {
        const char *name;
        QString data;
        QProcessEnvironment env;
        int exitCode;
        const char *named;
    };
    const Case cases[] = {
        {"no data", empty, english(), 2, "eSpeak NG data"},
        {"no German voice", englishOnly, german(), 2, "'de'"},
        {"English voice there", englishOnly, english(), 0, ""},
    };
    const QString out = path(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = c.env;
        env.insert(QStringLiteral("ESPEAK_DATA_PATH"), c.data);
        const ProgramRun run
            = render({QStringLiteral("-o"), out + QStringLiteral("/c.wav"),
                      QStringLiteral("--spoken"), QStringLiteral("--minutes"), QStringLiteral("1")},
                     env);
        EXPECT_EQ(run.exitCode, c.exitCode) << qPrintable(run.err);
        if (c.exitCode == 0)
            continue;
        EXPECT_TRUE(run.err.startsWith(QLatin1String("render: --spoken needs")))
            << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.named))) << qPrintable(run.err);
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << qPrintable(run.err);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(folderEntries(out).isEmpty()) << qPrintable(folderEntries(out).join(u' '));
    }
}

// Without eSpeak NG's library, or with another library in its place, the spoken render names
// the library in one line, exits 2 and leaves nothing behind; a plain render never needs it.
TEST_F(SpokenCourseTest, MissingSpeechLibraryIsOneLineAndExitTwo)
{
    // Folders searched first for libraries: one holding a file of the library's name that is
    // no library, one holding the compression library under that name.
    QString zlib;
    for (const QString &candidate : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs)) {
        if (QFileInfo::exists(QStringLiteral("/usr/lib/%1/libz.so.1").arg(candidate)))
            zlib = QStringLiteral("/usr/lib/%1/libz.so.1").arg(candidate);
    }
    ASSERT_FALSE(zlib.isEmpty()) << "libz.so.1 is not installed";
    const QString broken = path(QStringLiteral("broken"));
    const QString other = path(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(broken) && QDir().mkpath(other));
    ASSERT_TRUE(writeFileBytes(broken + QStringLiteral("/libespeak-ng.so.1"), "no library\n"));
    ASSERT_TRUE(QFile::link(zlib, other + QStringLiteral("/libespeak-ng.so.1")));

    struct Case
    {
        const char *name;
        QString libraries;
        bool spoken;
        const char *named;
    };
    const Case cases[] = {
        {"no library", broken, true, "the speech library libespeak-ng.so.1 is not installed"},
        {"another library", other, true, "libespeak-ng.so.1 lacks its function espeak_ng_"},
        {"plain render", broken, false, nullptr},
    };
    const QString out = path(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = english();
        env.insert(QStringLiteral("LD_LIBRARY_PATH"), c.libraries);
        QStringList args{QStringLiteral("-o"), out + QStringLiteral("/c.wav"),
                         QStringLiteral("--minutes"), QStringLiteral("1")};
        if (c.spoken)
            args << QStringLiteral("--spoken");
        const ProgramRun run = render(args, env);
        if (!c.named) {
            EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
            EXPECT_TRUE(run.err.isEmpty()) << qPrintable(run.err);
            continue;
        }
        EXPECT_EQ(run.exitCode, 2) << qPrintable(run.err);
        EXPECT_TRUE(run.err.startsWith(QLatin1String("render: --spoken needs eSpeak NG")))
            << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.named))) << qPrintable(run.err);
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << qPrintable(run.err);
        EXPECT_TRUE(folderEntries(out).isEmpty()) << qPrintable(folderEntries(out).join(u' '));
    }
}

// With receiver noise the noise goes on under the answers as through every word gap: no
// stretch of the course falls silent (a cut in the noise would be heard as a click).
TEST_F(SpokenCourseTest, ReceiverNoiseGoesOnUnderTheAnswers)
{
    for (const char *timing : {"classic", "standard"}) {
        SCOPED_TRACE(timing);
        const QString file = path(QStringLiteral("noisy-%1.wav").arg(QLatin1String(timing)));
        const ProgramRun run
            = render({QStringLiteral("-o"), file, QStringLiteral("--spoken"),
                      QStringLiteral("--noise"), QStringLiteral("S5"), QStringLiteral("--timing"),
                      QLatin1String(timing), QStringLiteral("--minutes"), QStringLiteral("1"),
                      QStringLiteral("--seed"), QStringLiteral("3")});
        ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
        const std::vector<std::int16_t> left = wavLeftChannel(fileBytes(file));
        ASSERT_GT(left.size(), std::size_t(60 * kRate));
        const std::int64_t window = framesOfMs(50);
        std::vector<double> levels;
        for (std::int64_t at = 0; at + window <= std::int64_t(left.size()); at += window)
            levels.push_back(rmsOf(left, at, at + window));
        std::vector<double> sorted = levels;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2];
        ASSERT_GT(median, 100.0);
        for (std::size_t w = 0; w < levels.size(); ++w)
            ASSERT_GT(levels[w], 0.3 * median) << "silent at " << double(w) * 0.05 << " s";
    }
}
