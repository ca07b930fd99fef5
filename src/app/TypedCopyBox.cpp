/*
 * Records the learner's typing during a session, stamped with the engine's sound clock.
 * sessionBegun opens the box, each text change goes through takeText into the typed copy, and
 * sessionEnded hands the result back; m_taking gates all three.
 */
#include "app/TypedCopyBox.h"

#include "session/SessionEngine.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

TypedCopyBox::TypedCopyBox(SessionEngine &engine, const SettingsStore &store, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_engine(engine)
    , m_store(store)
{
    setObjectName(QStringLiteral("TypedCopyBox"));
    setAccessibleName(tr("Your copy"));
    setPlaceholderText(tr("Type what you hear"));
    setTabChangesFocus(true);
    setReadOnly(true);
    setMaximumHeight(fontMetrics().lineSpacing() * 4);
    hide();
    connect(this, &QPlainTextEdit::textChanged, this, &TypedCopyBox::takeText);
}

void TypedCopyBox::sessionBegun()
{
    const bool kindFits = m_engine.randomGroupMode()
        || (m_engine.textFeed().flags().randomEntry && m_engine.textFeed().flags().words);
    // Cleared before clear(), which emits textChanged: takeText would otherwise record the
    // emptying as an edit.
    m_taking = false;
    clear();
    m_copy.clear();
    if (m_store.read(Setting::TypeWhileListening) == 0 || !kindFits) {
        hide();
        return;
    }
    m_taking = true;
    setReadOnly(false);
    show();
    setFocus();
}

std::optional<TypedSessionCopy> TypedCopyBox::sessionEnded()
{
    if (!m_taking)
        return std::nullopt;
    m_taking = false;
    // Read-only but not hidden, so the copy can still be read after the session.
    setReadOnly(true);
    // Nothing typed (the copy went on paper, say): no grade of an empty copy in the record.
    if (m_copy.text().trimmed().isEmpty())
        return std::nullopt;
    return TypedSessionCopy{m_copy.text(), measureRecognition(m_engine.soundEnds(), m_copy)};
}

void TypedCopyBox::takeText()
{
    if (m_taking)
        m_copy.setText(toPlainText(), m_engine.soundClockMs());
}
