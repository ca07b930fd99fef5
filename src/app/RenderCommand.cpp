/*
 * Renders a whole practice session to a WAV or MP3 file plus its copy text, running the session
 * engine on a virtual clock instead of a sound device. runRenderCommand() parses the arguments,
 * connects stop signals and progress to a SessionRenderer, and turns its result into printed lines
 * and an exit code. run() checks names and material first, then sets up a private settings copy,
 * engine and writer, and steps the clock until the session ends or a limit is met. Output files
 * are created only after those checks and are committed as the last step, so each earlier return
 * leaves the commit undone.
 */
#include "app/RenderCommand.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

#include "app/MixFileWriter.h"
#include "app/RenderOutput.h"
#include "app/SettingsSnapshot.h"
#include "app/StopSignals.h"
#include "audio/PcmFormat.h"
#include "audio/VirtualBackend.h"
#include "material/MaterialLocator.h"
#include "material/PracticeLoader.h"
#include "morse/CharacterList.h"
#include "recording/FileWriting.h"
#include "recording/LameLibrary.h"
#include "recording/WavFile.h"
#include "session/CopyDisplay.h"
#include "session/SessionEngine.h"
#include "session/TextFeed.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"
#include "util/RandomGenerator.h"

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

// The file names and frame count keep their defaults, so a caller may use only the code and
// message of a failed result.
RenderResult failure(int exitCode, const QString &message)
{
    RenderResult result;
    result.exitCode = exitCode;
    result.message = message;
    return result;
}

// When the text starts with a line break the first line is empty, and the whole trimmed text is
// returned instead: "\nNo access" gives "No access".
QString firstLine(const QString &text)
{
    const QString line = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    return line.isEmpty() ? text.trimmed() : line;
}

// The writers' messages say what failed on the first line and why (the system's reason) on
// the last; the command names the file itself and gives only the reason.
QString reasonLine(const QString &text)
{
    // Trimmed before the split, since a closing line break would otherwise make the last line
    // empty: "Cannot write\nDisk full\n" gives "Disk full".
    const QString line = text.trimmed().section(QLatin1Char('\n'), -1).trimmed();
    return line.isEmpty() ? text.trimmed() : line;
}

// The options written over the private copy of the settings, as the controls would hold them.
void applyOptions(const RenderOptions &o, SettingsStore &store)
{
    // The session begins at once.
    store.write(Setting::Pause, 0);
    // An option that was not given writes nothing, so the value from the user's settings stays in
    // force.
    if (o.lessonSize)
        store.write(Setting::Letters, *o.lessonSize);
    if (o.speedIndex)
        store.write(Setting::Speed, *o.speedIndex);
    if (o.effectiveIndex)
        store.write(Setting::Delay, *o.effectiveIndex);
    if (o.effectiveMode)
        store.write(Setting::EffectiveMode, *o.effectiveMode);
    if (o.pitch)
        store.write(Setting::Pitch, *o.pitch);
    if (o.minutes)
        store.write(Setting::Session, *o.minutes);
    if (o.signalIndex)
        store.write(Setting::SignalLevel, *o.signalIndex);
    if (o.noiseIndex)
        store.write(Setting::NoiseLevel, *o.noiseIndex);
    // The fading settings need both parts; one without the other changes nothing.
    if (o.qsbMode && o.qsbType) {
        store.write(Setting::Qsb, 1);
        store.write(Setting::QsbMode, *o.qsbMode);
        store.write(Setting::QsbType, *o.qsbType);
    }
    if (o.straightKeyFist) {
        store.write(Setting::StraightKey, 1);
        store.write(Setting::StraightKeyFist, *o.straightKeyFist);
    }
    if (o.speedDitherSize) {
        store.write(Setting::SpeedStep, 1);
        store.write(Setting::SpeedDitherSize, *o.speedDitherSize);
    }
    if (o.timing)
        store.write(Setting::Timing, *o.timing);
    if (o.keyingEdge)
        store.write(Setting::KeyingEdge, *o.keyingEdge);
    if (o.chirp)
        store.write(Setting::Chirp, 1);
    if (o.weighting)
        store.write(Setting::VariableWeighting, 1);
    if (o.pitchDither)
        store.write(Setting::PitchDither, 1);
    if (o.qrm)
        store.write(Setting::Qrm, 1);
    if (o.alternativeOrder)
        store.write(Setting::UseMfj, 1);
    if (o.favourRecent)
        store.write(Setting::FavourRecent, 1);
}

