/*
 * Turns the arguments of the render command into RenderOptions, and builds their help, from one
 * table, kOptions. Parser walks the arguments: readName() splits off an inline value, findOption()
 * picks the table entry, and the method for the entry's argument kind checks the value and stores
 * it, settings through take(). The first problem ends the walk; checks that need the complete
 * command line wait until its end. applyRenderOptions() later replays the recorded settings into a
 * store. A new option is usually just a new table entry, while a new argument kind also needs a
 * case in Parser.
 */
#include "render/RenderOptions.h"

#include <array>
#include <limits>
#include <span>
#include <utility>

#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"
#include "signal/SpeedSelection.h"

namespace {

using Material = PracticeKindId;

/// What follows an option's name.
enum class Argument
{
    OutputFile, ///< the file to write
    Number, ///< a whole number in a range
    Items, ///< one of a list, in any case, by its place in the list
    Choice, ///< one of a few words, exactly as written, by its place
    MaterialFile, ///< the practice material's file
    Flag, ///< nothing: the option alone switches something on
};

/// One option of "render": its name, what follows it, the values it accepts, what it sets
/// and its line of the help text.
struct OptionDescriptor
{
    const char *name;
    /// A second name for the same option, or nullptr.
    const char *alias = nullptr;
    // Flag is the default, so the entries of plain switches such as --chirp leave it out.
    Argument argument = Argument::Flag;
    /// Number: the range (the setting's own when low and high are left 0), and a step the
    /// value must be a multiple of; with a step above 1 the value is passed on as its place
    /// in the range, (n - low) / step.
    qint64 low = 0;
    // The bounds are qint64 because the largest seed does not fit in an int.
    qint64 high = 0;
    qint64 step = 1;
    /// Number: the range in words, for the message about a bad value. In it and in the help
    /// line, %1 stands for the lowest value and %2 for the highest.
    const char *what = nullptr;
    /// Items and Choice: the accepted values.
    std::span<const char *const> values = {};
    /// MaterialFile: which material it is.
    Material material = Material::RandomGroups;
    /// The setting that takes the value (the number, the value's place, or 1 for a flag);
    /// with a second setting, the value's place n is split into n / 2 for the first and
    /// n % 2 for the second. None for the files and the seed.
    const IntSetting *setting = nullptr;
    const IntSetting *second = nullptr;
    /// A switch the option turns on (set to 1) before its value, or nullptr.
    const IntSetting *switchOn = nullptr;
    /// Writes the value into the options where it is no setting (the seed).
    void (*set)(RenderOptions &, qint64) = nullptr;
    /// The help line: the option as written, and what it does (lines after the first are
    /// indented under the first).
    const char *usage = nullptr;
    const char *help = nullptr;
};

// The place in the list is the number stored, here 0 for "full" and 4 for "1/2", so reordering a
// list changes what its option sets.
constexpr std::array kEffectiveItems{"full", "7/8", "3/4", "5/8", "1/2", "3/8", "1/4", "1/8"};
// There is no S8, so "S9" is place 7 and not 8.
constexpr std::array kSignalItems{"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S9"};
constexpr std::array kNoiseItems{"off", "S3", "S5", "S7", "S9"};
// The order is tied to the split in take(): the place halved tells fast (0) from slow (1), and the
// remainder tells shallow (0) from deep (1).
constexpr std::array kQsbItems{"fast-shallow", "fast-deep", "slow-shallow", "slow-deep"};
constexpr std::array kEffectiveModes{"words", "characters"};
constexpr std::array kFists{"good", "bad"};
// The setting gets the place, not the number: "5" stores 0 and "10" stores 1.
constexpr std::array kSpeedDitherSizes{"5", "10"};
constexpr std::array kTimings{"classic", "standard"};

// The option of a practice kind that plays a file, from the kind's table entry.
constexpr OptionDescriptor materialOption(PracticeKindId id)
{
    // Evaluated while compiling, as kOptions is constexpr, so the table behind practiceKind() has
    // to be constexpr too.
    const PracticeKind &kind = practiceKind(id);
    // No usage is given, which makes renderOptionsHelp() write the name followed by FILE. No
    // setting is given either: Parser::material() stores the kind and the file itself and does not
    // go through take().
    return OptionDescriptor{.name = kind.renderOption,
                            .argument = Argument::MaterialFile,
                            .material = id,
                            .help = kind.renderHelp};
}

// 4294967295, the top of the 32-bit seed field, so the cast in the --seed entry loses nothing. The
// entry's message spells the same number out and has to change with it.
constexpr qint64 kLargestSeed = std::numeric_limits<std::uint32_t>::max();

// The options in the order the help lists them.
constexpr std::array kOptions{
    OptionDescriptor{.name = "-o",
                     .alias = "--output",
                     .argument = Argument::OutputFile,
                     .usage = "-o FILE",
                     .help = "the .wav or .mp3 file to write; the copy text goes beside\n"
                             "it with the extension .txt"},
    OptionDescriptor{.name = "--lesson",
                     .argument = Argument::Number,
                     .what = "a number of characters from %1 up",
                     .setting = &Setting::Letters,
                     .usage = "--lesson N",
                     .help = "characters in the lesson (%1 up to the full lesson)"},
    OptionDescriptor{.name = "--wpm",
                     .argument = Argument::Number,
                     .low = SpeedSelection::charSpeedForIndex(Setting::Speed.low),
                     .high = SpeedSelection::charSpeedForIndex(Setting::Speed.high),
                     .step
                     = SpeedSelection::charSpeedForIndex(1) - SpeedSelection::charSpeedForIndex(0),
                     .what = "a multiple of 5 from %1 to %2",
                     .setting = &Setting::Speed,
                     .usage = "--wpm W",
                     .help = "character speed %1 ... %2, a multiple of 5"},
    OptionDescriptor{.name = "--effective",
                     .argument = Argument::Items,
                     .values = kEffectiveItems,
                     .setting = &Setting::Delay,
                     .usage = "--effective F",
                     .help = "effective speed: full, 7/8, 3/4, 5/8, 1/2, 3/8, 1/4, 1/8"},
    OptionDescriptor{.name = "--effective-mode",
                     .argument = Argument::Choice,
                     .values = kEffectiveModes,
                     .setting = &Setting::EffectiveMode,
                     .usage = "--effective-mode M",
                     .help = "words or characters"},
    OptionDescriptor{.name = "--pitch",
                     .argument = Argument::Number,
                     .what = "a pitch in Hz from %1 to %2",
                     .setting = &Setting::Pitch,
                     .usage = "--pitch HZ",
                     .help = "%1 ... %2"},
    OptionDescriptor{.name = "--minutes",
                     .argument = Argument::Number,
                     .what = "a session length from %1 to %2 minutes",
                     .setting = &Setting::Session,
                     .usage = "--minutes M",
                     .help = "session length %1 ... %2"},
    materialOption(PracticeKindId::Words),
    materialOption(PracticeKindId::Qso),
    materialOption(PracticeKindId::TextFile),
    OptionDescriptor{.name = "--signal",
                     .argument = Argument::Items,
                     .values = kSignalItems,
                     .setting = &Setting::SignalLevel,
                     .usage = "--signal S",
                     .help = "S1 ... S7, S9"},
    OptionDescriptor{.name = "--noise",
                     .argument = Argument::Items,
                     .values = kNoiseItems,
                     .setting = &Setting::NoiseLevel,
                     .usage = "--noise S",
                     .help = "off, S3, S5, S7, S9"},
    OptionDescriptor{.name = "--qsb",
                     .argument = Argument::Items,
                     .values = kQsbItems,
                     .setting = &Setting::QsbMode,
                     .second = &Setting::QsbType,
                     .switchOn = &Setting::Qsb,
                     .usage = "--qsb KIND",
                     .help = "fast-shallow, fast-deep, slow-shallow, slow-deep"},
    OptionDescriptor{
        .name = "--chirp", .setting = &Setting::Chirp, .usage = "--chirp", .help = "chirp"},
    OptionDescriptor{.name = "--straight-key",
                     .argument = Argument::Choice,
                     .values = kFists,
                     .setting = &Setting::StraightKeyFist,
                     .switchOn = &Setting::StraightKey,
                     .usage = "--straight-key FIST",
                     .help = "good or bad"},
    OptionDescriptor{.name = "--weighting",
                     .setting = &Setting::VariableWeighting,
                     .usage = "--weighting",
                     .help = "variable weighting"},
    OptionDescriptor{.name = "--speed-dither",
                     .argument = Argument::Choice,
                     .values = kSpeedDitherSizes,
                     .setting = &Setting::SpeedDitherSize,
                     .switchOn = &Setting::SpeedStep,
                     .usage = "--speed-dither 5|10",
                     .help = "speed dither up to 5 or 10 wpm"},
    OptionDescriptor{.name = "--pitch-dither",
                     .setting = &Setting::PitchDither,
                     .usage = "--pitch-dither",
                     .help = "pitch dither"},
    OptionDescriptor{.name = "--timing",
                     .argument = Argument::Choice,
                     .values = kTimings,
                     .setting = &Setting::Timing,
                     .usage = "--timing T",
                     .help = "classic or standard (exact units, Farnsworth spacing,\n"
                             "shaped keying, receiver noise)"},
    OptionDescriptor{.name = "--keying-edge",
                     .argument = Argument::Number,
                     .what = "a keying edge from %1 to %2 ms",
                     .setting = &Setting::KeyingEdge,
                     .usage = "--keying-edge MS",
                     .help = "rise and fall of a mark in standard timing, %1 ... %2"},
    OptionDescriptor{.name = "--qrm",
                     .setting = &Setting::Qrm,
                     .usage = "--qrm",
                     .help = "two interfering stations"},
    OptionDescriptor{.name = "--alternative-order",
                     .setting = &Setting::UseMfj,
                     .usage = "--alternative-order",
                     .help = "the alternative learning order"},
    OptionDescriptor{.name = "--favour-recent",
                     .setting = &Setting::FavourRecent,
                     .usage = "--favour-recent",
                     .help = "favour the characters added last"},
    OptionDescriptor{.name = "--callsigns",
                     .set = [](RenderOptions &o, qint64) { o.callsigns = true; },
                     .usage = "--callsigns",
                     .help = "random callsigns in real formats, as words (full lesson)"},
    OptionDescriptor{.name = "--spoken",
                     .set = [](RenderOptions &o, qint64) { o.spoken = true; },
                     .usage = "--spoken",
                     .help = "a head-copy course: each group or word is spoken after\n"
                             "it plays (eSpeak NG, in the program's language); groups,\n"
                             "callsigns and numbers letter by letter, words as words"},
    OptionDescriptor{.name = "--seed",
                     .argument = Argument::Number,
                     .low = 0,
                     .high = kLargestSeed,
                     .what = "a whole number from 0 to 4294967295",
                     .set
                     = [](RenderOptions &o, qint64 n) { o.seed = static_cast<std::uint32_t>(n); },
                     .usage = "--seed N",
                     .help = "seed of the random generator, for a repeatable session"},
};

// A number's range: its own, or where it gives none the range of the setting it sets.
qint64 low(const OptionDescriptor &d)
{
    // Both bounds must be 0 for the setting's range to apply, so --seed keeps its own range
    // although its low is 0. The test of d.setting protects entries without a setting, which get
    // here through the help text.
    return d.low == 0 && d.high == 0 && d.setting ? d.setting->low : d.low;
}

qint64 high(const OptionDescriptor &d)
{
    // Has to use the same condition as low(), or a range could mix one bound of the option with
    // one of the setting.
    return d.low == 0 && d.high == 0 && d.setting ? d.setting->high : d.high;
}

// A text of the descriptor with its range filled in.
QString withRange(const char *text, const OptionDescriptor &d)
{
    // Uses replace() and not arg(), since many texts hold only one of the markers or neither:
    // replace() leaves those as they are, where arg() would print a warning.
    return QString::fromLatin1(text)
        .replace(QLatin1String("%1"), QString::number(low(d)))
        .replace(QLatin1String("%2"), QString::number(high(d)));
}

// The result points into the constant table, so it stays valid for the whole run; nullptr means
// that no option has this name.
const OptionDescriptor *findOption(const QString &name)
{
    for (const OptionDescriptor &d : kOptions) {
        // Names match exactly, case included: "--WPM" is not found. The alias is tested first
        // because most entries have none.
        if (name == QLatin1String(d.name) || (d.alias && name == QLatin1String(d.alias)))
            return &d;
    }
    return nullptr;
}

// The place of the first value equal to the given one, counted from 0, or nothing. With
// kNoiseItems, "s5" gives 2 when case is ignored and nothing when it counts.
std::optional<int> valueIndex(std::span<const char *const> values, const QString &value,
                              Qt::CaseSensitivity cs)
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (value.compare(QLatin1String(values[i]), cs) == 0)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

// Joins the accepted values for an error message, so the message follows the table: kFists with "
// or " reads "good or bad".
QString valueList(std::span<const char *const> values, const char *separator)
{
    QStringList names;
    for (const char *value : values)
        names << QLatin1String(value);
    return names.join(QLatin1String(separator));
}

std::optional<qint64> wholeNumber(const QString &value)
{
    // The flag is needed because a failed conversion returns 0, which is also a valid seed. Text
    // such as "12x", an empty value and a number too large for 64 bits all fail here.
    bool ok = false;
    const qint64 n = value.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return n;
}

// Reads one argument list once. Its methods return false after putting the reason in m_error, and
// run() hands that reason to the caller.
class Parser
{
public:
    Parser(const QStringList &args, RenderOptions *options)
        : m_args(args)
        , m_options(options)
    { }

