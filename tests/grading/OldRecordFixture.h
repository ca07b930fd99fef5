#pragma once

#include <initializer_list>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTimeZone>

#include <tuple>

// Progress records as earlier versions of the program left them, and the means to damage
// one, for the tests of the record and of the Progress window.

// Runs statements on the database file at path outside the record, as another program or a
// damaged disk would leave it.
inline void runSql(const QString &path, std::initializer_list<const char *> statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        for (const char *statement : statements)
            ASSERT_TRUE(query.exec(statement))
                << statement << " " << query.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase("fixture");
}

// A record exactly as the program wrote it before substitutions and recognition times were
// kept: layout 1 with the time played.
inline const char *const kLayoutOneWithTimePlayed[] = {
    "CREATE TABLE IF NOT EXISTS graded_session ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " graded_at TEXT NOT NULL,"
    " session_kind TEXT NOT NULL,"
    " lesson_size INTEGER NOT NULL CHECK (lesson_size >= 0),"
    " character_wpm INTEGER NOT NULL CHECK (character_wpm >= 0),"
    " effective_wpm INTEGER NOT NULL CHECK (effective_wpm >= 0),"
    " length_minutes INTEGER NOT NULL CHECK (length_minutes >= 0),"
    " sent_count INTEGER NOT NULL CHECK (sent_count >= 0),"
    " copied_count INTEGER NOT NULL CHECK (copied_count >= 0),"
    " correct_count INTEGER NOT NULL CHECK (correct_count >= 0),"
    " wrong_count INTEGER NOT NULL CHECK (wrong_count >= 0),"
    " missed_count INTEGER NOT NULL CHECK (missed_count >= 0),"
    " extra_count INTEGER NOT NULL CHECK (extra_count >= 0),"
    " score_permille INTEGER NOT NULL CHECK (score_permille BETWEEN 0 AND 1000))",
    "CREATE TABLE IF NOT EXISTS character_errors ("
    " session_id INTEGER NOT NULL REFERENCES graded_session(id) ON DELETE CASCADE,"
    " character INTEGER NOT NULL CHECK (character BETWEEN 0 AND 257),"
    " sent_count INTEGER NOT NULL CHECK (sent_count >= 0),"
    " missed_count INTEGER NOT NULL CHECK (missed_count >= 0),"
    " wrong_count INTEGER NOT NULL CHECK (wrong_count >= 0),"
    " extra_count INTEGER NOT NULL CHECK (extra_count >= 0),"
    " PRIMARY KEY (session_id, character))",
    "PRAGMA user_version = 1",
    "ALTER TABLE graded_session ADD COLUMN played_seconds INTEGER"
    " CHECK (played_seconds IS NULL OR played_seconds >= 0)",
    "INSERT INTO graded_session VALUES (1, '2024-03-01T18:30:15.250Z', 'random groups', 2, 20,"
    " 15, 5, 7, 7, 6, 1, 0, 0, 857, 300)",
    "INSERT INTO character_errors VALUES (1, 107, 4, 0, 1, 0)",
    "INSERT INTO character_errors VALUES (1, 109, 3, 0, 0, 0)",
    "INSERT INTO character_errors VALUES (1, 256, 1, 0, 0, 0)",
    "INSERT INTO graded_session VALUES (2, '2024-03-02T09:00:00.000Z', 'text file', 40, 25,"
    " 12, 60, 3, 3, 3, 0, 0, 0, 1000, NULL)",
    "INSERT INTO character_errors VALUES (2, 101, 3, 0, 0, 0)",
};

inline int userVersion(const QString &path)
{
    int version = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "version-check");
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec("PRAGMA user_version") && query.next())
                version = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase("version-check");
    return version;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// A layout-1 record (with the time played) of count sessions, one a minute from
/// 2024-03-01 18:00 UTC, each of 7 characters with one k copied wrong, as the program wrote it.
inline void writeLayoutOneRecord(const QString &path, int count)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture-layout-one");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(query.exec(kLayoutOneWithTimePlayed[i])) << kLayoutOneWithTimePlayed[i];
        ASSERT_TRUE(db.transaction());
        QSqlQuery session(db);
        session.prepare("INSERT INTO graded_session VALUES (?, ?, 'random groups', 2, 20, 15, 5,"
                        " 7, 7, 6, 1, 0, 0, 857, 300)");
        QSqlQuery tally(db);
        tally.prepare("INSERT INTO character_errors VALUES (?, ?, ?, 0, ?, 0)");
        const QDateTime start(QDate(2024, 3, 1), QTime(18, 0), QTimeZone::utc());
        for (int id = 1; id <= count; ++id) {
            session.bindValue(0, id);
            session.bindValue(1, start.addSecs(60 * id).toString(Qt::ISODateWithMs));
            ASSERT_TRUE(session.exec()) << session.lastError().text().toStdString();
            for (const auto &[token, sent, wrong] : {std::tuple{107, 4, 1}, {109, 3, 0}}) {
                tally.bindValue(0, id);
                tally.bindValue(1, token);
                tally.bindValue(2, sent);
                tally.bindValue(3, wrong);
                ASSERT_TRUE(tally.exec()) << tally.lastError().text().toStdString();
            }
        }
        ASSERT_TRUE(db.commit());
    }
    QSqlDatabase::removeDatabase("fixture-layout-one");
}

/// Overwrites the 4096 bytes of the page at the middle of the file at path with garbage, as
/// a failing disk or a crashed copy leaves a file.
inline void damageMiddlePage(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 page = 4096;
    ASSERT_GE(file.size(), 8 * page);
    ASSERT_TRUE(file.seek(file.size() / 2 / page * page));
    QByteArray garbage(page, '\0');
    for (qint64 i = 0; i < page; ++i)
        garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
    ASSERT_EQ(file.write(garbage), page);
}
