#include "render/RenderCommand.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "audio/PcmFormat.h"
#include "audio/VirtualBackend.h"
#include "morse/CharacterList.h"
#include "recording/FileWriting.h"
#include "recording/LameLibrary.h"
#include "recording/MixFileWriter.h"
#include "recording/WavFile.h"
#include "render/PlannedLength.h"
#include "render/RenderMaterial.h"
#include "render/RenderMessages.h"
#include "render/RenderOutput.h"
#include "render/SettingsSnapshot.h"
#include "render/SpokenAnswers.h"
#include "render/StopSignals.h"
#include "session/CopyDisplay.h"
#include "session/EngineSettings.h"
#include "session/PracticeStart.h"
#include "session/SessionEngine.h"
#include "session/TextFeed.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"
#include "signal/SpeechVoice.h"

namespace {

constexpr std::int64_t kFramesPerSecond = Pcm::kFramesPerSecond;
/// Virtual time run between progress reports and stall checks.
constexpr std::int64_t kStepFrames = kFramesPerSecond;
/// A session that has nothing in flight for this many steps has stalled.
constexpr int kStallSteps = 5;
/// No session runs this long; a text file would need a million words.
constexpr std::int64_t kLongestRunFrames = 48LL * 3600 * kFramesPerSecond;
/// The most audio a WAV file can hold: its two size fields are 32 bits wide.
constexpr std::int64_t kLongestWavBytes
    = std::numeric_limits<std::uint32_t>::max() - WavFile::kRiffSizeOverData;

RenderResult wavTooLong()
{
    return failure(2,
                   QStringLiteral("render: a WAV file holds at most %1 of audio and this session "
                                  "plays longer; write an MP3 file (-o FILE.mp3) or render a "
                                  "shorter session")
                       .arg(hoursAndMinutes(kLongestWavBytes / Pcm::kBytesPerFrame)));
}

// What a planned length is compared with: the planned lengths leave out what varies from
// character to character; a straight key and variable weighting may make a session somewhat
// shorter than planned, so such a session is refused at once only when it plays clearly
// longer than allowed (by this factor). The exact limits still hold while it plays.
constexpr double kVaryingLengthMargin = 1.2;

std::filesystem::path fsPath(const QByteArray &bytes)
{
    return std::filesystem::path(bytes.toStdString());
}

bool isFolder(const std::filesystem::path &path)
{
    std::error_code ignored;
    return std::filesystem::is_directory(path.empty() ? std::filesystem::path(".") : path, ignored);
}

bool sameFile(const QString &file, const QByteArray &bytes)
{
    std::error_code ignored;
    return std::filesystem::equivalent(fsPath(QFile::encodeName(file)), fsPath(bytes), ignored);
}

RenderResult stopped(int signal)
{
    return failure(128 + signal,
                   QStringLiteral("render: stopped by SIG%1; nothing was written")
                       .arg(QLatin1String(StopSignals::name(signal))));
}

/// The failure that ends a render; empty while the render goes on.
using Outcome = std::optional<RenderResult>;

// One render, step by step. Each step makes what the next ones need, in the order the
// render has always made it (the settings are read only once the target is known to be
// usable, the generator is seeded before the engine exists), and the members are declared
// in that order so that they go in the reverse one.
class RenderRun
{
public:
    RenderRun(const RenderOptions &options, const QByteArray &outputBytes,
              const std::function<void(SessionEngine &)> &beforeStart,
              const SessionRenderer::ProgressHandler &progress,
              const std::function<int()> &stopSignal, bool unnamedFiles, bool throughEventLoop)
        : m_o(options)
        , m_outputBytes(outputBytes)
        , m_beforeStart(beforeStart)
        , m_progress(progress)
        , m_stopSignal(stopSignal)
        , m_unnamedFiles(unnamedFiles)
        , m_throughEventLoop(throughEventLoop)
    { }

    RenderResult run()
    {
        using Step = Outcome (RenderRun::*)();
        for (const Step step :
             {&RenderRun::checkTarget, &RenderRun::checkEncoder, &RenderRun::readMaterial,
              &RenderRun::checkMaterialIsKept, &RenderRun::openVoice, &RenderRun::makeEngine,
              &RenderRun::prepareLesson, &RenderRun::openOutput, &RenderRun::startSession,
              &RenderRun::checkPlannedLength, &RenderRun::reserveFileSpace, &RenderRun::playSession,
              &RenderRun::writeFiles}) {
            if (Outcome failed = (this->*step)())
                return *failed;
        }
        return m_result;
    }

private:
    int stopSignal() const { return m_stopSignal ? m_stopSignal() : 0; }

