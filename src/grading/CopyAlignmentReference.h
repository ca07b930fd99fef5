#pragma once

#include <vector>

#include "grading/CopyAlignment.h"

/// The same alignment as alignCopy(), worked out one cost-table cell at a time: the plain form
/// of its costs and its choice among equally cheap alignments, against which the faster
/// alignCopy() is checked and timed. Time proportional to the product of the lengths, memory
/// linear. Any thread.
std::vector<AlignmentStep> alignCopyCellByCell(const std::vector<GradeToken> &sent,
                                               const std::vector<GradeToken> &copy);