// A material file as given, or else as a stored material path ("Word Files/x.txt") found
// in the trainer's material folders.
QString materialPath(const QString &given)
{
    // The name as typed wins over the material folders. When neither place has it, the typed name
    // is returned, so that the loader still runs and its status becomes the error.
    if (QFileInfo(given).exists())
        return given;
    const QString found = MaterialLocator().resolve(given);
    return found.isEmpty() ? given : found;
}

// Returns nothing in two cases: random groups, which need no material, and a failure. Only the
// failure fills *error, so the caller must test the text and not the missing value.
std::optional<PracticeLoad> loadMaterial(const RenderOptions &o, const QString &path,
                                         const SettingsStore &store, QString *error)
{
    PracticeLoad load;
    QString kind;
    switch (o.material) {
    case RenderOptions::Material::RandomGroups:
        return std::nullopt;
    case RenderOptions::Material::Words: {
        // The filter settings come from the private store, so applyOptions() has to run before
        // this.
        WordListSettings settings;
        settings.wordFilter = store.read(Setting::WordFilter);
        settings.maxWordLength = store.read(Setting::MaxWordLength);
        settings.commonWordsSize = store.read(Setting::CommonWordsSize);
        // The material is read before the session's generator is seeded, so the size cut
        // draws from a generator in its initial state.
        RandomGenerator unseeded;
        load = loadWordList(path, settings, unseeded);
        kind = QStringLiteral("word list");
        break;
    }
    case RenderOptions::Material::Qso:
        load = loadQsoFile(path);
        kind = QStringLiteral("QSO file");
        break;
    case RenderOptions::Material::Text:
        load = loadTextFile(path);
        kind = QStringLiteral("text file");
        break;
    }
    switch (load.status) {
    // The test also holds for a list without entries, since all_of() is true on an empty range.
    case PracticeLoad::Status::Ready:
        // A text file without a character in it would render a recording of nothing.
        if (o.material == RenderOptions::Material::Text
            && std::all_of(load.start.entries.cbegin(), load.start.entries.cend(),
                           [](const QByteArray &line) { return line.trimmed().isEmpty(); })) {
            *error = QStringLiteral("render: nothing to play in '%1' (the file holds no text)")
                         .arg(o.materialFile);
            return std::nullopt;
        }
        return load;
    case PracticeLoad::Status::NoFile:
        *error = QStringLiteral("render: no %1 at '%2'").arg(kind, o.materialFile);
        break;
    case PracticeLoad::Status::Empty:
        *error = QStringLiteral("render: nothing to play in '%1' (every line is empty or "
                                "filtered out)")
                     .arg(o.materialFile);
        break;
    case PracticeLoad::Status::Unreadable:
        *error = QStringLiteral("render: cannot read '%1': %2")
                     .arg(o.materialFile, firstLine(load.message));
        break;
    }
    return std::nullopt;
}

// Part seconds are cut off and minutes are not carried into hours: 3725 seconds give "62:05".
QString minutesAndSeconds(std::int64_t frames)
{
    const std::int64_t seconds = frames / kFramesPerSecond;
    return QString::asprintf("%02lld:%02lld", static_cast<long long>(seconds / 60),
                             static_cast<long long>(seconds % 60));
}

QString hoursAndMinutes(std::int64_t frames)
{
    const std::int64_t minutes = frames / kFramesPerSecond / 60;
    return QString::asprintf("%lld h %02lld min", static_cast<long long>(minutes / 60),
                             static_cast<long long>(minutes % 60));
}