    // The output's type from its name, and a folder to write it in.
    Outcome checkTarget()
    {
        const QString suffix = m_target.suffix().toLower();
        if (suffix != QLatin1String("wav") && suffix != QLatin1String("mp3"))
            return failure(
                2, QStringLiteral("render: '%1' must end in .wav or .mp3").arg(m_o.outputFile));
        m_type = suffix == QLatin1String("wav") ? RecordingType::Wav : RecordingType::Mp3;
        // The name in the file system: as given when Qt cannot say it (another encoding).
        m_givenBytes = !m_outputBytes.isEmpty();
        m_audioBytes = m_givenBytes ? m_outputBytes : QFile::encodeName(m_o.outputFile);
        m_textBytes = m_audioBytes.chopped(4) + QByteArrayLiteral(".txt");
        if (m_target.isDir() || (m_givenBytes && isFolder(fsPath(m_audioBytes))))
            return failure(2, QStringLiteral("render: '%1' is a folder").arg(m_o.outputFile));
        m_folder = m_target.absoluteDir();
        if (m_givenBytes ? !isFolder(fsPath(m_audioBytes).parent_path()) : !m_folder.exists())
            return failure(2,
                           QStringLiteral("render: cannot write '%1': the folder '%2' does not "
                                          "exist")
                               .arg(m_o.outputFile, m_folder.path()));
        return std::nullopt;
    }

    Outcome checkEncoder()
    {
        // Loaded for MP3 only: a WAV render has no use for the encoder.
        if (m_type != RecordingType::Mp3)
            return std::nullopt;
        m_lame.emplace();
        if (!m_lame->available())
            return failure(2,
                           QStringLiteral("render: MP3 needs the LAME encoder library "
                                          "(libmp3lame.so.0, Debian package libmp3lame0), "
                                          "which is not installed"));
        return std::nullopt;
    }

    // The private copy of the settings with the options over it, and the practice material.
    Outcome readMaterial()
    {
        m_snapshot.emplace();
        applyRenderOptions(m_o, store());
        QString error;
        m_materialFile = practiceKind(m_o.material).material == MaterialSource::None
            ? QString()
            : materialPath(m_o.material, m_o.materialFile);
        if (m_o.callsigns && m_o.material != PracticeKindId::RandomGroups)
            return failure(2,
                           QStringLiteral("render: choose only one of --words, --qso, --text "
                                          "and --callsigns"));
        m_material = m_o.callsigns ? callsignMaterial(m_o)
                                   : loadMaterial(m_o, m_materialFile, store(), &error);
        if (!error.isEmpty())
            return failure(2, error);
        m_result.audioFile = m_target.absoluteFilePath();
        m_result.textFile = m_folder.filePath(m_target.completeBaseName() + QStringLiteral(".txt"));
        return std::nullopt;
    }

    // Rendering "-o talk.wav --text talk.txt" must not replace the text with its copy.
    Outcome checkMaterialIsKept()
    {
        if (m_materialFile.isEmpty())
            return std::nullopt;
        const QString source = QFileInfo(m_materialFile).canonicalFilePath();
        for (const QString &output : {m_result.audioFile, m_result.textFile}) {
            const QByteArray &bytes = output == m_result.audioFile ? m_audioBytes : m_textBytes;
            if (QFileInfo(output).canonicalFilePath() == source || sameFile(m_materialFile, bytes))
                return failure(2,
                               QStringLiteral("render: '%1' would overwrite the practice "
                                              "material; choose another output name")
                                   .arg(QDir::toNativeSeparators(output)));
        }
        return std::nullopt;
    }

    // The voice of the spoken answers, in the program's language.
    Outcome openVoice()
    {
        if (!m_o.spoken)
            return std::nullopt;
        QString error;
        std::optional<SpeechVoice> voice
            = SpeechVoice::open(spokenLanguage(QLocale::system()), &error);
        if (!voice)
            return failure(2,
                           QStringLiteral("render: --spoken needs eSpeak NG (Debian packages "
                                          "libespeak-ng1 and espeak-ng-data): %1")
                               .arg(error));
        m_answers.emplace(std::move(*voice));
        return std::nullopt;
    }

