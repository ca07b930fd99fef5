/*
 * Runs sending practice in one dialog. Key sources feed a SendKeying while the window is shown,
 * and a timer calls poll(), which takes the keyed transitions, feeds them to the decoder and shows
 * the text. An attempt ends by the Done button or, with a prompt, once enough characters have been
 * keyed. finishAttempt() then grades, shows and records it, and resetAttempt() clears the way for
 * the next. In Echo the engine plays the group first, and what is keyed meanwhile is dropped.
 */
#include "app/SendWindow.h"

#include <algorithm>

#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/ExternalKey.h"
#include "app/KeyingPicture.h"
#include "app/SendKeying.h"
#include "audio/Clock.h"
#include "decoding/TimelineDecoder.h"
#include "grading/GradeToken.h"
#include "morse/CharacterList.h"
#include "session/ActiveLessonSet.h"
#include "session/SessionEngine.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"
#include "util/RandomGenerator.h"

namespace {

// How often the live decoding runs, ms.
constexpr int kPollMs = 20;
// The pause before Echo plays the next group, ms.
constexpr int kNextGroupMs = 1500;
// A prompt counts as keyed once this many dits have passed after its last character.
constexpr double kEndGapDits = 7.0;
// The live text ends a character only this long after its gap could have closed it: a key
// event that happened earlier may still wait in the event queue behind the poll.
constexpr std::int64_t kLateEventNs = 150'000'000;

// Gap tokens are left out, so the word spacing of prompt and sending plays no part when
// wholePromptKeyed() compares their lengths.
int countCharacters(const QString &text)
{
    int count = 0;
    for (const GradeToken token : GradeTokens::fromText(text))
        count += token != GradeTokens::kGap ? 1 : 0;
    return count;
}

// The lesson's characters as master positions with their text: those of one character,
// which the decoder can read back.
std::vector<std::pair<int, QString>> lessonCharacters(const SessionEngine &engine)
{
    // The result can be empty even when the lesson set is not, since entries of several characters
    // are dropped. Callers must check before drawing from it.
    std::vector<std::pair<int, QString>> out;
    const ActiveLessonSet &set = engine.activeLessonSet();
    for (int i = 1; i < set.size(); ++i) {
        const QString text = QString::fromLatin1(set.at(i).display);
        if (text.size() == 1 && !text.at(0).isSpace())
            out.emplace_back(set.masterPosition(i), text.toUpper());
    }
    return out;
}

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace

SendWindow::SendWindow(Context context, QWidget *parent)
    : QDialog(parent)
    , m_context(std::move(context))
    , m_decoder(std::make_unique<TimelineDecoder>())
    , m_pollTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("SendWindow"));
    m_random.seed();
    setWindowTitle(tr("Send"));
    buildLayout();
    // The desk key is built on the practice area, so buildLayout() has to run first.
    m_deskKey = std::make_unique<DeskKeySource>(*m_practiceArea, keyOptions(), m_context.clock);
    m_pollTimer->setInterval(kPollMs);
    connect(m_pollTimer, &QTimer::timeout, this, &SendWindow::poll);
    // On the sound's clock, so the pause before the next group is the sound's own.
    m_nextGroupTimer = m_context.engine.soundClock().createTimer(kNextGroupMs, [this] {
        // Stopping the timer in its own callback makes it fire once for each start.
        m_nextGroupTimer->stop();
        // Keying begun during the pause keeps the next group from sounding over it. m_prompt still
        // holds the group just graded, so that keying counts as another try at it.
        if (isVisible() && m_mode == SendMode::Echo && !m_keyedAny)
            playGroup();
    });
    connect(&m_context.engine, &SessionEngine::playingCharactersChanged, this,
            &SendWindow::echoPlayingChanged);
    // Comes last: setMode() uses the widgets, the decoder and the next-group timer made above.
    setMode(SendMode::Free);
}

SendWindow::~SendWindow()
{
    // When the base class hides the window during destruction, this class's hideEvent() no longer
    // runs, so the keying is stopped here.
    stopKeying();
}