// The limit in the message is derived from the byte limit, first to frames and then to hours and
// minutes, rounded down.
RenderResult wavTooLong()
{
    return failure(2,
                   QStringLiteral("render: a WAV file holds at most %1 of audio and this session "
                                  "plays longer; write an MP3 file (-o FILE.mp3) or render a "
                                  "shorter session")
                       .arg(hoursAndMinutes(kLongestWavBytes / Pcm::kBytesPerFrame)));
}

// Projects how long a text-file session plays from how far into the text it is, so that a
// text far too long for the output is refused after a minute of it rather than after hours.
class TextLengthProjection
{
public:
    // Builds running totals of the entry sizes, starting at 0: entries of 10 and 20 bytes give 0,
    // 10, 30. The element at an index is the text before that entry, and the last element is the
    // whole text.
    explicit TextLengthProjection(const QList<QByteArray> &entries)
    {
        m_before.reserve(entries.size() + 1);
        m_before.push_back(0);
        for (const QByteArray &entry : entries)
            m_before.push_back(m_before.back() + entry.size());
    }

    /// The frames the whole text plays for, from frames played so far and the feed's place
    /// (entry index, 1-based position in it); 0 while too little has played to tell.
    std::int64_t totalFrames(std::int64_t frames, int entryIndex, int position) const
    {
        // The table has one element more than there are entries, so an index just past the last
        // entry is still accepted; anything further would read outside it.
        if (frames < kMinimumFrames || entryIndex < 0
            || entryIndex >= static_cast<qsizetype>(m_before.size()))
            return 0;
        // With totals 0, 10, 30, entry 1 and position 5, 15 of 30 bytes are done.
        const std::int64_t done = m_before[entryIndex] + position;
        if (done <= 0)
            return 0;
        // Assumes that the rest plays at the average pace so far: 90 seconds for 15 of 30 bytes
        // project to 180 seconds. The product is formed in double, so that frames times text size
        // cannot overflow an integer.
        return static_cast<std::int64_t>(static_cast<double>(frames) * m_before.back() / done);
    }

private:
    // One minute of audio; a shorter stretch gives too unsteady an average to refuse a text on.
    static constexpr std::int64_t kMinimumFrames = 60 * kFramesPerSecond;
    std::vector<std::int64_t> m_before;
};

// The projection is only an estimate: a text is refused early only when it plays clearly
// longer than allowed (by this factor); the exact limits still hold while it plays.
constexpr double kProjectionMargin = 1.2;

// Takes the name as raw bytes, so on Unix it reaches the file system without passing through a
// text encoding.
std::filesystem::path fsPath(const QByteArray &bytes)
{
    return std::filesystem::path(bytes.toStdString());
}

// An empty path stands for the current folder, because parent_path() of a bare "talk.wav" is
// empty. An error, such as a missing path, counts as no folder.
bool isFolder(const std::filesystem::path &path)
{
    std::error_code ignored;
    return std::filesystem::is_directory(path.empty() ? std::filesystem::path(".") : path, ignored);
}

// Compares the files themselves, so two hard links to one file match although their paths differ.
// An output that does not exist yet gives false.
bool sameFile(const QString &file, const QByteArray &bytes)
{
    std::error_code ignored;
    return std::filesystem::equivalent(fsPath(QFile::encodeName(file)), fsPath(bytes), ignored);
}

// Follows the shell's convention for a process ended by a signal: SIGINT, number 2, gives 130. The
// message holds only while commit() has not run, so do not use it after that.
RenderResult stopped(int signal)
{
    return failure(128 + signal,
                   QStringLiteral("render: stopped by SIG%1; nothing was written")
                       .arg(QLatin1String(StopSignals::name(signal))));
}

} // namespace

SessionRenderer::SessionRenderer(RenderOptions options)
    : m_options(std::move(options))
{ }

