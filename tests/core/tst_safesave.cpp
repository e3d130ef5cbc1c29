// What a save keeps of the file it replaces on Windows: its attributes and
// the case of its name, whatever case the user typed. (Links, modes and
// owners are the file-fault table's, which runs on Linux.)
#include "core/files/SafeSave.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using testing::contentsOf;
using testing::writeFile;

class TestSafeSave : public QObject
{
    Q_OBJECT

private slots:
    void windowsKeepsAttributesAndNameCase()
    {
#ifndef Q_OS_WIN
        QSKIP("names that differ in case name different files here, and attributes are Windows'");
#else
        QTemporaryDir dir;
        const QString stored = dir.filePath(QStringLiteral("Prog.BVX"));
        writeFile(stored, "old");
        const std::wstring native = QDir::toNativeSeparators(stored).toStdWString();
        QVERIFY(SetFileAttributesW(native.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));

        QVERIFY(!safesave::replaceFile(dir.filePath(QStringLiteral("prog.bvx")), QByteArray("new")));

        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Prog.BVX")});
        QCOMPARE(contentsOf(stored), QByteArray("new"));
        const DWORD attributes = GetFileAttributesW(native.c_str());
        QVERIFY(attributes != INVALID_FILE_ATTRIBUTES);
        QVERIFY(attributes & FILE_ATTRIBUTE_HIDDEN);
        QVERIFY(attributes & FILE_ATTRIBUTE_ARCHIVE);
#endif
    }
};

QTEST_APPLESS_MAIN(TestSafeSave)
#include "tst_safesave.moc"
