#include "app/LessonStrip.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each character button carries its master position under this name, so setCharacterNotes can find
// the entry it belongs to.
const char kPositionProperty[] = "lessonPosition";

// Dots and dashes as the learner reads them: a middle dot and an en dash, spaced.
QString readableCode(const QString &code)
{
    QString shown;
    for (const QChar c : code) {
        if (!shown.isEmpty())
            shown += QLatin1Char(' ');
        // "-.-" comes out as dash, dot, dash with single spaces between; a sign that is neither
        // dot nor dash passes through unchanged.
        shown += c == QLatin1Char('.') ? QChar(0x00B7) : c == QLatin1Char('-') ? QChar(0x2013) : c;
    }
    return shown;
}

} // namespace

LessonStrip::LessonStrip(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LessonStrip"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    m_caption = new QLabel(tr("Lesson:"), this);
    row->addWidget(m_caption);
    // A long lesson scrolls sideways rather than widening the window past its smallest size.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("LessonStripScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Its buttons are the Tab stops; the area itself is none.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *holder = new QWidget(scroll);
    m_buttons = new QHBoxLayout(holder);
    m_buttons->setContentsMargins(0, 0, 0, 0);
    m_buttons->setSpacing(1);
    m_buttons->addStretch();
    scroll->setWidget(holder);
    // The newest character sits at the end: it stays in view whenever the row changes size.
    QScrollBar *bar = scroll->horizontalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, bar,
            [bar](int, int maximum) { bar->setValue(maximum); });
    m_scroll = scroll;
    // The row's height is known before the first lesson, so the window's limits never count
    // an empty scroll area's.
    fitScrollHeight();
    row->addWidget(scroll, 1);
    m_code = new QLabel(this);
    m_code->setObjectName(QStringLiteral("LessonStripCode"));
    m_code->setMinimumWidth(m_code->fontMetrics().horizontalAdvance(QStringLiteral("M")) * 12);
    row->addWidget(m_code);
    m_introduce = new QPushButton(tr("Introduce"), this);
    m_introduce->setObjectName(QStringLiteral("LessonStripIntroduce"));
    m_introduce->setToolTip(tr("Hear the newest character introduced again"));
    row->addWidget(m_introduce);
    outer->addLayout(row);
    connect(m_introduce, &QPushButton::clicked, this, &LessonStrip::introductionRequested);
}

void LessonStrip::setEntries(std::vector<LessonStripEntry> entries)
{
    m_entries = std::move(entries);
    rebuildButtons();
}

void LessonStrip::setCharacterNotes(QHash<QString, QString> notes)
{
    m_notes = std::move(notes);
    // The search goes down into the scroll area's holder, where the buttons live. Tooltips change
    // in place without a rebuild, so the code line and the scroll position stay as they are.
    for (QToolButton *button : findChildren<QToolButton *>()) {
        const int position = button->property(kPositionProperty).toInt();
        for (const LessonStripEntry &entry : m_entries) {
            if (entry.position == position)
                button->setToolTip(toolTipFor(entry));
        }
    }
}

void LessonStrip::showCode(int position)
{
    // A position that is not in the lesson leaves the code line as it was.
    for (const LessonStripEntry &entry : m_entries) {
        if (entry.position == position) {
            m_code->setText(entry.display.toUpper() + QStringLiteral("  ")
                            + readableCode(entry.code));
            return;
        }
    }
}

QString LessonStrip::codeText() const
{
    return m_code->text();
}

void LessonStrip::rebuildButtons()
{
    while (QLayoutItem *item = m_buttons->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QWidget *holder = m_scroll->widget();
    std::vector<QWidget *> buttons;
    for (const LessonStripEntry &entry : m_entries) {
        auto *button = new QToolButton(holder);
        button->setObjectName(QStringLiteral("LessonCharacter%1").arg(entry.position));
        button->setProperty(kPositionProperty, entry.position);
        button->setText(entry.display.toUpper());
        button->setAutoRaise(!entry.newest);
        // Tab reaches it, and a click on it takes the focus as on any button.
        button->setFocusPolicy(Qt::StrongFocus);
        button->installEventFilter(this);
        QFont font = button->font();
        font.setBold(entry.newest);
        font.setStrikeOut(!entry.enabled);
        button->setFont(font);
        // Narrow buttons, so that a lesson of forty shows mostly at once.
        button->setFixedWidth(QFontMetrics(font).horizontalAdvance(button->text()) + 12);
        if (!entry.enabled) {
            QPalette palette = button->palette();
            palette.setColor(QPalette::ButtonText,
                             palette.color(QPalette::Disabled, QPalette::ButtonText));
            button->setPalette(palette);
        }
        button->setToolTip(toolTipFor(entry));
        button->setAccessibleName(toolTipFor(entry));
        const int position = entry.position;
        connect(button, &QToolButton::clicked, this, [this, position] {
            showCode(position);
            emit characterChosen(position);
        });
        m_buttons->addWidget(button);
        buttons.push_back(button);
    }
    m_buttons->addStretch();
    placeInTabOrder(buttons);
    fitScrollHeight();
    m_introduce->setEnabled(!m_entries.empty());
    m_code->clear();
}

void LessonStrip::placeInTabOrder(const std::vector<QWidget *> &buttons)
{
    // Made after the rest of the window, the buttons would come last in the Tab round; they
    // go where they are seen, after the caption and before "Introduce". Qt orders only
    // widgets that take the focus, so the caption takes it for the moment; it stays where it
    // is in the chain, and the buttons follow it.
    m_caption->setFocusPolicy(Qt::TabFocus);
    QWidget *previous = m_caption;
    for (QWidget *button : buttons) {
        QWidget::setTabOrder(previous, button);
        previous = button;
    }
    m_caption->setFocusPolicy(Qt::NoFocus);
}

bool LessonStrip::eventFilter(QObject *watched, QEvent *event)
{
    // A button reached with Tab in a long lesson scrolls into view.
    if (event->type() == QEvent::FocusIn) {
        if (auto *button = qobject_cast<QWidget *>(watched))
            m_scroll->ensureWidgetVisible(button);
    }
    return QWidget::eventFilter(watched, event);
}

void LessonStrip::fitScrollHeight()
{
    QToolButton probe;
    probe.setText(QStringLiteral("M"));
    const int rowHeight = probe.sizeHint().height();
    m_scroll->setFixedHeight(rowHeight + m_scroll->horizontalScrollBar()->sizeHint().height());
}

QString LessonStrip::toolTipFor(const LessonStripEntry &entry) const
{
    QString tip = entry.display.toUpper() + QStringLiteral("  ") + readableCode(entry.code);
    if (entry.newest)
        tip += QStringLiteral("\n") + tr("newest character");
    if (!entry.enabled)
        tip += QStringLiteral("\n") + tr("switched off in Setup");
    // Looked up by the display text as stored, not by the upper-case form on the button, so the
    // notes must be keyed the same way.
    const QString note = m_notes.value(entry.display);
    if (!note.isEmpty())
        tip += QStringLiteral("\n") + note;
    return tip;
}
