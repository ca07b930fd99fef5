#pragma once

#include <vector>

#include <QString>

#include "grading/CopyAlignment.h"

/// The colours of the three marks, as CSS colour names; one set reads on a light background,
/// the other on a dark one.
struct CopyMarkupColours
{
    QString missed;
    QString wrong;
    QString extra;

    static CopyMarkupColours forLightBackground();
    static CopyMarkupColours forDarkBackground();
};

/// The sent text as rich text (Qt's HTML subset) with every error marked by colour and by a
/// sign that needs no colour: a missed character in brackets "[k]", a wrong one underlined
/// with what was copied in parentheses "k(x)", an extra one struck through in braces "{x}".
/// Word gaps show as the spaces that were sent; a gap missed or added in the copy is no error
/// and is not marked. With paragraphLength above 0 a new paragraph starts in place of the
/// first sent word gap after that many steps, so a long text can be laid out a part at a time.
/// Any thread.
QString copyMarkup(const std::vector<AlignmentStep> &steps,
                   const CopyMarkupColours &colours = CopyMarkupColours::forLightBackground(),
                   int paragraphLength = 0);

/// The legend of the three marks, as rich text. Any thread.
QString copyMarkupLegend(const CopyMarkupColours &colours
                         = CopyMarkupColours::forLightBackground());