void SendWindow::buildLayout()
{
    m_modeChoice = new QComboBox(this);
    m_modeChoice->setObjectName(QStringLiteral("ModeChoice"));
    // The index is cast to SendMode and back, so the entries must stay in the order of that enum.
    m_modeChoice->addItems({tr("Free sending"), tr("Send what you see"), tr("Echo")});
    auto *modeLabel = new QLabel(tr("&Practice:"), this);
    modeLabel->setBuddy(m_modeChoice);
    m_materialChoice = new QComboBox(this);
    m_materialChoice->setObjectName(QStringLiteral("PromptMaterialChoice"));
    // Same order as PromptMaterial, because the index is cast to it.
    m_materialChoice->addItems({tr("Lesson groups"), tr("Words"), tr("Callsigns"), tr("QSO line")});
    auto *materialLabel = new QLabel(tr("&Material:"), this);
    materialLabel->setBuddy(m_materialChoice);
    // activated comes only from a choice by the user, so the setCurrentIndex() calls in setMode()
    // and setPromptMaterial() do not lead back into them.
    connect(m_modeChoice, &QComboBox::activated, this, &SendWindow::modeChosen);
    connect(m_materialChoice, &QComboBox::activated, this,
            [this](int index) { setPromptMaterial(static_cast<PromptMaterial>(index)); });

    m_promptLabel = new QLabel(this);
    m_promptLabel->setObjectName(QStringLiteral("PromptLabel"));
    QFont big = m_promptLabel->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    m_promptLabel->setFont(big);
    m_promptLabel->setAlignment(Qt::AlignCenter);
    m_promptLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_practiceArea = new QFrame(this);
    m_practiceArea->setObjectName(QStringLiteral("PracticeArea"));
    m_practiceArea->setFrameShape(QFrame::StyledPanel);
    m_practiceArea->setFocusPolicy(Qt::StrongFocus);
    // The right mouse button keys here. With this policy its presses reach the area as mouse
    // events and do not open a menu, not even one of the parent.
    m_practiceArea->setContextMenuPolicy(Qt::PreventContextMenu);
    m_practiceArea->setMinimumHeight(70);
    m_practiceArea->setAccessibleName(tr("Practice area"));
    m_areaHint = new QLabel(m_practiceArea);
    m_areaHint->setWordWrap(true);
    m_areaHint->setAlignment(Qt::AlignCenter);
    m_areaHint->setText(tr("Key here: the keys chosen in the setup dialog (Left Ctrl dit and "
                           "Right Ctrl dah unless you changed them), or the left and right "
                           "mouse buttons."));
    (new QVBoxLayout(m_practiceArea))->addWidget(m_areaHint);

    m_decodedText = new QPlainTextEdit(this);
    m_decodedText->setObjectName(QStringLiteral("DecodedText"));
    m_decodedText->setReadOnly(true);
    // Clicking into the text must not take the focus away from the practice area, where the
    // keyboard keys.
    m_decodedText->setFocusPolicy(Qt::NoFocus);
    m_decodedText->setMaximumBlockCount(200);
    m_decodedText->setAccessibleName(tr("Decoded"));
    m_decodedText->setFixedHeight(4 * m_decodedText->fontMetrics().lineSpacing());

    m_figuresLabel = new QLabel(this);
    m_figuresLabel->setObjectName(QStringLiteral("FiguresLabel"));
    m_figuresLabel->setWordWrap(true);
    m_figuresLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_picture = new KeyingPicture(this);
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("StatusLabel"));
    m_statusLabel->setWordWrap(true);

    m_doneButton = new QPushButton(tr("&Done"), this);
    m_doneButton->setObjectName(QStringLiteral("DoneButton"));
    m_doneButton->setToolTip(tr("End this attempt and see how the sending went (Enter)"));
    // Enter belongs to this button. The other buttons have autoDefault off as well, or the one
    // with the focus would become the default and take Enter over.
    m_doneButton->setAutoDefault(false);
    m_doneButton->setDefault(true);
    // Reached by Tab, but a mouse click leaves the focus where it was, so the learner can key on
    // at once.
    m_doneButton->setFocusPolicy(Qt::TabFocus);
    connect(m_doneButton, &QPushButton::clicked, this, &SendWindow::finishAttempt);
    m_playButton = new QPushButton(tr("&Play group"), this);
    m_playButton->setObjectName(QStringLiteral("PlayButton"));
    m_playButton->setToolTip(tr("Play the group to key back again"));
    m_playButton->setAutoDefault(false);
    connect(m_playButton, &QPushButton::clicked, this, &SendWindow::playGroup);
    auto *closeButton = new QPushButton(tr("&Close"), this);
    closeButton->setObjectName(QStringLiteral("CloseButton"));
    closeButton->setAutoDefault(false);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);

    auto *choices = new QHBoxLayout;
    choices->addWidget(modeLabel);
    choices->addWidget(m_modeChoice, 1);
    choices->addWidget(materialLabel);
    choices->addWidget(m_materialChoice, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_statusLabel, 1);
    buttons->addWidget(m_playButton);
    buttons->addWidget(m_doneButton);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(m_promptLabel);
    layout->addWidget(m_practiceArea);
    layout->addWidget(m_decodedText);
    layout->addWidget(m_figuresLabel);
    layout->addWidget(m_picture, 1);
    layout->addLayout(buttons);
    setTabOrder(m_modeChoice, m_materialChoice);
    setTabOrder(m_materialChoice, m_practiceArea);
    setTabOrder(m_practiceArea, m_playButton);
    setTabOrder(m_playButton, m_doneButton);
    setTabOrder(m_doneButton, closeButton);
}