    bool run(QString *error)
    {
        // The index is a member because value() moves it on when it takes the next argument; the
        // loop then steps past that value instead of reading it as an option.
        for (m_index = 0; m_index < m_args.size(); ++m_index) {
            if (!option(m_args.at(m_index))) {
                *error = m_error;
                return false;
            }
        }
        // Tested after the loop, so -o may stand anywhere. outputFile() refuses an empty name, so
        // an empty field here means that the option was not given.
        if (m_options->outputFile.isEmpty()) {
            *error = QStringLiteral("render: -o FILE is required (the .wav or .mp3 to write)");
            return false;
        }
        // Also tested after the loop, so "--lesson" is refused whether it comes before or after
        // the material option. It is the presence of a value that counts, not its size.
        if (m_options->value(Setting::Letters) && practiceKind(m_options->material).wholeLesson) {
            *error = QStringLiteral(
                "render: --lesson cannot be used with --words, --qso or --text (they use the "
                "full lesson)");
            return false;
        }
        return true;
    }

private:
    // Returns false so that a check can report and leave in one statement, "return fail(...)".
    bool fail(const QString &text)
    {
        m_error = QStringLiteral("render: ") + text;
        return false;
    }

    // The value of the option at m_index: after '=' or the next argument.
    bool value(QString *out)
    {
        // An inline value counts even when it is empty, as in "--words=", so callers that need a
        // text test for that themselves.
        if (m_inlineValue) {
            *out = *m_inlineValue;
            return true;
        }
        // The next argument is taken as it stands, even with a leading '-': "-o --chirp" names a
        // file "--chirp". Only the end of the list means that the value is missing.
        if (m_index + 1 >= m_args.size())
            return fail(QStringLiteral("%1 needs a value").arg(m_name));
        *out = m_args.at(++m_index);
        return true;
    }

