#include "settings/SettingsStore.h"

#include <QCoreApplication>

#include <cstdio>
#include <optional>
#include <vector>

#include <QFileInfo>
#include <QSettings>

namespace {

// Process-wide on purpose: the program's one way of telling the user about the settings file,
// set by main() before any store exists; it decides where a message goes, not what a store does.
std::function<void(const QString &)> &reporter()
{
    static std::function<void(const QString &)> r = [](const QString &message) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    };
    return r;
}

QString key(const QString &section, const QString &name)
{
    return section + QLatin1Char('/') + name;
}

} // namespace

// Where the values live: QSettings (the user's store or an INI file), or a map in memory
// with the same keys and the same meaning of remove(). Writes to a file are held here until
// commit(), so that QSettings itself never holds a change that has not reached the file: a
// file found too large in between is then left as it is, whatever the store does next.
class SettingsStore::Backend
{
public:
    explicit Backend(std::unique_ptr<QSettings> settings)
        : m_settings(std::move(settings))
    { }
    explicit Backend(QVariantMap values)
        : m_memory(std::move(values))
    { }

    QVariant value(const QString &key) const
    {
        if (!m_settings)
            return m_memory.value(key);
        // The latest held write of the key, or of a section it lies in, wins.
        for (auto it = m_held.crbegin(); it != m_held.crend(); ++it) {
            if (it->key == key)
                return it->value.value_or(QVariant());
            if (!it->value && covers(it->key, key))
                return {};
        }
        return m_settings->value(key);
    }
    void setValue(const QString &key, const QVariant &value)
    {
        if (m_settings)
            m_held.push_back({key, value});
        else
            m_memory.insert(key, value);
    }
    // The key and everything below it.
    void remove(const QString &key)
    {
        if (m_settings)
            m_held.push_back({key, std::nullopt});
        else
            removeFrom(m_memory, key);
    }
    // Hands the held writes to QSettings in their order and writes the file.
    void commit()
    {
        if (!m_settings)
            return;
        for (const Held &held : m_held) {
            if (held.value)
                m_settings->setValue(held.key, *held.value);
            else
                m_settings->remove(held.key);
        }
        m_held.clear();
        m_settings->sync();
    }
    // Rereads the file when it changed on disk; nothing of ours is written by it.
    void refresh()
    {
        if (m_settings && m_held.empty())
            m_settings->sync();
    }
    // Every value as the store sees it now, held writes included, without touching the file.
    QVariantMap snapshot() const
    {
        if (!m_settings)
            return m_memory;
        QVariantMap values;
        const QStringList keys = m_settings->allKeys();
        for (const QString &key : keys)
            values.insert(key, m_settings->value(key));
        for (const Held &held : m_held) {
            if (held.value)
                values.insert(held.key, *held.value);
            else
                removeFrom(values, held.key);
        }
        return values;
    }
    bool onFile() const { return m_settings != nullptr; }
    QSettings::Status status() const
    {
        return m_settings ? m_settings->status() : QSettings::NoError;
    }
    QString fileName() const { return m_settings ? m_settings->fileName() : QString(); }

private:
    struct Held
    {
        QString key;
        std::optional<QVariant> value; // none: the key and everything below it removed
    };

    // Whether removing `removed` removes `key`; an empty key is the whole store.
    static bool covers(const QString &removed, const QString &key)
    {
        return removed.isEmpty() || key == removed || key.startsWith(removed + QLatin1Char('/'));
    }
    static void removeFrom(QVariantMap &values, const QString &key)
    {
        values.removeIf([&key](const QVariantMap::iterator &it) { return covers(key, it.key()); });
    }

    std::unique_ptr<QSettings> m_settings;
    std::vector<Held> m_held;
    QVariantMap m_memory;
};

SettingsStore::SettingsStore()
    : m_settings(std::make_unique<Backend>(std::make_unique<QSettings>(
        QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orvan Software"),
        QStringLiteral("Pald Morse Trainer"))))
{
    refuseOversizeFile();
}

SettingsStore::SettingsStore(const QString &iniFile)
    : m_settings(
        std::make_unique<Backend>(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)))
{
    refuseOversizeFile();
}

SettingsStore::SettingsStore(std::unique_ptr<Backend> backend)
    : m_settings(std::move(backend))
{ }

