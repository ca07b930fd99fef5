#include "render/RenderOptions.h"

#include <array>
#include <limits>
#include <utility>

namespace {

constexpr std::array kEffectiveItems{"full", "7/8", "3/4", "5/8", "1/2", "3/8", "1/4", "1/8"};
constexpr std::array kSignalItems{"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S9"};
constexpr std::array kNoiseItems{"off", "S3", "S5", "S7", "S9"};
constexpr std::array kQsbItems{"fast-shallow", "fast-deep", "slow-shallow", "slow-deep"};

template <std::size_t N>
std::optional<int> itemIndex(const std::array<const char *, N> &items, const QString &value)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (value.compare(QLatin1String(items[i]), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

template <std::size_t N> QString itemList(const std::array<const char *, N> &items)
{
    QStringList names;
    for (const char *item : items)
        names << QLatin1String(item);
    return names.join(QLatin1String(", "));
}

std::optional<qint64> wholeNumber(const QString &value)
{
    bool ok = false;
    const qint64 n = value.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return n;
}

class Parser
{
public:
    Parser(const QStringList &args, RenderOptions *options)
        : m_args(args)
        , m_options(options)
    { }

    bool run(QString *error)
    {
        for (m_index = 0; m_index < m_args.size(); ++m_index) {
            if (!option(m_args.at(m_index))) {
                *error = m_error;
                return false;
            }
        }
        if (m_options->outputFile.isEmpty()) {
            *error = QStringLiteral("render: -o FILE is required (the .wav or .mp3 to write)");
            return false;
        }
        if (m_options->lessonSize && m_options->material != RenderOptions::Material::RandomGroups) {
            *error = QStringLiteral(
                "render: --lesson cannot be used with --words, --qso or --text (they use the "
                "full lesson)");
            return false;
        }
        return true;
    }

private:
    bool fail(const QString &text)
    {
        m_error = QStringLiteral("render: ") + text;
        return false;
    }

    // The value of the option at m_index: after '=' or the next argument.
    bool value(QString *out)
    {
        if (m_inlineValue) {
            *out = *m_inlineValue;
            return true;
        }
        if (m_index + 1 >= m_args.size())
            return fail(QStringLiteral("%1 needs a value").arg(m_name));
        *out = m_args.at(++m_index);
        return true;
    }

    bool noValue()
    {
        if (m_inlineValue)
            return fail(QStringLiteral("%1 takes no value").arg(m_name));
        return true;
    }

    bool number(qint64 low, qint64 high, qint64 *out, const QString &what)
    {
        QString text;
        if (!value(&text))
            return false;
        const std::optional<qint64> n = wholeNumber(text);
        if (!n || *n < low || *n > high)
            return fail(QStringLiteral("%1 needs %2, not '%3'").arg(m_name, what, text));
        *out = *n;
        return true;
    }

    template <std::size_t N>
    bool item(const std::array<const char *, N> &items, std::optional<int> *out)
    {
        QString text;
        if (!value(&text))
            return false;
        const std::optional<int> index = itemIndex(items, text);
        if (!index)
            return fail(
                QStringLiteral("%1 needs one of %2, not '%3'").arg(m_name, itemList(items), text));
        *out = index;
        return true;
    }

    bool material(RenderOptions::Material kind)
    {
        QString file;
        if (!value(&file))
            return false;
        if (m_options->material != RenderOptions::Material::RandomGroups
            && (m_options->material != kind || m_options->materialFile != file))
            return fail(QStringLiteral("choose only one of --words, --qso and --text"));
        if (file.isEmpty())
            return fail(QStringLiteral("%1 needs a file name").arg(m_name));
        m_options->material = kind;
        m_options->materialFile = file;
        return true;
    }

    bool flag(bool *field)
    {
        if (!noValue())
            return false;
        *field = true;
        return true;
    }

    bool option(const QString &arg)
    {
        m_name = arg;
        m_inlineValue.reset();
        if (arg.startsWith(QLatin1String("--")) && arg.contains(QLatin1Char('='))) {
            const qsizetype eq = arg.indexOf(QLatin1Char('='));
            m_name = arg.left(eq);
            m_inlineValue = arg.mid(eq + 1);
        }
        RenderOptions &o = *m_options;
        qint64 n = 0;
        if (m_name == QLatin1String("-o") || m_name == QLatin1String("--output")) {
            QString file;
            if (!value(&file))
                return false;
            if (file.isEmpty())
                return fail(QStringLiteral("-o needs a file name"));
            if (!o.outputFile.isEmpty())
                return fail(QStringLiteral("-o given twice: one render writes one file"));
            o.outputFile = file;
            return true;
        }
        if (m_name == QLatin1String("--lesson")) {
            if (!number(2, 64, &n, QStringLiteral("a number of characters from 2 up")))
                return false;
            o.lessonSize = static_cast<int>(n);
            return true;
        }
        if (m_name == QLatin1String("--wpm")) {
            if (!number(15, 80, &n, QStringLiteral("a multiple of 5 from 15 to 80")))
                return false;
            if (n % 5 != 0)
                return fail(
                    QStringLiteral("--wpm needs a multiple of 5 from 15 to 80, not '%1'").arg(n));
            o.speedIndex = static_cast<int>((n - 15) / 5);
            return true;
        }
        if (m_name == QLatin1String("--effective"))
            return item(kEffectiveItems, &o.effectiveIndex);
        if (m_name == QLatin1String("--effective-mode")) {
            QString text;
            if (!value(&text))
                return false;
            if (text == QLatin1String("words"))
                o.effectiveMode = 0;
            else if (text == QLatin1String("characters"))
                o.effectiveMode = 1;
            else
                return fail(QStringLiteral("--effective-mode needs words or characters, not '%1'")
                                .arg(text));
            return true;
        }
        if (m_name == QLatin1String("--pitch")) {
            if (!number(350, 1500, &n, QStringLiteral("a pitch in Hz from 350 to 1500")))
                return false;
            o.pitch = static_cast<int>(n);
            return true;
        }
        if (m_name == QLatin1String("--minutes")) {
            if (!number(1, 60, &n, QStringLiteral("a session length from 1 to 60 minutes")))
                return false;
            o.minutes = static_cast<int>(n);
            return true;
        }
        if (m_name == QLatin1String("--words"))
            return material(RenderOptions::Material::Words);
        if (m_name == QLatin1String("--qso"))
            return material(RenderOptions::Material::Qso);
        if (m_name == QLatin1String("--text"))
            return material(RenderOptions::Material::Text);
        if (m_name == QLatin1String("--signal"))
            return item(kSignalItems, &o.signalIndex);
        if (m_name == QLatin1String("--noise"))
            return item(kNoiseItems, &o.noiseIndex);
        if (m_name == QLatin1String("--qsb")) {
            std::optional<int> index;
            if (!item(kQsbItems, &index))
                return false;
            o.qsbMode = *index / 2;
            o.qsbType = *index % 2;
            return true;
        }
        if (m_name == QLatin1String("--straight-key")) {
            QString text;
            if (!value(&text))
                return false;
            if (text == QLatin1String("good"))
                o.straightKeyFist = 0;
            else if (text == QLatin1String("bad"))
                o.straightKeyFist = 1;
            else
                return fail(QStringLiteral("--straight-key needs good or bad, not '%1'").arg(text));
            return true;
        }
        if (m_name == QLatin1String("--speed-dither")) {
            QString text;
            if (!value(&text))
                return false;
            if (text == QLatin1String("5"))
                o.speedDitherSize = 0;
            else if (text == QLatin1String("10"))
                o.speedDitherSize = 1;
            else
                return fail(QStringLiteral("--speed-dither needs 5 or 10, not '%1'").arg(text));
            return true;
        }
        if (m_name == QLatin1String("--timing")) {
            QString text;
            if (!value(&text))
                return false;
            if (text == QLatin1String("classic"))
                o.timing = 0;
            else if (text == QLatin1String("standard"))
                o.timing = 1;
            else
                return fail(
                    QStringLiteral("--timing needs classic or standard, not '%1'").arg(text));
            return true;
        }
        if (m_name == QLatin1String("--keying-edge")) {
            if (!number(2, 10, &n, QStringLiteral("a keying edge from 2 to 10 ms")))
                return false;
            o.keyingEdge = static_cast<int>(n);
            return true;
        }
        if (m_name == QLatin1String("--chirp"))
            return flag(&o.chirp);
        if (m_name == QLatin1String("--weighting"))
            return flag(&o.weighting);
        if (m_name == QLatin1String("--pitch-dither"))
            return flag(&o.pitchDither);
        if (m_name == QLatin1String("--qrm"))
            return flag(&o.qrm);
        if (m_name == QLatin1String("--alternative-order"))
            return flag(&o.alternativeOrder);
        if (m_name == QLatin1String("--favour-recent"))
            return flag(&o.favourRecent);
        if (m_name == QLatin1String("--seed")) {
            if (!number(0, std::numeric_limits<std::uint32_t>::max(), &n,
                        QStringLiteral("a whole number from 0 to 4294967295")))
                return false;
            o.seed = static_cast<std::uint32_t>(n);
            return true;
        }
        if (arg.startsWith(QLatin1Char('-')))
            return fail(QStringLiteral("unknown option '%1'").arg(arg));
        return fail(QStringLiteral("unexpected argument '%1'").arg(arg));
    }

    const QStringList &m_args;
    RenderOptions *m_options;
    qsizetype m_index = 0;
    QString m_name;
    std::optional<QString> m_inlineValue;
    QString m_error;
};

} // namespace

bool parseRenderOptions(const QStringList &args, RenderOptions *options, QString *error)
{
    *options = RenderOptions{};
    return Parser(args, options).run(error);
}

QString renderOptionsHelp()
{
    return QStringLiteral(
        "  -o FILE                  the .wav or .mp3 file to write; the copy text goes beside\n"
        "                           it with the extension .txt\n"
        "  --lesson N               characters in the lesson (2 up to the full lesson)\n"
        "  --wpm W                  character speed 15 ... 80, a multiple of 5\n"
        "  --effective F            effective speed: full, 7/8, 3/4, 5/8, 1/2, 3/8, 1/4, 1/8\n"
        "  --effective-mode M       words or characters\n"
        "  --pitch HZ               350 ... 1500\n"
        "  --minutes M              session length 1 ... 60\n"
        "  --words FILE             random words from a word list (full lesson)\n"
        "  --qso FILE               a random QSO from a QSO file (full lesson)\n"
        "  --text FILE              a text file from start to end (full lesson)\n"
        "  --signal S               S1 ... S7, S9\n"
        "  --noise S                off, S3, S5, S7, S9\n"
        "  --qsb KIND               fast-shallow, fast-deep, slow-shallow, slow-deep\n"
        "  --chirp                  chirp\n"
        "  --straight-key FIST      good or bad\n"
        "  --weighting              variable weighting\n"
        "  --speed-dither 5|10      speed dither up to 5 or 10 wpm\n"
        "  --pitch-dither           pitch dither\n"
        "  --timing T               classic or standard (exact units, Farnsworth spacing,\n"
        "                           shaped keying, receiver noise)\n"
        "  --keying-edge MS         rise and fall of a mark in standard timing, 2 ... 10\n"
        "  --qrm                    two interfering stations\n"
        "  --alternative-order      the alternative learning order\n"
        "  --favour-recent          favour the characters added last\n"
        "  --seed N                 seed of the random generator, for a repeatable session\n");
}
