#include "CopyMarkup.h"

#include "GradeToken.h"

namespace {

const QString kMissedStyle = QStringLiteral("color:#b35900;font-weight:bold;");
const QString kWrongStyle = QStringLiteral("color:#c00000;font-weight:bold;");
const QString kExtraStyle = QStringLiteral("color:#7030a0;text-decoration:line-through;");

QString plain(GradeToken token)
{
    if (token == GradeTokens::kGap)
        return QStringLiteral(" ");
    return GradeTokens::displayName(token).toHtmlEscaped();
}

// Inside a mark a gap must stay visible.
QString marked(GradeToken token)
{
    if (token == GradeTokens::kGap)
        return QString(QChar(0x2423));
    if (token == GradeTokens::kForeign)
        return QStringLiteral("?");
    return plain(token);
}

QString span(const QString &style, const QString &text)
{
    return QStringLiteral("<span style=\"%1\">%2</span>").arg(style, text);
}

QString missedMark(const QString &sent)
{
    return span(kMissedStyle, QLatin1Char('[') + sent + QLatin1Char(']'));
}

QString wrongMark(const QString &sent, const QString &copied)
{
    return span(kWrongStyle, QStringLiteral("<u>%1</u>(%2)").arg(sent, copied));
}

QString extraMark(const QString &copied)
{
    return span(kExtraStyle, QLatin1Char('{') + copied + QLatin1Char('}'));
}

} // namespace

QString copyMarkup(const std::vector<AlignmentStep> &steps)
{
    QString html = QStringLiteral("<p style=\"font-family:monospace;white-space:pre-wrap;\">");
    for (const AlignmentStep &step : steps) {
        switch (step.kind) {
        case AlignmentStep::Kind::Correct:
            html += plain(step.sent);
            break;
        case AlignmentStep::Kind::Missed:
            html += missedMark(marked(step.sent));
            break;
        case AlignmentStep::Kind::Wrong:
            html += wrongMark(marked(step.sent), marked(step.copied));
            break;
        case AlignmentStep::Kind::Extra:
            html += extraMark(marked(step.copied));
            break;
        }
    }
    return html + QStringLiteral("</p>");
}

QString copyMarkupLegend()
{
    return QStringLiteral("%1 missed: sent, not copied &nbsp;&nbsp; %2 wrong: k sent, x copied "
                          "&nbsp;&nbsp; %3 extra: copied, not sent &nbsp;&nbsp; %4 word gap")
        .arg(missedMark(QStringLiteral("k")), wrongMark(QStringLiteral("k"), QStringLiteral("x")),
             extraMark(QStringLiteral("x")), QString(QChar(0x2423)));
}