QWidget &SendWindow::practiceArea() const
{
    return *m_practiceArea;
}

// Read again at each startKeying(), so scan codes changed in the settings take effect then,
// although m_deskKey itself lives as long as the window.
DeskKeySource::Options SendWindow::keyOptions() const
{
    const auto code = [this](const IntSetting &setting) {
        return static_cast<quint32>(m_context.store.read(setting));
    };
    return {code(Setting::KeyboardDitScanCode), code(Setting::KeyboardDahScanCode),
            code(Setting::KeyboardStraightScanCode)};
}

void SendWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    startKeying();
    m_practiceArea->setFocus();
}

// A hidden window neither keys nor plays: the sources, the pause before the next group and the
// group being played all end here. The mode and the prompt stay for the next showing.
void SendWindow::hideEvent(QHideEvent *event)
{
    stopKeying();
    m_nextGroupTimer->stop();
    m_context.engine.stopPlayingCharacters();
    QDialog::hideEvent(event);
}

void SendWindow::startKeying()
{
    // m_keying doubles as the sign that the keying runs, so a second call changes nothing.
    if (m_keying)
        return;
    // The engine gets its settings and the pitch once, here. A later change needs a new
    // SendKeying, which is what takeStoredKeying() brings about.
    m_keying = std::make_unique<SendKeying>(m_context.store, m_context.engine.controls().pitch,
                                            m_context.clock);
    const QString soundProblem = m_keying->open();
    m_deskKey->setOptions(keyOptions());
    m_deskKey->open(*m_keying);
    m_externalKey = std::make_unique<ExternalKey>(m_context.store);
    const QString keyProblem = m_externalKey->open(*m_keying);
    // Neither problem ends the practice. They are joined into one text because showStatus()
    // replaces what the label showed before.
    QStringList problems;
    if (!soundProblem.isEmpty())
        problems << tr("%1 The keying is read without a sidetone.").arg(soundProblem);
    if (!keyProblem.isEmpty())
        problems << tr("%1 The keyboard and the mouse key here all the same.").arg(keyProblem);
    showStatus(problems.join(u' '));
    // Before the timer starts, so the first poll meets a new decoder and no transitions from the
    // opening of the sources.
    resetAttempt();
    m_pollTimer->start();
}

void SendWindow::takeStoredKeying()
{
    if (!m_keying)
        return;
    // Everything is taken down and built anew. The prompt or the waiting Echo group stays, but
    // what was keyed for it is lost.
    stopKeying();
    startKeying();
}

void SendWindow::stopKeying()
{
    // No poll may run while the sources and the keying are being taken down.
    m_pollTimer->stop();
    if (m_deskKey)
        m_deskKey->close();
    // The sources hand on to the keying: they go first.
    m_externalKey.reset();
    m_keying.reset();
}

