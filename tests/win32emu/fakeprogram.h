#pragma once

#include "tests/win32emu/testfiles.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QtTest>

// A stand-in for the main program: a script that writes, to the file named by FAKE_RECORD, its
// program path, arguments, working folder, open descriptors and, when FAKE_SETTINGS names a file,
// that file's text at its start.
inline const char* fakeProgramScript()
{
    return "#!/usr/bin/python3\n"
           "import json, os, sys\n"
           "fds = []\n"
           "for fd in range(1024):\n"
           "    try:\n"
           "        os.fstat(fd)\n"
           "        fds.append(fd)\n"
           "    except OSError:\n"
           "        pass\n"
           "settings = None\n"
           "if os.environ.get('FAKE_SETTINGS'):\n"
           "    try:\n"
           "        settings = open(os.environ['FAKE_SETTINGS'], encoding='utf-8').read()\n"
           "    except OSError:\n"
           "        settings = ''\n"
           "record = os.environ['FAKE_RECORD']\n"
           "with open(record + '.part', 'w') as f:\n"
           "    json.dump({'program': sys.argv[0], 'argv': sys.argv[1:], 'cwd': os.getcwd(), 'fds': fds,\n"
           "               'settings': settings}, f)\n"
           "os.replace(record + '.part', record)\n";
}

inline void installFakeProgram(const QString& path)
{
    writeFile(path, fakeProgramScript());
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

// The record of the next run, removed once read; empty when none came within the time.
inline QJsonObject takeFakeRecord(const QString& record, int timeoutMs = 10000)
{
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(record); }, timeoutMs))
        return QJsonObject();
    const QJsonObject object = QJsonDocument::fromJson(readFile(record)).object();
    QFile::remove(record);
    return object;
}

inline QStringList jsonStrings(const QJsonValue& value)
{
    QStringList out;
    for (const QJsonValue& v : value.toArray())
        out << v.toString();
    return out;
}