// Works in a fixed order: names, settings, material, engine, output files, session, copy text,
// commit. Lame, the settings snapshot and the backend are declared before the engine that uses
// them and so outlive it. Code 2 reports a request that cannot be carried out or written, 1 a
// stalled session, and 128 plus the number a signal.
RenderResult SessionRenderer::run()
{
    const RenderOptions &o = m_options;
    const QFileInfo target(o.outputFile);
    // Lower case, so that "TALK.WAV" is taken too.
    const QString suffix = target.suffix().toLower();
    if (suffix != QLatin1String("wav") && suffix != QLatin1String("mp3"))
        return failure(2,
                       QStringLiteral("render: '%1' must end in .wav or .mp3").arg(o.outputFile));
    const RecordingType type
        = suffix == QLatin1String("wav") ? RecordingType::Wav : RecordingType::Mp3;
    // The name in the file system: as given when Qt cannot say it (another encoding).
    const bool givenBytes = !m_outputBytes.isEmpty();
    const QByteArray audioBytes = givenBytes ? m_outputBytes : QFile::encodeName(o.outputFile);
    // Relies on the suffix check above: both accepted endings are four bytes with their dot, so
    // "talk.wav" becomes "talk.txt".
    const QByteArray textBytes = audioBytes.chopped(4) + QByteArrayLiteral(".txt");
    // For a name given as bytes Qt may look at a different path than the one to be written, so the
    // bytes are tested as well.
    if (target.isDir() || (givenBytes && isFolder(fsPath(audioBytes))))
        return failure(2, QStringLiteral("render: '%1' is a folder").arg(o.outputFile));
    const QDir folder = target.absoluteDir();
    if (givenBytes ? !isFolder(fsPath(audioBytes).parent_path()) : !folder.exists())
        return failure(2,
                       QStringLiteral("render: cannot write '%1': the folder '%2' does not "
                                      "exist")
                           .arg(o.outputFile, folder.path()));

    // Created for WAV too, because the engine and the writer are handed its address either way;
    // only MP3 requires the library to be there.
    const LameLibrary lame;
    if (type == RecordingType::Mp3 && !lame.available())
        return failure(2,
                       QStringLiteral("render: MP3 needs the LAME encoder library "
                                      "(libmp3lame.so.0, Debian package libmp3lame0), "
                                      "which is not installed"));

    const SettingsSnapshot snapshot;
    SettingsStore &store = snapshot.store();
    // Must come before the material is loaded and the engine is built, as both read this store.
    applyOptions(o, store);

    QString error;
    const QString materialFile = o.material == RenderOptions::Material::RandomGroups
        ? QString()
        : materialPath(o.materialFile);
    const std::optional<PracticeLoad> material = loadMaterial(o, materialFile, store, &error);
    if (!error.isEmpty())
        return failure(2, error);

    RenderResult result;
    result.audioFile = target.absoluteFilePath();
    result.textFile = folder.filePath(target.completeBaseName() + QStringLiteral(".txt"));
    // The name is empty for random groups, which have no source file to protect.
    if (!materialFile.isEmpty()) {
        // Rendering "-o talk.wav --text talk.txt" must not replace the text with its copy.
        const QString source = QFileInfo(materialFile).canonicalFilePath();
        for (const QString &output : {result.audioFile, result.textFile}) {
            const QByteArray &bytes = output == result.audioFile ? audioBytes : textBytes;
            // An output that does not exist has an empty canonical path and does not match. The
            // first test catches symbolic links, the second hard links and names that Qt cannot
            // express.
            if (QFileInfo(output).canonicalFilePath() == source || sameFile(materialFile, bytes))
                return failure(2,
                               QStringLiteral("render: '%1' would overwrite the practice "
                                              "material; choose another output name")
                                   .arg(QDir::toNativeSeparators(output)));
        }
    }

    VirtualBackend backend;
    SessionEngine::Options engineOptions;
    engineOptions.callbackMode = store.read(Setting::Callback) != 0;
    engineOptions.lame = &lame;
    SessionEngine engine(store, backend, engineOptions);
    // Seeded before the session starts, so that its random choices follow from the given seed.
    engine.random().seed(o.seed);

    QString engineMessage;
    // Nobody is there to close a message box, so the first message is kept, ends the loop below
    // and becomes the error. Later ones are often mere consequences and are ignored.
    QObject::connect(&engine, &SessionEngine::messageBox,
                     [&engineMessage](const QString &title, const QString &text) {
                         if (engineMessage.isEmpty())
                             engineMessage = QStringLiteral("%1: %2").arg(title, firstLine(text));
                     });
    // Both flags are connected before the start, as the session can begin within the starting call
    // itself.
    bool begun = false;
    bool ended = false;
    QObject::connect(&engine, &SessionEngine::sessionBegun, [&begun] { begun = true; });
    QObject::connect(&engine, &SessionEngine::sessionEnded, [&ended] { ended = true; });

    // The saved copy text is read from this display, so its settings are in place before any
    // character is sent.
    engine.copyDisplay().DisplayDelayComboBoxChange(store.read(Setting::DisplayDelay));
    engine.copyDisplay().setSingleWordsOnly(store.read(Setting::SingleWordOnly) == 1);

    // The lesson-size control holds at most the master list's largest lesson.
    CharacterList probe;
    // The list depends on the character order in use, so the maximum can only be known once the
    // options have reached the engine.
    probe.BuildCharacterList(engine.useMfj(), store);
    const int maxLesson = probe.maxLessonSize();
    if (o.lessonSize && *o.lessonSize > maxLesson)
        return failure(2,
                       QStringLiteral("render: --lesson needs 2 to %1 characters, not '%2'")
                           .arg(maxLesson)
                           .arg(*o.lessonSize));
    // A size asked for on the command line was refused above when too large, but one from the
    // stored settings is only brought into range: with a maximum of 40, a stored 60 becomes 40.
    engine.lesson().setLessonSize(std::clamp(engine.lesson().lessonSize(), 2, maxLesson));
    engine.firstShow();
    // The option was stored as switched on; the controls reporting it off after firstShow() means
    // that the chosen speeds do not allow it.
    if (o.speedDitherSize && !engine.controls().speedDitherOn())
        return failure(2,
                       QStringLiteral("render: --speed-dither needs the full effective "
                                      "speed and a character speed above 15 wpm"));

    // Created only now, so that none of the refusals above touches the output folder. Empty byte
    // names tell it to go by the Qt names.
    RenderOutput output(result.audioFile, result.textFile, givenBytes ? audioBytes : QByteArray(),
                        givenBytes ? textBytes : QByteArray());
    if (!output.create(&error))
        return failure(2, error);
    MixFileWriter writer;
    if (!writer.open(output.audioName(), type, &lame, store.read(Setting::Mp3BitRate), &error,
                     output.audioDescriptor()))
        return failure(
            2,
            QStringLiteral("render: cannot write '%1': %2").arg(o.outputFile, reasonLine(error)));
    // The backend gets the room for its mixes from the writer. This is set before the session
    // starts, so that the first sounds go to the file as well.
    backend.setMixSpace([&writer](int frames) { return writer.space(frames); });

    // The hook sees the engine fully set up but not yet running.
    if (m_beforeStart)
        m_beforeStart(engine);

    // Stays 0 for QSO and text sessions, whose length is not set by the session minutes; the
    // progress line then shows only the time played.
    std::int64_t expected = 0;
    std::optional<TextLengthProjection> projection;
    // Only a text file is played once from start to end, so only there does the place in the text
    // tell how much is left.
    if (material && material->start.kind == PracticeStart::Kind::TextFile)
        projection.emplace(material->start.entries);
    if (material) {
        // Practice material plays with the whole lesson, as in the window.
        engine.CharacterCountSpinEditChange(maxLesson);
        // Flags set by the loader take precedence; without them they follow from the kind of
        // material.
        const PracticeStart &start = material->start;
        if (start.kind == PracticeStart::Kind::TextFile)
            engine.startTextFileSession(start.entries);
        else
            engine.startRandomEntrySession(
                start.entries, start.wordsFlag.value_or(start.kind == PracticeStart::Kind::Words),
                start.qsoFlag.value_or(start.kind == PracticeStart::Kind::Qso));
        if (start.kind == PracticeStart::Kind::Words)
            expected = engine.sessionLengthMinutes() * 60 * kFramesPerSecond;
    } else {
        engine.StartButtonClick();
        expected = engine.sessionLengthMinutes() * 60 * kFramesPerSecond;
    }
    // Tested straight after the start and before the clock moves, since a session that never began
    // would only be reported as stalled later.
    if (!begun)
        return failure(2,
                       QStringLiteral("render: the session cannot begin: no character of "
                                      "the lesson is enabled"));

    // Counts stalled steps in a row; a single good step sets it back to 0.
    int stalledSteps = 0;
    while (!ended && engineMessage.isEmpty()) {
        const std::int64_t before = backend.now();
        // Runs at most one second of virtual time, and the condition lets it stop sooner, so that
        // no silence is added after the session's end.
        if (backend.runUntil([&] { return ended || !engineMessage.isEmpty(); }, kStepFrames))
            break;
        // Asked once per step, so a stop takes effect between steps; 0 means that no signal came.
        if (const int signal = m_stopSignal ? m_stopSignal() : 0)
            return stopped(signal);
        if (m_progress)
            m_progress(backend.now(), expected);
        // Checked after the step, so the total may pass the limit by up to one step. The render is
        // then refused and not cut short.
        if (type == RecordingType::Wav && writer.bytesTaken() > kLongestWavBytes)
            return wavTooLong();
        // A write that failed (a full disk) ends the render at once; finish() says why.
        if (writer.failed())
            break;
        // Either the clock stood still or the engine has nothing queued to play. One such step can
        // be a passing gap, so it takes kStallSteps of them to give up.
        const bool stalled = backend.now() == before || engine.buffersInFlight() == 0;
        stalledSteps = stalled ? stalledSteps + 1 : 0;
        if (projection) {
            // While the projection cannot tell yet it is 0, which passes both limits below.
            const double total = static_cast<double>(projection->totalFrames(
                backend.now(), engine.textFeed().entryIndex(), engine.textFeed().position()));
            if (type == RecordingType::Wav
                && total * Pcm::kBytesPerFrame > kProjectionMargin * kLongestWavBytes)
                return wavTooLong();
            // With a limit of 48 hours and a margin of 1.2 the refusal starts above 57.6 hours: a
            // projected 55 hours plays on, 58 hours is refused.
            if (total > kProjectionMargin * kLongestRunFrames)
                return failure(2,
                               QStringLiteral("render: the text plays for about %1, longer "
                                              "than the %2 a render may last; render a "
                                              "shorter text")
                                   .arg(hoursAndMinutes(static_cast<std::int64_t>(total)),
                                        hoursAndMinutes(kLongestRunFrames)));
        }
        if (stalledSteps >= kStallSteps)
            return failure(1,
                           QStringLiteral("render: the session stopped sending after %1")
                               .arg(minutesAndSeconds(backend.now())));
        // The hard limit for any kind of session, including one whose projection stayed within the
        // margin.
        if (backend.now() > kLongestRunFrames)
            return failure(2,
                           QStringLiteral("render: the session plays for more than %1; render "
                                          "a shorter text")
                               .arg(hoursAndMinutes(kLongestRunFrames)));
    }
    // Detached first, so that the backend no longer asks for space in a file that is being
    // finished.
    backend.setMixSpace({});
    if (!engineMessage.isEmpty())
        return failure(2, QStringLiteral("render: %1").arg(engineMessage));

    // Also the place where a write that failed during the loop gets its reason, as the loop only
    // breaks off.
    if (!writer.finish(&error))
        return failure(
            2,
            QStringLiteral("render: cannot write '%1': %2").arg(o.outputFile, reasonLine(error)));
    // The copy text exactly as a recording saves it.
    bool textWritten = false;
    // An open descriptor is preferred to the name; a negative one means there is none, and the
    // file is opened by name. DontCloseHandle leaves the descriptor to its owner, the output
    // object.
    if (output.textDescriptor() >= 0) {
        QFile text(output.textName());
        if (text.open(output.textDescriptor(), QIODevice::WriteOnly | QIODevice::Text,
                      QFileDevice::DontCloseHandle))
            textWritten = FileWriting::writeCopyText(text, engine.copyDisplay().text(), &error);
        else
            error = FileWriting::reasonOf(text);
    } else {
        textWritten
            = FileWriting::writeCopyText(output.textName(), engine.copyDisplay().text(), &error);
    }
    if (!textWritten)
        return failure(2,
                       QStringLiteral("render: cannot write '%1': %2")
                           .arg(QDir::toNativeSeparators(result.textFile), reasonLine(error)));
    // The last chance to stop: a signal that came while the files were being finished still
    // prevents the commit, a later one does not.
    if (const int signal = m_stopSignal ? m_stopSignal() : 0)
        return stopped(signal);
    if (!output.commit(&error))
        return failure(2, error);
    // Set only after the commit, so 0 means that both files are in place.
    result.exitCode = 0;
    result.frames = writer.bytesTaken() / Pcm::kBytesPerFrame;
    return result;
}