// Starts an attempt from nothing but leaves m_prompt and m_echoPositions alone, so the same prompt
// can be tried again. m_lastEdgeNs keeps its old value, which is not read until m_keyedAny is true
// again.
void SendWindow::resetAttempt()
{
    m_decoder = std::make_unique<TimelineDecoder>();
    m_keyDown = false;
    m_keyedAny = false;
    m_advancedNs = 0;
    m_decodedText->clear();
    // The result is dropped on purpose: what was keyed up to now belongs to the old attempt and
    // would otherwise turn up in the next poll.
    if (m_keying)
        takeKeyed(m_keying->nowNs());
}

void SendWindow::modeChosen(int index)
{
    setMode(static_cast<SendMode>(index));
}

void SendWindow::setMode(SendMode mode)
{
    // Set before the playing is stopped, because echoPlayingChanged() goes by m_mode: on leaving
    // Echo it must not ask for the group to be keyed back.
    m_mode = mode;
    m_modeChoice->setCurrentIndex(static_cast<int>(mode));
    m_materialChoice->setEnabled(mode == SendMode::Prompt);
    m_playButton->setVisible(mode == SendMode::Echo);
    m_context.engine.stopPlayingCharacters();
    m_nextGroupTimer->stop();
    m_echoPositions.clear();
    m_prompt.clear();
    m_promptLabel->clear();
    resetAttempt();
    // Before nextPrompt(), which may put up a message of its own.
    showStatus({});
    nextPrompt();
    m_practiceArea->setFocus();
}

void SendWindow::setPromptMaterial(PromptMaterial material)
{
    m_material = material;
    m_materialChoice->setCurrentIndex(static_cast<int>(material));
    // In the other modes the material is just remembered, and the attempt under way goes on.
    if (m_mode == SendMode::Prompt) {
        resetAttempt();
        nextPrompt();
    }
    m_practiceArea->setFocus();
}

// Does not reset the attempt; callers do that first. In Prompt mode an empty m_prompt means there
// is nothing to send, and wholePromptKeyed() then stays false, so such an attempt ends by the Done
// button alone.
void SendWindow::nextPrompt()
{
    switch (m_mode) {
    case SendMode::Free:
        m_promptLabel->setText(tr("Send anything"));
        return;
    case SendMode::Prompt: {
        PromptSources sources;
        for (const auto &[position, text] : lessonCharacters(m_context.engine))
            sources.lessonCharacters << text;
        // The callback is asked only for the list this material needs: true gets words, false QSO
        // entries. Without a callback the list stays empty and so does the prompt.
        if (m_context.material && m_material == PromptMaterial::Words)
            sources.words = m_context.material(true, m_random);
        if (m_context.material && m_material == PromptMaterial::QsoLine)
            sources.qsoEntries = m_context.material(false, m_random);
        m_prompt = SendPrompts::next(m_material, sources, m_random);
        m_promptLabel->setText(m_prompt);
        if (m_prompt.isEmpty()) {
            showStatus(m_material == PromptMaterial::Words
                           ? tr("There is no word list to take words from.")
                           : m_material == PromptMaterial::QsoLine
                           ? tr("There is no QSO file to take a line from.")
                           : tr("The lesson has no characters to send."));
        }
        return;
    }
    case SendMode::Echo:
        // With no positions waiting, playGroup() draws a new group and does not repeat the last.
        m_echoPositions.clear();
        m_prompt.clear();
        m_promptLabel->setText(tr("Listen, then key the group back"));
        playGroup();
        return;
    }
}

void SendWindow::playGroup()
{
    if (m_mode != SendMode::Echo)
        return;
    // A waiting group is played again unchanged. A new one is drawn with its positions, for the
    // engine, and its text, for grading, built side by side so that they always match.
    if (m_echoPositions.empty()) {
        const auto characters = lessonCharacters(m_context.engine);
        if (characters.empty()) {
            showStatus(tr("The lesson has no characters to send."));
            return;
        }
        RandomGenerator &random = m_random;
        QString group;
        for (int i = 0; i < SendPrompts::kGroupLength; ++i) {
            const auto &[position, text] = characters[static_cast<std::size_t>(
                random.below(static_cast<int>(characters.size())))];
            m_echoPositions.push_back(position);
            group += text;
        }
        m_prompt = group;
    }
    // When the engine refuses, the group stays waiting, and the next try plays the same one.
    if (!m_context.engine.playCharacters(m_echoPositions)) {
        showStatus(tr("The group cannot be played while a session runs."));
        return;
    }
    // Set without waiting for the engine's signal, so poll() drops the keying from here on.
    m_echoPlaying = true;
    showStatus(tr("Listen…"));
}

