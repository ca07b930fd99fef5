#pragma once

#include <QByteArray>
#include <QString>

/// The two files a render writes -- the audio and the copy text beside it -- kept out of
/// sight until both are complete and then put in place together: both replace what was
/// there, or neither does, and a render that fails leaves every existing file as it was.
/// Where the file system allows it the two are unnamed files in the target's folder
/// (O_TMPFILE), so that a render killed while it writes leaves nothing behind; elsewhere
/// they are written in a staging folder beside the targets (RenderStaging). Either way the
/// finished pair is moved in through a staging folder whose record makes the move all or
/// nothing: a render killed during it has it finished by the next render in that folder,
/// which first clears what dead renders left there. Main thread only.
class RenderOutput
{
public:
    /// The targets as shown to the user; the bytes of their names in the file system when
    /// these are not what Qt makes of the shown names (a name in another encoding).
    RenderOutput(QString audioTarget, QString textTarget, QByteArray audioBytes = {},
                 QByteArray textBytes = {});
    /// Removes the working files and the staging folder unless the pair was put in place.
    ~RenderOutput();
    RenderOutput(const RenderOutput &) = delete;
    RenderOutput &operator=(const RenderOutput &) = delete;

    /// False: the files are written in a staging folder from the start even where unnamed
    /// files could be had (for tests and tools). Call before create().
    void setUnnamedFiles(bool allowed) { m_unnamedAllowed = allowed; }

    /// Clears what dead renders left in the targets' folder, checks that neither target is a
    /// folder and makes the two working files. False with a one-line reason in *error
    /// (prefixed "render: ").
    bool create(QString *error);

    /// The name the audio writer shows and takes its tag title from (the target's), and the
    /// open descriptor it writes to (it stays this object's). The same for the text.
    QString audioName() const { return m_audio.target; }
    int audioDescriptor() const { return m_audio.descriptor; }
    QString textName() const { return m_text.target; }
    int textDescriptor() const { return m_text.descriptor; }

    /// True when a target already exists. The new pair is then put on the disk before it
    /// replaces the old one, so that even a power cut leaves one pair or the other; a render
    /// that replaces nothing does not wait for the disk, as most programs writing a new file
    /// do not. Known from create() on; a target that appears later makes it true at commit().
    bool replacesFiles() const { return m_replaces; }

    /// Puts both finished files on the disk (when they replace files) and in place. On failure both
    /// targets are as they were before; false with a one-line reason in *error (prefixed "render:
    /// "). The writers must have finished writing.
    bool commit(QString *error);

private:
    struct Work
    {
        QString target;
        QByteArray bytes; // the target's name in the file system
        int descriptor = -1;
        const char *staged = ""; // its name in the staging folder
        const char *backup = ""; // the old target's name there
    };
    bool makeStaging(QString *error);
    bool targetExists() const;
    bool stageUnnamed(QString *error);
    bool replaceTargets(QString *error);
    QString reason(const QString &what, const Work &work) const;

    Work m_audio;
    Work m_text;
    QByteArray m_folder; // the targets' folder
    QByteArray m_staging; // the staging folder, once made
    int m_lock = -1;
    bool m_unnamed = false;
    bool m_replaces = false;
    bool m_unnamedAllowed = true;
};