// Returns the exit code for the process. Success prints one line to out, while errors and progress
// go to err, so the two can be redirected apart.
int runRenderCommand(const QStringList &args, FILE *out, FILE *err,
                     const QHash<QString, QByteArray> &fileNameBytes)
{
    RenderOptions options;
    QString error;
    if (!parseRenderOptions(args, &options, &error)) {
        std::fprintf(err, "%s\n", qPrintable(error));
        return 2;
    }
    // An output name Qt could not read as given is shown as Qt reads it and written under
    // the bytes it came as.
    const QByteArray outputBytes = fileNameBytes.value(options.outputFile);
    // The lookup gives an empty array for a name that Qt read correctly; the renderer then encodes
    // the name itself.
    if (!outputBytes.isEmpty())
        options.outputFile = QFile::decodeName(outputBytes);
    SessionRenderer renderer(options);
    renderer.setOutputBytes(outputBytes);
    // Has to live until run() returns, because the callback refers to it.
    const StopSignals stopSignals;
    renderer.setStopSignal([&stopSignals] { return stopSignals.received(); });
#if defined(Q_OS_UNIX)
    // Progress rewrites its own line with control characters, which would only clutter a log file.
    const bool terminal = ::isatty(::fileno(err)) == 1;
#else
    const bool terminal = false;
#endif
    QElapsedTimer wall;
    wall.start();
    qint64 lastShown = 0;
    bool shown = false;
    if (terminal) {
        // Steps of virtual time can follow each other quickly, so output is limited by real time:
        // calls at 480, 510, 600 and 720 ms print at 510 and 720 only.
        renderer.setProgressHandler([&](std::int64_t frames, std::int64_t expected) {
            // Only a render that takes a while says how far it is.
            if (wall.elapsed() < 500 || wall.elapsed() - lastShown < 200)
                return;
            lastShown = wall.elapsed();
            shown = true;
            if (expected > 0)
                std::fprintf(err, "\rrendering %s of %s", qPrintable(minutesAndSeconds(frames)),
                             qPrintable(minutesAndSeconds(expected)));
            else
                std::fprintf(err, "\rrendering %s", qPrintable(minutesAndSeconds(frames)));
            std::fflush(err);
        });
    }
    const RenderResult result = renderer.run();
    // Goes back to the start of the line and clears it, so that no rest of the progress text is
    // left beside the next message.
    if (shown)
        std::fprintf(err, "\r\033[K");
    if (result.exitCode != 0) {
        std::fprintf(err, "%s\n", qPrintable(result.message));
        return result.exitCode;
    }
    std::fprintf(out, "Wrote %s (%s) and %s\n",
                 qPrintable(QDir::toNativeSeparators(result.audioFile)),
                 qPrintable(minutesAndSeconds(result.frames)),
                 qPrintable(QDir::toNativeSeparators(result.textFile)));
    return 0;
}