std::unique_ptr<SettingsStore> SettingsStore::inMemory(QVariantMap values)
{
    return std::unique_ptr<SettingsStore>(
        new SettingsStore(std::make_unique<Backend>(std::move(values))));
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::oversizeNotice(const QString &file)
{
    const QFileInfo info(file);
    if (!info.isFile() || info.size() <= kMaxFileBytes)
        return {};
    return QCoreApplication::translate(
               "SettingsStore",
               "The settings file %1 is %2 MB, far more than settings ever take, so "
               "it was not read and is left as it is. The trainer starts with its "
               "default settings; changes made now last until the program ends.")
        .arg(file)
        .arg(static_cast<double>(info.size()) / (1024.0 * 1024.0), 0, 'f', 1);
}

QString SettingsStore::grownNotice(const QString &file)
{
    const QFileInfo info(file);
    return QCoreApplication::translate(
               "SettingsStore",
               "The settings file %1 has grown to %2 MB while the trainer ran, far more than "
               "settings ever take, so it is no longer read or written and is left as it is. "
               "The trainer keeps its settings as they were; changes made now last until the "
               "program ends.")
        .arg(file)
        .arg(static_cast<double>(info.size()) / (1024.0 * 1024.0), 0, 'f', 1);
}

void SettingsStore::refuseOversizeFile()
{
    m_fileName = m_settings->fileName();
    const QString notice = oversizeNotice(m_fileName);
    if (notice.isEmpty())
        return;
    // QSettings would rewrite the whole file at every write; the run keeps its values in
    // memory instead.
    m_settings = std::make_unique<Backend>(QVariantMap());
    m_refused = true;
    reportProblem(notice);
}

bool SettingsStore::fileGrewTooLarge() const
{
    if (m_refused || !m_settings->onFile() || QFileInfo(m_fileName).size() <= kMaxFileBytes)
        return false;
    // Grown since it was read (by another program, or by hand): the run goes on with the
    // values it has, in memory, and the file keeps everything it holds.
    m_settings = std::make_unique<Backend>(m_settings->snapshot());
    m_refused = true;
    reportProblem(grownNotice(m_fileName));
    return true;
}

SettingsStore::Batch::Batch(SettingsStore &store)
    : m_store(store)
{
    ++m_store.m_batchDepth;
}

SettingsStore::Batch::~Batch()
{
    if (--m_store.m_batchDepth > 0 || !m_store.m_batchWrote)
        return;
    m_store.m_batchWrote = false;
    m_store.afterWrite();
}

void SettingsStore::refreshFromFile() const
{
    // Once a batch has written, the values read are ours anyway. The size is looked at
    // before QSettings would reread a file that changed.
    if ((m_batchDepth == 0 || !m_batchWrote) && !fileGrewTooLarge())
        m_settings->refresh();
}

int SettingsStore::ReadInteger(const QString &section, const QString &name, int defaultValue) const
{
    // Another store object may have written since our last read. With nothing of ours
    // pending, sync() only looks at the file's size and time and rereads it when they
    // changed, so a read per character costs a file-status call, not a parse.
    refreshFromFile();
    const QVariant v = m_settings->value(key(section, name));
    if (!v.isValid())
        return defaultValue;
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong
        || v.typeId() == QMetaType::UInt)
        return static_cast<int>(v.toLongLong());
    if (v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray)
        return defaultValue;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok, 10);
    return ok ? n : defaultValue;
}

void SettingsStore::WriteInteger(const QString &section, const QString &name, int value)
{
    // A number is stored as a number (a 32-bit registry number on Windows), except over a
    // value held as text, whose text becomes the decimal form. In an INI file both are the
    // same decimal text.
    const QString k = key(section, name);
    const QVariant existing = m_settings->value(k);
    if (existing.typeId() == QMetaType::QString || existing.typeId() == QMetaType::QByteArray)
        m_settings->setValue(k, QString::number(value));
    else
        m_settings->setValue(k, value);
    afterWrite();
}

QString SettingsStore::ReadString(const QString &section, const QString &name,
                                  const QString &defaultValue) const
{
    refreshFromFile();
    const QVariant v = m_settings->value(key(section, name));
    if (!v.isValid() || v.typeId() == QMetaType::QVariantList)
        return defaultValue;
    // An INI value with an unquoted comma reads back as a list; its text is the whole value.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(',');
    return v.toString();
}

void SettingsStore::WriteString(const QString &section, const QString &name, const QString &value)
{
    m_settings->setValue(key(section, name), value);
    afterWrite();
}

bool SettingsStore::ReadBool(const QString &section, const QString &name, bool defaultValue) const
{
    return ReadInteger(section, name, defaultValue ? 1 : 0) != 0;
}

void SettingsStore::WriteBool(const QString &section, const QString &name, bool value)
{
    WriteString(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::EraseSection(const QString &section)
{
    m_settings->remove(section);
    afterWrite();
}

int SettingsStore::read(const IntSetting &s) const
{
    return ReadInteger(QString::fromLatin1(s.section), QString::fromLatin1(s.name), s.defaultValue);
}

QString SettingsStore::read(const StringSetting &s) const
{
    return ReadString(QString::fromLatin1(s.section), QString::fromLatin1(s.name),
                      QString::fromLatin1(s.defaultValue));
}

void SettingsStore::write(const IntSetting &s, int value)
{
    WriteInteger(QString::fromLatin1(s.section), QString::fromLatin1(s.name), value);
}

void SettingsStore::write(const StringSetting &s, const QString &value)
{
    WriteString(QString::fromLatin1(s.section), QString::fromLatin1(s.name), value);
}

bool SettingsStore::sync()
{
    if (!fileGrewTooLarge())
        m_settings->commit();
    return m_settings->status() != QSettings::AccessError;
}

QString SettingsStore::fileName() const
{
    return m_fileName;
}

void SettingsStore::setWriteFailureReporter(std::function<void(const QString &)> r)
{
    reporter() = std::move(r);
}

void SettingsStore::reportProblem(const QString &message)
{
    reporter()(message);
}

void SettingsStore::afterWrite()
{
    if (m_batchDepth > 0) {
        m_batchWrote = true;
        return;
    }
    if (sync() || m_failureReported)
        return;
    m_failureReported = true;
    reporter()(
        QCoreApplication::translate("SettingsStore",
                                    "Cannot write the settings file %1: the changes will be lost "
                                    "when the program ends.")
            .arg(m_fileName));
}
