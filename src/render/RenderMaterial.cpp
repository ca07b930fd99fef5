#include "render/RenderMaterial.h"

#include <algorithm>

#include <QFileInfo>

#include "material/CallsignGenerator.h"
#include "material/CallsignTable.h"
#include "material/MaterialLocator.h"
#include "material/PracticeLoader.h"
#include "render/RenderMessages.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"
#include "util/RandomGenerator.h"

// The window finds its lists beside the program, then in the user's data folder, then in
// the system's.
QString materialPath(PracticeKindId kind, const QString &given)
{
    if (QFileInfo::exists(given))
        return given;
    const MaterialLocator locator;
    const bool bareName = !given.contains(QLatin1Char('/'));
    QString found;
    const MaterialSource source = practiceKind(kind).material;
    if (bareName && source == MaterialSource::WordList)
        found = locator.resolve(QLatin1String(kWordFilesFolder) + QLatin1Char('/') + given);
    else if (bareName && source == MaterialSource::QsoFile)
        found = locator.resolve(QLatin1String(kQsoFilesFolder) + QLatin1Char('/') + given);
    if (found.isEmpty())
        found = locator.resolve(given);
    return found.isEmpty() ? given : found;
}

PracticeLoad callsignMaterial(const RenderOptions &o)
{
    // Enough different calls that a session of any length hardly hears one twice in a row;
    // the feed draws among them at random.
    constexpr int kCalls = 1000;
    RandomGenerator random;
    random.seed(o.seed);
    const CallsignTable table = CallsignTable::shipped();
    CallsignGenerator generator(table, random);
    PracticeLoad load;
    load.status = PracticeLoad::Status::Ready;
    load.start.kind = PracticeKindId::Words;
    for (const QString &call : generator.run(kCalls))
        load.start.entries.push_back(call.toLatin1());
    return load;
}

std::optional<PracticeLoad> loadMaterial(const RenderOptions &o, const QString &path,
                                         const SettingsStore &store, QString *error)
{
    const PracticeKind &kind = practiceKind(o.material);
    if (kind.material == MaterialSource::None)
        return std::nullopt;
    WordListSettings settings;
    settings.wordFilter = store.read(Setting::WordFilter);
    settings.maxWordLength = store.read(Setting::MaxWordLength);
    settings.commonWordsSize = store.read(Setting::CommonWordsSize);
    // The material is read before the session's generator is seeded, so the size cut
    // draws from a generator in its initial state.
    RandomGenerator unseeded;
    const PracticeLoad load = loadPractice(o.material, path, settings, unseeded);
    switch (load.status) {
    case PracticeLoad::Status::Ready:
        // A text file without a character in it would render a recording of nothing.
        if (kind.feed == FeedMode::Sequential
            && std::all_of(load.start.entries.cbegin(), load.start.entries.cend(),
                           [](const QByteArray &line) { return line.trimmed().isEmpty(); })) {
            *error = QStringLiteral("render: nothing to play in '%1' (the file holds no text)")
                         .arg(o.materialFile);
            return std::nullopt;
        }
        return load;
    case PracticeLoad::Status::NoFile:
        *error = QStringLiteral("render: no %1 at '%2'")
                     .arg(QLatin1String(kind.materialNoun), o.materialFile);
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