    // Stores the name as typed; its extension is not looked at here.
    bool outputFile()
    {
        QString file;
        if (!value(&file))
            return false;
        if (file.isEmpty())
            return fail(QStringLiteral("-o needs a file name"));
        // Settings let a later option win, but a second output file is refused, even with the same
        // name.
        if (!m_options->outputFile.isEmpty())
            return fail(QStringLiteral("-o given twice: one render writes one file"));
        m_options->outputFile = file;
        return true;
    }

    // Checks the range first and the step second, then passes on either the number itself or its
    // place in the range.
    bool number(const OptionDescriptor &d)
    {
        QString text;
        if (!value(&text))
            return false;
        const std::optional<qint64> n = wholeNumber(text);
        const QString what = withRange(d.what, d);
        // Both bounds are allowed values. n is tested for being present before it is read, and the
        // value goes into the message as typed, because it may not be a number at all.
        if (!n || *n < low(d) || *n > high(d))
            return fail(QStringLiteral("%1 needs %2, not '%3'").arg(m_name, what, text));
        // Without a step the number itself is stored, not its distance from low.
        if (d.step == 1) {
            take(d, *n);
            return true;
        }
        // The remainder is taken of n and not of n - low, so an option with a step needs a low
        // that is itself a multiple of it. With a step of 5, 23 leaves 3 and is refused.
        if (*n % d.step != 0)
            return fail(
                QStringLiteral("%1 needs %2, not '%3'").arg(m_name, what, QString::number(*n)));
        // Reads d.low directly, not low(d), so an option with a step has to state its own range.
        // With a low of 10 and a step of 5, 25 would be stored as 3.
        take(d, (*n - d.low) / d.step);
        return true;
    }

