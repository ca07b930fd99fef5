#include "signal/SpeechVoice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>

#include <QStringList>

#include "audio/PcmFormat.h"
#include "signal/SpeechLibrary.h"

namespace {

// Below this a value of the synthesiser's own output counts as the silence around speech.
constexpr int kQuiet = 64;
// What is kept of that silence before and after the speech, and the fade over it.
constexpr int kFadeMs = 10;
// The break between two letters spelt.
constexpr int kLetterBreakMs = 150;

// eSpeak NG's one state for the whole process: the library loaded and set up once, on first
// use, and then only ever used under the lock; the voice last chosen is kept so that it is
// loaded again only when another language is asked for.
struct Library
{
    std::mutex lock;
    SpeechApi api;
    bool loaded = false;
    bool ready = false;
    int sampleRate = 0;
    std::vector<double> weights; // the resampling filter's for sampleRate, made on first use
    std::string voice;
};

Library &library()
{
    static Library state;
    return state;
}

QString statusText(const Library &lib, espeak_ng_STATUS status)
{
    std::array<char, 512> text{};
    lib.api.getStatusCodeMessage(status, text.data(), text.size());
    return QString::fromLocal8Bit(text.data()).trimmed();
}

// Gathers the synthesised values into the vector the synthesis was given.
int collect(short *values, int count, espeak_EVENT *events)
{
    if (values && count > 0 && events && events->user_data) {
        auto *into = static_cast<std::vector<std::int16_t> *>(events->user_data);
        into->insert(into->end(), values, values + count);
    }
    return 0;
}

// The library set up under the held lock; false with the reason in *error.
bool ready(Library &lib, QString *error)
{
    if (lib.ready)
        return true;
    if (!lib.loaded) {
        const SpeechLibrary found;
        if (!found.available()) {
            *error = found.problem();
            return false;
        }
        lib.api = found.api();
        lib.loaded = true;
    }
    const SpeechApi &api = lib.api;
    api.initializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = api.initialize(&context);
    api.clearErrorContext(&context);
    if (status == ENS_OK)
        status = api.initializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    if (status != ENS_OK) {
        *error
            = QStringLiteral("the eSpeak NG data cannot be read (%1)").arg(statusText(lib, status));
        return false;
    }
    api.setSynthCallback(collect);
    lib.sampleRate = api.getSampleRate();
    lib.ready = lib.sampleRate > 0;
    if (!lib.ready)
        *error = QStringLiteral("the eSpeak NG data gives no sample rate");
    return lib.ready;
}

bool chooseVoice(Library &lib, const std::string &voice, QString *error)
{
    if (lib.voice == voice)
        return true;
    const espeak_ng_STATUS status = lib.api.setVoiceByName(voice.c_str());
    if (status != ENS_OK) {
        lib.voice.clear();
        *error = QStringLiteral("eSpeak NG has no voice '%1' (%2)")
                     .arg(QString::fromStdString(voice), statusText(lib, status));
        return false;
    }
    lib.voice = voice;
    return true;
}

// The speech without most of the silence before and after it.
std::pair<std::size_t, std::size_t> spokenPart(const std::vector<std::int16_t> &values, int rate)
{
    const auto loud = [](std::int16_t v) {
        return std::abs(int(v)) >= kQuiet;
    };
    const auto first = std::find_if(values.begin(), values.end(), loud);
    if (first == values.end())
        return {0, 0};
    const auto last = std::find_if(values.rbegin(), values.rend(), loud).base();
    const auto margin = static_cast<std::ptrdiff_t>(kFadeMs * rate / 1000);
    const std::ptrdiff_t size = std::ssize(values);
    return {static_cast<std::size_t>(std::max<std::ptrdiff_t>(first - values.begin() - margin, 0)),
            static_cast<std::size_t>(std::min(last - values.begin() + margin, size))};
}

// Half the taps of the interpolation filter, and the share of the lower rate's Nyquist
// frequency it passes.
constexpr int kHalfTaps = 16;
constexpr double kPassBand = 0.9;
// Positions between two source values the filter's weights are made for.
constexpr int kPhases = 512;

// A Blackman-windowed sinc: the weight of a value t source values away.
double tapWeight(double t, double cutoff)
{
    const double u = t / kHalfTaps;
    if (std::abs(u) >= 1.0)
        return 0.0;
    const double window = 0.42 + 0.5 * std::cos(M_PI * u) + 0.08 * std::cos(2.0 * M_PI * u);
    const double x = M_PI * cutoff * t;
    return cutoff * (x == 0.0 ? 1.0 : std::sin(x) / x) * window;
}

constexpr std::size_t kTaps = std::size_t{2} * kHalfTaps;

// The filter's weights from a source at rate to the program's rate, for each of kPhases
// positions between two source values.
std::vector<double> filterWeights(int rate)
{
    const double step = double(rate) / Pcm::kFramesPerSecond;
    const double cutoff = kPassBand * std::min(1.0, 1.0 / step);
    std::vector<double> weights(static_cast<std::size_t>(kPhases) * kTaps);
    for (int p = 0; p < kPhases; ++p) {
        for (int tap = 0; tap < 2 * kHalfTaps; ++tap)
            weights[static_cast<std::size_t>(p) * kTaps + static_cast<std::size_t>(tap)]
                = tapWeight(double(p) / kPhases + kHalfTaps - 1 - tap, cutoff);
    }
    return weights;
}

// values[from, to) at the program's rate, band-limited to the lower of the two rates so
// that no image of the speech is heard above it (weights: filterWeights(rate)), scaled so
// that the loudest is peak.
std::vector<std::int16_t> resampled(const std::vector<std::int16_t> &values, std::size_t from,
                                    std::size_t to, int rate, const std::vector<double> &weights,
                                    int peak)
{
    const auto n = static_cast<std::int64_t>(to - from);
    const double step = double(rate) / Pcm::kFramesPerSecond;
    const auto count = static_cast<std::size_t>(double(n - 1) / step) + 1;
    std::vector<double> out(count);
    double loudest = 0.0;
    for (std::size_t k = 0; k < count; ++k) {
        const double x = double(k) * step;
        const auto centre = static_cast<std::int64_t>(x);
        const auto phase = std::min(static_cast<int>((x - double(centre)) * kPhases), kPhases - 1);
        const double *w = weights.data() + static_cast<std::size_t>(phase) * kTaps;
        double v = 0.0;
        for (int tap = 0; tap < 2 * kHalfTaps; ++tap) {
            const std::int64_t j = centre - kHalfTaps + 1 + tap;
            if (j >= 0 && j < n)
                v += double(values[from + static_cast<std::size_t>(j)]) * w[tap];
        }
        out[k] = v;
        loudest = std::max(loudest, std::abs(v));
    }
    std::vector<std::int16_t> scaled(count);
    if (loudest <= 0.0)
        return scaled;
    const double gain = std::clamp(peak, 1, int(Pcm::kClamp)) / loudest;
    // The cut ends fade in and out, so that neither clicks.
    const auto fade = static_cast<std::size_t>(kFadeMs * Pcm::kFramesPerSecond / 1000);
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t edge = std::min(k, count - 1 - k);
        const double shape
            = edge >= fade ? 1.0 : 0.5 - 0.5 * std::cos(M_PI * double(edge) / double(fade));
        scaled[k] = static_cast<std::int16_t>(std::lround(out[k] * gain * shape));
    }
    return scaled;
}

