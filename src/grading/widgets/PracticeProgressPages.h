#pragma once

#include <span>
#include <vector>

#include <QString>

#include "grading/PracticeResult.h"

class QWidget;

/// A page of the Progress window over the stored results of sending practice or a drill.
/// Each kind of practice adds its page to the table in PracticeProgressPages.cpp and builds it
/// in a file of its own.
struct PracticeProgressPage
{
    /// The tab page's objectName, and its title (translated in the "ProgressWindow" context).
    const char *objectName;
    const char *title;
    /// Whether a result of the kind with this record name belongs on the page.
    bool (*shows)(const QString &kind);
    /// The page over the results it shows, oldest first. Main thread only.
    QWidget *(*make)(const std::vector<PracticeResult> &results, QWidget *parent);
};

/// Every page, in the order of the tabs; the window shows a page only when it has results.
std::span<const PracticeProgressPage> practiceProgressPages();

/// The results of results that page shows, in their order. Pure.
std::vector<PracticeResult> resultsOfPage(const PracticeProgressPage &page,
                                          const std::vector<PracticeResult> &results);