void SendWindow::echoPlayingChanged(bool playing)
{
    const bool wasPlaying = m_echoPlaying;
    // Only the group of an Echo shown holds the keying back; a mode changed while it
    // played, or another sound, does not.
    m_echoPlaying = playing && m_mode == SendMode::Echo && isVisible();
    // wasPlaying limits this to the end of a group that was held as playing. The end of some other
    // sound must not wipe out an attempt under way.
    if (wasPlaying && !m_echoPlaying && m_mode == SendMode::Echo && isVisible()) {
        // What was keyed while the group played is no answer to it.
        resetAttempt();
        showStatus(tr("Now key it back."));
        m_practiceArea->setFocus();
    }
}

QString SendWindow::decodedSoFar() const
{
    return decodedText(m_decoder->characters());
}

// Works on two times: now, and a horizon kLateEventNs (150 ms) before it, up to which no more key
// events are expected.
void SendWindow::poll()
{
    if (!m_keying)
        return;
    const std::int64_t now = m_keying->nowNs();
    // The keyer's own elements as far as no late event can still change them.
    const KeyTimeline timeline = takeKeyed(now - kLateEventNs);
    // The transitions have been taken already, so those keyed during playback are gone and cannot
    // slip into the answer.
    if (m_echoPlaying) {
        return;
    }
    feedKeyed(timeline);
    // Silence is passed on only while the key is up. The horizon must also lie after the last
    // edge, since with a sidetone stream take() may return newer transitions. Example: last edge
    // at 1000 ms, poll at 1160 ms, so the decoder moves on to 1010 ms. An edge that then arrives
    // stamped 1005 ms is raised to 1010 ms by feedKeyed().
    if (!m_keyDown && m_keyedAny && now - kLateEventNs > m_lastEdgeNs) {
        m_advancedNs = now - kLateEventNs;
        m_decoder->advanceTo(m_advancedNs);
    }
    const QString text = m_decoder->takeText();
    if (!text.isEmpty()) {
        // The learner may have clicked or selected in the text, and insertPlainText() writes at
        // the cursor.
        m_decodedText->moveCursor(QTextCursor::End);
        m_decodedText->insertPlainText(text.toUpper());
    }
    // Last in the step, because finishAttempt() replaces the decoder. Free sending has no length
    // to reach and ends by the button.
    if (m_mode != SendMode::Free && wholePromptKeyed(now))
        finishAttempt();
}

KeyTimeline SendWindow::takeKeyed(std::int64_t untilNs)
{
    // Taken even when a tone is used, so that the engine's own transitions do not pile up and on a
    // virtual clock it still moves on.
    KeyTimeline keyed = m_keying->take(untilNs);
    // A keyed tone is the signal itself; the keyboard's contacts then only sound the sidetone.
    if (m_externalKey && m_externalKey->keysTone())
        return m_externalKey->takeTone();
    return keyed;
}

void SendWindow::feedKeyed(const KeyTimeline &timeline)
{
    for (KeyTransition transition : timeline) {
        // Not before the point the decoder has been moved on to, so its times never go back.
        transition.atNs = std::max(transition.atNs, m_advancedNs);
        m_decoder->feed(transition);
        // Uses the raised time, so the silence measured from it agrees with what the decoder was
        // given.
        m_lastEdgeNs = transition.atNs;
        m_keyDown = transition.down;
        m_keyedAny = true;
    }
}