// The text as SSML: spelt, each character by eSpeak NG's own name for it (letters, digits and
// punctuation in the voice's language), alone and after a short break, so that every one is
// heard as clearly as a letter read out from a list.
QString speechMarkup(const QString &text, bool spell)
{
    if (!spell)
        return text.toHtmlEscaped();
    QStringList characters;
    for (const QChar c : text) {
        if (!c.isSpace())
            characters << QStringLiteral("<say-as interpret-as=\"tts:char\">%1</say-as>")
                              .arg(QString(c).toHtmlEscaped());
    }
    return characters.join(QStringLiteral("<break time=\"%1ms\"/>").arg(kLetterBreakMs));
}

} // namespace

std::optional<SpeechVoice> SpeechVoice::open(const QString &language, QString *error)
{
    Library &lib = library();
    const std::lock_guard<std::mutex> held(lib.lock);
    if (!ready(lib, error) || !chooseVoice(lib, language.toStdString(), error))
        return std::nullopt;
    return SpeechVoice(language);
}

std::vector<std::int16_t> SpeechVoice::speak(const QString &text, bool spell, int peak) const
{
    const QByteArray markup = speechMarkup(text, spell).toUtf8();
    std::vector<std::int16_t> values;
    int rate = 0;
    const std::vector<double> *weights = nullptr;
    {
        Library &lib = library();
        const std::lock_guard<std::mutex> held(lib.lock);
        QString ignored;
        if (!ready(lib, &ignored) || !chooseVoice(lib, m_language.toStdString(), &ignored))
            return {};
        rate = lib.sampleRate;
        // Made once: the rate stays what the library said when it became ready.
        if (lib.weights.empty())
            lib.weights = filterWeights(rate);
        weights = &lib.weights;
        const espeak_ng_STATUS status
            = lib.api.synthesize(markup.constData(), static_cast<std::size_t>(markup.size()) + 1, 0,
                                 POS_CHARACTER, 0, espeakCHARS_UTF8 | espeakSSML, nullptr, &values);
        if (status != ENS_OK || lib.api.synchronize() != ENS_OK)
            return {};
    }
    const auto [from, to] = spokenPart(values, rate);
    if (to <= from)
        return {};
    return resampled(values, from, to, rate, *weights, peak);
}
