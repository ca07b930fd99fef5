/*
 * Turns the steps of an alignment into one HTML string, appending at most one fragment per step in
 * the order of the steps. Small helpers build the fragments in layers: a token becomes escaped
 * text, the text gets its sign, and a span puts the style around both. The legend goes through the
 * same mark helpers as the text, so a change to a mark shows in both places.
 */
#include "grading/CopyMarkup.h"

#include <QCoreApplication>

#include "grading/GradeToken.h"

namespace {

QString missedStyle(const CopyMarkupColours &c)
{
    return QStringLiteral("color:%1;font-weight:bold;").arg(c.missed);
}

QString wrongStyle(const CopyMarkupColours &c)
{
    return QStringLiteral("color:%1;font-weight:bold;").arg(c.wrong);
}

QString extraStyle(const CopyMarkupColours &c)
{
    return QStringLiteral("color:%1;text-decoration:line-through;").arg(c.extra);
}

QString plain(GradeToken token)
{
    if (token == GradeTokens::kGap)
        return QStringLiteral(" ");
    // Escaping keeps a sent less-than sign or ampersand from being read as HTML.
    return GradeTokens::shownName(token).toHtmlEscaped();
}

QString marked(GradeToken token)
{
    // shownName would put a whole, possibly translated word inside the mark; the question mark
    // keeps it one character wide.
    if (token == GradeTokens::kForeign)
        return QStringLiteral("?");
    return plain(token);
}

QString span(const QString &style, const QString &text)
{
    // Both values go in with one arg call, so a percent sign in the text is not taken for a place
    // marker.
    return QStringLiteral("<span style=\"%1\">%2</span>").arg(style, text);
}

QString missedMark(const CopyMarkupColours &c, const QString &sent)
{
    return span(missedStyle(c), QLatin1Char('[') + sent + QLatin1Char(']'));
}

QString wrongMark(const CopyMarkupColours &c, const QString &sent, const QString &copied)
{
    return span(wrongStyle(c), QStringLiteral("<u>%1</u>(%2)").arg(sent, copied));
}

QString extraMark(const CopyMarkupColours &c, const QString &copied)
{
    return span(extraStyle(c), QLatin1Char('{') + copied + QLatin1Char('}'));
}

} // namespace

CopyMarkupColours CopyMarkupColours::forLightBackground()
{
    return {QStringLiteral("#9a4d00"), QStringLiteral("#c00000"), QStringLiteral("#7030a0")};
}

CopyMarkupColours CopyMarkupColours::forDarkBackground()
{
    return {QStringLiteral("#ffae42"), QStringLiteral("#ff6b6b"), QStringLiteral("#c9a0ff")};
}

QString copyMarkup(const std::vector<AlignmentStep> &steps, const CopyMarkupColours &colours,
                   int paragraphLength)
{
    // The style attribute is left open: the first paragraph closes it at once, later ones add a
    // zero top margin first.
    const QString paragraph
        = QStringLiteral("<p style=\"font-family:monospace;white-space:pre-wrap;");
    QString html = paragraph + QStringLiteral("\">");
    int sinceBreak = 0;
    // A sent word gap; it ends a paragraph when that has grown long enough.
    auto gap = [&] {
        // The gap's own step is already counted in sinceBreak. With paragraphLength 5, four
        // characters and the gap after them make 5, so that gap ends the paragraph and no blank is
        // written for it. A paragraph never ends inside a word.
        if (paragraphLength > 0 && sinceBreak >= paragraphLength) {
            html += QStringLiteral("</p>") + paragraph + QStringLiteral("margin-top:0px;\">");
            sinceBreak = 0;
        } else {
            html += plain(GradeTokens::kGap);
        }
    };
    for (const AlignmentStep &step : steps) {
        // Extra steps count as well, including extra gaps that write nothing.
        ++sinceBreak;
        switch (step.kind) {
        case AlignmentStep::Kind::Correct:
            if (step.sent == GradeTokens::kGap)
                gap();
            else
                html += plain(step.sent);
            break;
        case AlignmentStep::Kind::Missed:
            // A word gap only separates: one left out of the copy is no error to mark.
            if (step.sent == GradeTokens::kGap)
                gap();
            else
                html += missedMark(colours, marked(step.sent));
            break;
        case AlignmentStep::Kind::Wrong:
            html += wrongMark(colours, marked(step.sent), marked(step.copied));
            break;
        case AlignmentStep::Kind::Extra:
            // Nor is one added; the sent text shows its own gaps.
            if (step.copied != GradeTokens::kGap)
                html += extraMark(colours, marked(step.copied));
            break;
        }
    }
    return html + QStringLiteral("</p>");
}

QString copyMarkupLegend(const CopyMarkupColours &colours)
{
    // The marks are filled in after translation, so a translated text may reorder %1, %2 and %3
    // but has to keep them.
    return QCoreApplication::translate(
               "CopyMarkup",
               "%1 missed: sent, not copied &nbsp;&nbsp; %2 wrong: k sent, x copied "
               "&nbsp;&nbsp; %3 extra: copied, not sent")
        .arg(missedMark(colours, QStringLiteral("k")),
             wrongMark(colours, QStringLiteral("k"), QStringLiteral("x")),
             extraMark(colours, QStringLiteral("x")));
}