    // The engine on the virtual back end, its messages and its session's start and end noted.
    Outcome makeEngine()
    {
        // The render drives the back end alone: every finished buffer is handed on at once
        // (the callback route; both routes give the engine the same requests in the same
        // order) and the requests run from the back end's own queue, not the event loop.
        m_backend.emplace();
        m_backend->setOwnCallQueue(!m_throughEventLoop);
        SessionEngine::Options engineOptions;
        engineOptions.callbackMode
            = !m_throughEventLoop || EngineSettings::fromStore(store()).callbackMode;
        engineOptions.lame = m_lame ? &*m_lame : nullptr;
        m_engine = std::make_unique<SessionEngine>(store(), *m_backend, engineOptions);
        m_engine->seedRandom(m_o.seed);
        if (m_answers) {
            SpokenAnswers &answers = *m_answers;
            m_engine->setAfterEachWord([&answers](const SessionEngine::SentWord &word, char *block,
                                                  std::uint32_t capacity) {
                return answers.write(word, block, capacity);
            });
        }

        QObject::connect(m_engine.get(), &SessionEngine::problemOccurred, m_engine.get(),
                         [this](const EngineProblem &problem) {
                             if (!m_engineMessage.isEmpty())
                                 return;
                             const ProblemMessage message = problemMessage(problem);
                             m_engineMessage = QStringLiteral("%1: %2").arg(
                                 message.title, firstLine(message.text));
                         });
        QObject::connect(m_engine.get(), &SessionEngine::sessionBegun, m_engine.get(),
                         [this] { m_begun = true; });
        QObject::connect(m_engine.get(), &SessionEngine::sessionEnded, m_engine.get(),
                         [this] { m_ended = true; });
        return std::nullopt;
    }

    Outcome prepareLesson()
    {
        // The lesson-size control holds at most the master list's largest lesson.
        CharacterList probe;
        probe.buildCharacterList(m_engine->useMfj(), store());
        m_maxLesson = probe.maxLessonSize();
        const std::optional<int> lessonSize = m_o.value(Setting::Letters);
        if (lessonSize && *lessonSize > m_maxLesson)
            return failure(2,
                           QStringLiteral("render: --lesson needs %1 to %2 characters, not '%3'")
                               .arg(Setting::Letters.low)
                               .arg(m_maxLesson)
                               .arg(*lessonSize));
        m_engine->setLessonSize(
            std::clamp(m_engine->lessonSize(), Setting::Letters.low, m_maxLesson));
        m_engine->firstShow();
        if (m_o.value(Setting::SpeedDitherSize) && !m_engine->speedDitherOn())
            return failure(2,
                           QStringLiteral("render: --speed-dither needs the full effective "
                                          "speed and a character speed above 15 wpm"));
        return std::nullopt;
    }

    // The two working files, and the mix written straight into the audio writer's blocks.
    Outcome openOutput()
    {
        QString error;
        m_output.emplace(m_result.audioFile, m_result.textFile,
                         m_givenBytes ? m_audioBytes : QByteArray(),
                         m_givenBytes ? m_textBytes : QByteArray());
        m_output->setUnnamedFiles(m_unnamedFiles);
        if (!m_output->create(&error))
            return failure(2, error);
        m_writer.emplace();
        if (!m_writer->open(m_output->audioName(), m_type, m_lame ? &*m_lame : nullptr,
                            store().read(Setting::Mp3BitRate), &error, m_output->audioDescriptor()))
            return cannotWriteAudio(error);
        // Sent on to the disk as it goes only when it is to be synced (RenderOutput).
        m_writer->setWriteBack(m_output->replacesFiles());
        MixFileWriter &writer = *m_writer;
        m_backend->setMixSpace([&writer](int frames) { return writer.space(frames); });
        return std::nullopt;
    }

    Outcome startSession()
    {
        if (m_beforeStart)
            m_beforeStart(*m_engine);
        SessionEngine &engine = *m_engine;
        const PracticeStart start = m_material ? m_material->start : PracticeStart::randomGroups();
        const PracticeKind &kind = practiceKind(start.kind);
        // As in the window, with the whole lesson when the kind plays with it.
        if (kind.wholeLesson)
            engine.changeLessonSize(m_maxLesson);
        engine.startPractice(start);
        if (kind.sessionLengthApplies)
            m_expected = engine.sessionLengthMinutes() * 60 * kFramesPerSecond;
        if (!m_begun)
            return failure(2,
                           QStringLiteral("render: the session cannot begin: no character of "
                                          "the lesson is enabled"));
        return std::nullopt;
    }