    bool items(const OptionDescriptor &d)
    {
        QString text;
        if (!value(&text))
            return false;
        // Case is ignored, so "s9" and "FULL" are accepted here.
        const std::optional<int> index = valueIndex(d.values, text, Qt::CaseInsensitive);
        if (!index)
            return fail(QStringLiteral("%1 needs one of %2, not '%3'")
                            .arg(m_name, valueList(d.values, ", "), text));
        take(d, *index);
        return true;
    }

    bool choice(const OptionDescriptor &d)
    {
        QString text;
        if (!value(&text))
            return false;
        // Case counts, unlike in items(): "Good" is refused for --straight-key.
        const std::optional<int> index = valueIndex(d.values, text, Qt::CaseSensitive);
        if (!index)
            return fail(QStringLiteral("%1 needs %2, not '%3'")
                            .arg(m_name, valueList(d.values, " or "), text));
        take(d, *index);
        return true;
    }

    // RandomGroups doubles as "no material chosen yet", which is how a second material option is
    // noticed.
    bool material(Material kind)
    {
        QString file;
        if (!value(&file))
            return false;
        // Giving the same option again with the same file passes; another kind or another file is
        // refused.
        if (m_options->material != Material::RandomGroups
            && (m_options->material != kind || m_options->materialFile != file))
            return fail(
                QStringLiteral("choose only one of --words, --qso, --text and --callsigns"));
        // Catches "--words=" and an empty argument. It has to come before the two fields are set,
        // so that a chosen kind comes with a file name.
        if (file.isEmpty())
            return fail(QStringLiteral("%1 needs a file name").arg(m_name));
        m_options->material = kind;
        m_options->materialFile = file;
        return true;
    }

