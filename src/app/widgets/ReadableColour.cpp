/*
 * Picks colours by measured contrast: a candidate is blended step by step from one colour towards
 * another until its ratio against each given background is high enough. The ratio comes from
 * relative luminance, and the backgrounds can be taken from a palette. Nothing is kept between
 * calls.
 */
#include "app/widgets/ReadableColour.h"

#include <algorithm>
#include <cmath>

#include <QPalette>

namespace {

double luminance(const QColor &c)
{
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

QColor mixed(const QColor &from, const QColor &to, double share)
{
    // Going from 100 to 200 with a share of 0.05 gives 105. Alpha is not carried over.
    const auto channel = [share](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * share));
    };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

} // namespace

double ReadableColour::contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // Black on white gives 1.05 / 0.05 = 21, in either order.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QList<QColor> ReadableColour::surfaces(const QPalette &palette)
{
    QList<QColor> colours;
    for (const QPalette::ColorRole role :
         {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::Light})
        colours << palette.color(role);
    return colours;
}

QColor ReadableColour::firstReadable(const QColor &from, const QColor &towards,
                                     const QList<QColor> &backgrounds, double minContrast)
{
    // Step 0 tries `from` unchanged and step 20 `towards` itself. With no backgrounds, `from`
    // passes at once.
    for (int step = 0; step <= 20; ++step) {
        const QColor candidate = mixed(from, towards, step * 0.05);
        const bool readable
            = std::all_of(backgrounds.cbegin(), backgrounds.cend(), [&](const QColor &back) {
                  return contrast(candidate, back) >= minContrast;
              });
        if (readable)
            return candidate;
    }
    return towards;
}