    // The length of the material, known before a sound of it is made: a text file's whole
    // length, and for random entries the length of each. A text, or every entry of a QSO
    // file, that plays longer than the output may hold is refused at once; an entry that
    // does is refused as soon as it is chosen (checkChosenEntry).
    Outcome checkPlannedLength()
    {
        if (!m_material)
            return std::nullopt;
        const PlannedLength planned(*m_engine, store().read(Setting::EffectiveMode));
        const PracticeStart &start = m_material->start;
        const PracticeKind &kind = practiceKind(start.kind);
        if (kind.feed == FeedMode::Sequential)
            return refuseLongerThanAllowed(planned.textFileFrames(start.entries));
        // A session with a length runs for it and ends only at an entry's end.
        const std::int64_t before = m_expected;
        std::int64_t shortest = std::numeric_limits<std::int64_t>::max();
        bool anyTooLong = false;
        m_entryFrames.reserve(static_cast<std::size_t>(start.entries.size()));
        for (const QByteArray &entry : start.entries) {
            m_entryFrames.push_back(planned.entryFrames(entry));
            shortest = std::min(shortest, m_entryFrames.back());
            anyTooLong = anyTooLong || refuseLongerThanAllowed(before + m_entryFrames.back());
        }
        if (kind.endsAfterOneEntry && !m_entryFrames.empty()) {
            if (Outcome refused = refuseLongerThanAllowed(shortest))
                return refused;
        }
        if (!anyTooLong)
            m_entryFrames.clear(); // no entry can be too long: nothing to check as it plays
        return std::nullopt;
    }

    // A WAV file's space for the session's length, taken ahead: a session with a length
    // plays at least that long, so all of it is written.
    Outcome reserveFileSpace()
    {
        const bool endsEarly = m_engine->textFeed().flags().qso; // after one entry
        if (m_type == RecordingType::Wav && m_expected > 0 && !endsEarly)
            m_writer->reserve(WavFile::kHeaderSize + m_expected * Pcm::kBytesPerFrame);
        return std::nullopt;
    }

    // A random entry too long for the output, refused once the feed has chosen it.
    Outcome checkChosenEntry()
    {
        const TextFeed &feed = m_engine->textFeed();
        const int index = feed.entryIndex();
        if (m_entryFrames.empty() || !feed.entryChosen() || index == m_checkedEntry || index < 0
            || index >= static_cast<int>(m_entryFrames.size()))
            return std::nullopt;
        m_checkedEntry = index;
        return refuseLongerThanAllowed(m_backend->now() + m_entryFrames[index]);
    }

    // The output's own limit or the longest a render may run, whichever frames break first.
    Outcome refuseLongerThanAllowed(std::int64_t frames) const
    {
        const KeyingEffects &effects = m_engine->synthesisSwitches().effects;
        const bool varies = effects.straightKey || effects.variableWeight;
        const double margin = varies ? kVaryingLengthMargin : 1.0;
        const double planned = static_cast<double>(frames);
        if (m_type == RecordingType::Wav
            && planned * Pcm::kBytesPerFrame > margin * static_cast<double>(kLongestWavBytes))
            return wavTooLong();
        if (planned > margin * static_cast<double>(kLongestRunFrames))
            return failure(2,
                           QStringLiteral("render: the text plays for about %1, longer "
                                          "than the %2 a render may last; render a "
                                          "shorter text")
                               .arg(hoursAndMinutes(frames), hoursAndMinutes(kLongestRunFrames)));
        return std::nullopt;
    }