    bool flag(const OptionDescriptor &d)
    {
        // "--chirp=1" is refused rather than having its value ignored.
        if (m_inlineValue)
            return fail(QStringLiteral("%1 takes no value").arg(m_name));
        // For an entry with a set function the 1 is only a placeholder: --callsigns and --spoken
        // do not read it.
        take(d, 1);
        return true;
    }

    // Gives the value to what the option sets.
    void take(const OptionDescriptor &d, qint64 value)
    {
        // An entry with its own function is done here, which matters because such entries have no
        // setting and the lines below would dereference a null pointer.
        if (d.set) {
            d.set(*m_options, value);
            return;
        }
        // Lets one option do two things: "--straight-key bad" sets StraightKey to 1 and
        // StraightKeyFist to 1.
        if (d.switchOn)
            m_options->set(*d.switchOn, 1);
        if (d.second) {
            // For "--qsb slow-shallow" the place is 2, so the first setting gets 1 and the second
            // 0; "fast-deep" is place 1 and gives 0 and 1.
            m_options->set(*d.setting, static_cast<int>(value / 2));
            m_options->set(*d.second, static_cast<int>(value % 2));
        } else {
            // The cast to int is lossless, as the value is a list place, a flag's 1 or a number
            // already held to its range; the seed, which could be larger, left above.
            m_options->set(*d.setting, static_cast<int>(value));
        }
    }

    // Splits "--name=value" into the name and its value.
    void readName(const QString &arg)
    {
        m_name = arg;
        // Cleared for each argument, or the inline value of an earlier option would be taken as
        // the value of this one.
        m_inlineValue.reset();
        // Only names with two dashes are split, so "-o=x.wav" is looked up whole and reported as
        // unknown.
        if (arg.startsWith(QLatin1String("--")) && arg.contains(QLatin1Char('='))) {
            // Split at the first '=', so a value may contain more of them: "--text=a=b.txt" gives
            // the file "a=b.txt".
            const qsizetype eq = arg.indexOf(QLatin1Char('='));
            m_name = arg.left(eq);
            m_inlineValue = arg.mid(eq + 1);
        }
    }