bool SendWindow::wholePromptKeyed(std::int64_t nowNs) const
{
    // Without a dit length from the decoder the closing gap cannot be measured yet.
    if (m_prompt.isEmpty() || m_keyDown || !m_keyedAny || m_decoder->ditNs() <= 0.0)
        return false;
    // At a dit of 60 ms the gap is 7 x 60 = 420 ms. With the 150 ms for late events the attempt
    // ends 570 ms after the last edge at the earliest.
    if (static_cast<double>(nowNs - kLateEventNs - m_lastEdgeNs) < kEndGapDits * m_decoder->ditNs())
        return false;
    // Compares numbers, not text: wrong characters still complete the prompt and are left to the
    // grading. If one was left out, the attempt stays open until Done.
    return countCharacters(decodedSoFar()) >= countCharacters(m_prompt);
}

void SendWindow::finishAttempt()
{
    if (!m_keyedAny) {
        showStatus(tr("Nothing has been keyed yet."));
        m_practiceArea->setFocus();
        return;
    }
    // Takes everything up to now, without the margin for late events that poll() keeps, because
    // the attempt closes here.
    if (m_keying)
        feedKeyed(takeKeyed(m_keying->nowNs()));
    // Must come before the characters are read: the last one may have no gap after it yet to close
    // it.
    m_decoder->finish();
    const SendingOutcome outcome = gradeSending(m_mode, m_prompt, m_decoder->characters());
    m_lastOutcome = outcome;
    showOutcome(outcome);
    // Keying that gave no character is shown but not recorded.
    if (outcome.analysis.characterCount > 0 && m_context.record) {
        const QString problem = m_context.record(outcome.record(QDateTime::currentDateTimeUtc()));
        showStatus(problem.isEmpty() ? QString() : tr("Not recorded: %1").arg(problem));
    }
    // After the grading, which reads the old decoder. The decoded text is cleared, while the
    // figures and the picture stay until the next outcome.
    resetAttempt();
    if (m_mode == SendMode::Echo) {
        // Makes the next playGroup() draw a new group. m_prompt is kept until then.
        m_echoPositions.clear();
        m_promptLabel->setText(tr("Played: %1").arg(outcome.prompt));
        m_nextGroupTimer->start();
        return;
    }
    nextPrompt();
}

void SendWindow::showOutcome(const SendingOutcome &outcome)
{
    const KeyingAnalysis &a = outcome.analysis;
    QStringList lines;
    if (outcome.grade) {
        lines << tr("Sent: %1 — of the prompt %2: %3")
                     .arg(outcome.sent, outcome.prompt,
                          scoreText(outcome.grade->counts.scorePermille()));
    } else {
        lines << tr("Sent: %1").arg(outcome.sent);
    }
    // arg() fills the lowest markers left: the score takes %1, then the three strings take %2 to
    // %4 together.
    lines << tr("Timing score %1 of 100 at %2 WPM (characters at %3 WPM); dah/dit ratio %4 "
                "(ideal 3)")
                 .arg(a.timingScore)
                 .arg(oneDecimal(a.wpm), oneDecimal(a.characterWpm),
                      QString::number(a.dahDitRatio, 'f', 2));
    lines << tr("Gaps in dits: between elements %1, characters %2, words %3 (ideal 1, 3, 7)")
                 .arg(QString::number(a.elementGapDits, 'f', 2),
                      QString::number(a.characterGapDits, 'f', 2),
                      QString::number(a.wordGapDits, 'f', 2));
    // The percent sign after each marker has no digit behind it, so arg() leaves it in the text.
    lines << tr("Spread: dits %1%, dahs %2%, element gaps %3%, character gaps %4%")
                 .arg(oneDecimal(a.ditSpreadPercent), oneDecimal(a.dahSpreadPercent),
                      oneDecimal(a.elementGapSpreadPercent),
                      oneDecimal(a.characterGapSpreadPercent));
    if (!a.worstCharacters.empty()) {
        QStringList worst;
        for (const QString &c : a.worstCharacters)
            worst << c.toUpper();
        lines << tr("Sent worst: %1").arg(worst.join(QStringLiteral(" ")));
    }
    m_figuresLabel->setText(lines.join(u'\n'));
    // Marks and gaps go to the picture in dits, the unit of the gap figures above, so sendings at
    // different speeds can be compared.
    m_picture->setLengths(a.markDits, a.gapDits);
}

void SendWindow::showStatus(const QString &text)
{
    m_statusLabel->setText(text);
}