    // Virtual time in steps until the session ends, with the limits checked between steps.
    Outcome playSession()
    {
        VirtualBackend &backend = *m_backend;
        int stalledSteps = 0;
        // The first request chooses the first entry: it is checked before time moves on.
        const auto stepDone = [this] {
            return m_ended || !m_engineMessage.isEmpty()
                || (!m_entryFrames.empty() && m_checkedEntry < 0
                    && m_engine->textFeed().entryChosen());
        };
        while (!m_ended && m_engineMessage.isEmpty()) {
            const std::int64_t before = backend.now();
            const bool done = backend.runUntil(stepDone, kStepFrames);
            if (Outcome tooLong = checkChosenEntry())
                return tooLong;
            if (done && (m_ended || !m_engineMessage.isEmpty()))
                break;
            if (done)
                continue;
            if (const int signal = stopSignal())
                return stopped(signal);
            if (m_progress)
                m_progress(backend.now(), m_expected);
            if (m_type == RecordingType::Wav && m_writer->bytesTaken() > kLongestWavBytes)
                return wavTooLong();
            // A write that failed (a full disk) ends the render at once; finish() says why.
            if (m_writer->failed())
                break;
            const bool stalled = backend.now() == before || m_engine->buffersInFlight() == 0;
            stalledSteps = stalled ? stalledSteps + 1 : 0;
            if (stalledSteps >= kStallSteps)
                return failure(1,
                               QStringLiteral("render: the session stopped sending after %1")
                                   .arg(minutesAndSeconds(backend.now())));
            if (backend.now() > kLongestRunFrames)
                return failure(2,
                               QStringLiteral("render: the session plays for more than %1; "
                                              "render a shorter text")
                                   .arg(hoursAndMinutes(kLongestRunFrames)));
        }
        backend.setMixSpace({});
        if (!m_engineMessage.isEmpty())
            return failure(2, QStringLiteral("render: %1").arg(m_engineMessage));
        return std::nullopt;
    }

    // The audio's end, the copy text exactly as a recording saves it, then both in place.
    Outcome writeFiles()
    {
        // A signal that came before both files are complete stops the render, however
        // early it came; once they are, the render finishes.
        if (const int signal = stopSignal())
            return stopped(signal);
        QString error;
        if (!m_writer->finish(&error))
            return cannotWriteAudio(error);
        if (!writeCopyText(&error))
            return failure(
                2,
                QStringLiteral("render: cannot write '%1': %2")
                    .arg(QDir::toNativeSeparators(m_result.textFile), reasonLine(error)));
        if (!m_output->commit(&error))
            return failure(2, error);
        m_result.exitCode = 0;
        m_result.frames = m_writer->bytesTaken() / Pcm::kBytesPerFrame;
        return std::nullopt;
    }

    bool writeCopyText(QString *error) const
    {
        const QString copy = m_engine->copyText();
        if (m_output->textDescriptor() < 0)
            return FileWriting::writeCopyText(m_output->textName(), copy, error);
        QFile text(m_output->textName());
        if (!text.open(m_output->textDescriptor(), QIODevice::WriteOnly | QIODevice::Text,
                       QFileDevice::DontCloseHandle)) {
            *error = FileWriting::reasonOf(text);
            return false;
        }
        return FileWriting::writeCopyText(text, copy, error);
    }

    RenderResult cannotWriteAudio(const QString &error) const
    {
        return failure(
            2,
            QStringLiteral("render: cannot write '%1': %2").arg(m_o.outputFile, reasonLine(error)));
    }

    SettingsStore &store() const { return m_snapshot->store(); }

    const RenderOptions &m_o;
    const QByteArray &m_outputBytes;
    const std::function<void(SessionEngine &)> &m_beforeStart;
    const SessionRenderer::ProgressHandler &m_progress;
    const std::function<int()> &m_stopSignal;
    const bool m_unnamedFiles;
    const bool m_throughEventLoop;

    const QFileInfo m_target{m_o.outputFile};
    RecordingType m_type = RecordingType::Wav;
    bool m_givenBytes = false;
    QByteArray m_audioBytes;
    QByteArray m_textBytes;
    QDir m_folder;
    std::optional<const LameLibrary> m_lame;
    std::optional<const SettingsSnapshot> m_snapshot;
    QString m_materialFile;
    std::optional<PracticeLoad> m_material;
    RenderResult m_result;
    std::optional<SpokenAnswers> m_answers;
    std::optional<VirtualBackend> m_backend;
    QString m_engineMessage;
    bool m_begun = false;
    bool m_ended = false;
    std::unique_ptr<SessionEngine> m_engine;
    int m_maxLesson = 0;
    std::optional<RenderOutput> m_output;
    std::optional<MixFileWriter> m_writer;
    std::int64_t m_expected = 0; // the session's length, for a kind that has one
    std::vector<std::int64_t> m_entryFrames; // planned frames of each random entry
    int m_checkedEntry = -1;
};

} // namespace

SessionRenderer::SessionRenderer(RenderOptions options)
    : m_options(std::move(options))
{ }

RenderResult SessionRenderer::run()
{
    return RenderRun(m_options, m_outputBytes, m_beforeStart, m_progress, m_stopSignal,
                     m_unnamedFiles, m_throughEventLoop)
        .run();
}