    // Handles one option together with its value; m_index may have moved on by one when it
    // returns.
    bool option(const QString &arg)
    {
        readName(arg);
        const OptionDescriptor *d = findOption(m_name);
        if (!d) {
            // The two messages tell a mistyped option from a stray word, such as a file name given
            // without -o. Both show the argument whole, including a part after '='.
            if (arg.startsWith(QLatin1Char('-')))
                return fail(QStringLiteral("unknown option '%1'").arg(arg));
            return fail(QStringLiteral("unexpected argument '%1'").arg(arg));
        }
        switch (d->argument) {
        case Argument::OutputFile:
            return outputFile();
        case Argument::Number:
            return number(*d);
        case Argument::Items:
            return items(*d);
        case Argument::Choice:
            return choice(*d);
        case Argument::MaterialFile:
            return material(d->material);
        case Argument::Flag:
            return flag(*d);
        }
        // Reached only for an argument kind that the switch does not list; m_error is then still
        // empty, so a new kind needs its own case.
        return false;
    }

    // A reference, not a copy: the list has to outlive the parser, which holds in
    // parseRenderOptions(), where the parser is a temporary.
    const QStringList &m_args;
    // Not owned; filled in as the arguments are read, so it is partly set after a failure.
    RenderOptions *m_options;
    qsizetype m_index = 0;
    // The option as typed but without its inline value, for the lookup and the messages.
    QString m_name;
    // No value means there was no '='; an empty string means nothing followed it.
    std::optional<QString> m_inlineValue;
    QString m_error;
};

} // namespace

// Settings are told apart by address, not by content, so the argument has to be the Setting object
// itself; a copy of it would find nothing.
std::optional<int> RenderOptions::value(const IntSetting &setting) const
{
    std::optional<int> found;
    // Runs to the end instead of stopping at the first match, so the last entry wins: after
    // "--timing classic --timing standard" the result is 1.
    for (const SettingValue &given : settings) {
        if (given.setting == &setting)
            found = given.value;
    }
    return found;
}

void applyRenderOptions(const RenderOptions &options, SettingsStore &store)
{
    // Written first, so the entries replayed below have the last word.
    store.write(Setting::Pause, 0);
    // Replayed in the order given, so that a repeated option ends with the same value that
    // RenderOptions::value() reports. The files, the seed, spoken and callsigns are not settings
    // and stay in options.
    for (const RenderOptions::SettingValue &given : options.settings)
        store.write(*given.setting, given.value);
}

bool parseRenderOptions(const QStringList &args, RenderOptions *options, QString *error)
{
    *options = RenderOptions{};
    // The parser expects freshly reset options, since it reads a filled output file or material as
    // one already given. After a false result *options holds what was read up to the problem.
    return Parser(args, options).run(error);
}

QString renderOptionsHelp()
{
    // The option as written in a column this wide, then what it does.
    constexpr int kUsageWidth = 25;
    // Two leading blanks plus the usage column, 27 in all, so that further help lines start under
    // the first.
    const QString indent(2 + kUsageWidth, QLatin1Char(' '));
    QString help;
    for (const OptionDescriptor &d : kOptions) {
        // Only the options made by materialOption() have no usage text.
        const QString usage = d.usage ? QString::fromLatin1(d.usage)
                                      : QStringLiteral("%1 FILE").arg(QLatin1String(d.name));
        // leftJustified() pads but does not cut, so a usage longer than the column would push its
        // help text to the right.
        help += QStringLiteral("  ") + usage.leftJustified(kUsageWidth);
        // The range is filled in first, then each line break inside the text gets the indent; the
        // break that ends the entry is added afterwards and so gets none.
        help += withRange(d.help, d).replace(QLatin1Char('\n'), QLatin1Char('\n') + indent);
        help += QLatin1Char('\n');
    }
    return help;
}
