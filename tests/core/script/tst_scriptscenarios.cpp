// Scripts as a user runs them, over real trees: each row gives the tree before, the script, the
// lines printed, the result and the tree after, compared by a manifest of every entry with the
// SHA-256 of every file. The trees are made and read through directory descriptors, so that
// paths longer than the system's limit can be part of them.
#include "core/script/scriptrunner.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vexalo;

namespace {

const QString kLoadUsage = QStringLiteral("用法: load <left> <right>");
const QString kSyncUsage = QStringLiteral("用法: sync <update|mirror|bidirectional> <source> <target>");
const QString kExportUsage = QStringLiteral("用法: export <html|text|csv> <output>");

// Opens the folder at `path` below `dir`, one name at a time (creating the missing ones when
// asked); -1 when it cannot.
int openFolder(int dir, const QString& path, bool create)
{
    int fd = ::dup(dir);
    for (const QString& name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QByteArray n = QFile::encodeName(name);
        if (create)
            ::mkdirat(fd, n.constData(), 0755);
        const int next = ::openat(fd, n.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        if (next < 0)
            return -1;
        fd = next;
    }
    return fd;
}

// Builds entries below `root` from items separated by ";":
//   "a/b=text" a file, "a/" a folder, "a/l->target" a symbolic link, "a/p!fifo" a fifo.
bool build(const QString& root, const QString& description)
{
    QDir().mkpath(root);
    const int top = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (top < 0)
        return false;
    bool ok = true;
    for (const QString& item : description.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString path = item;
        QString value;
        char kind = '/';
        for (const char* mark : {"->", "=", "!fifo"}) {
            const int at = item.indexOf(QLatin1String(mark));
            if (at > 0) {
                path = item.left(at);
                value = item.mid(at + int(qstrlen(mark)));
                kind = mark[0];
                break;
            }
        }
        if (kind == '/') {
            const int fd = openFolder(top, path, true);
            ok = ok && fd >= 0;
            if (fd >= 0)
                ::close(fd);
            continue;
        }
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        const int dir = openFolder(top, slash < 0 ? QString() : path.left(slash), true);
        const QByteArray name = QFile::encodeName(path.mid(slash + 1));
        if (dir < 0) {
            ok = false;
            continue;
        }
        if (kind == '-') {
            ok = ok && ::symlinkat(QFile::encodeName(value).constData(), dir, name.constData()) == 0;
        } else if (kind == '!') {
            ok = ok && ::mkfifoat(dir, name.constData(), 0644) == 0;
        } else {
            const int fd = ::openat(dir, name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            const QByteArray bytes = value.toUtf8();
            ok = ok && fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
            if (fd >= 0)
                ::close(fd);
        }
        ::close(dir);
    }
    ::close(top);
    return ok;
}

// One line per entry below the folder open as `dir`, in name order: "a/" for a folder,
// "a/b=<sha256>" for a file, "a/l->target" for a link, "a/p!fifo" for anything else.
void walk(int dir, const QString& prefix, QStringList& out)
{
    DIR* d = ::fdopendir(dir);
    if (!d) {
        ::close(dir);
        out << prefix + QStringLiteral("<unreadable>");
        return;
    }
    QStringList names;
    while (const dirent* e = ::readdir(d)) {
        if (qstrcmp(e->d_name, ".") != 0 && qstrcmp(e->d_name, "..") != 0)
            names << QFile::decodeName(e->d_name);
    }
    std::sort(names.begin(), names.end());
    for (const QString& name : qAsConst(names)) {
        const QByteArray n = QFile::encodeName(name);
        const QString path = prefix + name;
        struct stat st;
        if (::fstatat(::dirfd(d), n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t len = ::readlinkat(::dirfd(d), n.constData(), target, sizeof target);
            out << path + QStringLiteral("->") + QFile::decodeName(QByteArray(target, int(std::max<ssize_t>(len, 0))));
        } else if (S_ISDIR(st.st_mode)) {
            out << path + QLatin1Char('/');
            const int sub = ::openat(::dirfd(d), n.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (sub >= 0)
                walk(sub, path + QLatin1Char('/'), out);
        } else if (S_ISREG(st.st_mode)) {
            QCryptographicHash hash(QCryptographicHash::Sha256);
            const int fd = ::openat(::dirfd(d), n.constData(), O_RDONLY | O_CLOEXEC);
            char buffer[65536];
            for (ssize_t got; fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0;)
                hash.addData(buffer, int(got));
            if (fd >= 0)
                ::close(fd);
            out << path + QLatin1Char('=') + QString::fromLatin1(hash.result().toHex());
        } else {
            out << path + QStringLiteral("!fifo");
        }
    }
    ::closedir(d);
}

QStringList manifest(const QString& root)
{
    QStringList out;
    const int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        walk(fd, QString(), out);
    return out;
}

// A folder name of the longest length a file system takes.
QString longName(QChar c)
{
    return QString(250, c);
}

} // namespace

class TestScriptScenarios : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString tree() const { return m_dir.filePath(QStringLiteral("tree")); }

    // A path below the tree, of folders of long names, whose length leaves room for "/a" but not
    // for "/a/" and one more long name within the system's limit on path lengths.
    QString longRoot() const
    {
        QString path = QStringLiteral("$T/long");
        const int want = 3950 - tree().size();
        while (path.size() + 251 < want)
            path += QLatin1Char('/') + longName(QLatin1Char('p'));
        path += QLatin1Char('/') + QString(std::max(1, want - path.size() - 1), QLatin1Char('q'));
        return path + QStringLiteral("/L");
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // rm takes paths of any length apart, one folder at a time.
    void init()
    {
        QCOMPARE(QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), tree()}), 0);
        QVERIFY(QDir().mkpath(tree()));
    }
    void cleanupTestCase() { QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), tree()}); }

    void scenario_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("after");  // "=" for the tree before
        const auto scriptError = [](const QString& line) -> QString { return QStringLiteral("脚本错误 (行 1): ") + line; };
        const auto refused = [&](const char* name, const QString& before, const QString& script, const QString& why) {
            QTest::newRow(name) << before << script << QStringList{why, scriptError(script)} << -1 << "=";
        };
        const QString src = QStringLiteral("src/a=a;src/sub/b=b;");

        // Roots that are one folder, or one inside the other.
        refused("equal roots", src, "sync mirror $T/src $T/src",
                "左右两侧是同一个文件夹, 不能同步: $T/src = $T/src");
        refused("alias through ..", src, "sync bidirectional $T/src/../src $T/src",
                "左右两侧是同一个文件夹, 不能同步: $T/src = $T/src");
        refused("link alias", src + "lnk->src", "sync mirror $T/src $T/lnk",
                "左右两侧是同一个文件夹, 不能同步: $T/src = $T/lnk");
        for (const char* mode : {"mirror", "update", "bidirectional"}) {
            const QString script = QStringLiteral("sync %1 $T/t/src $T/t").arg(mode);
            QTest::addRow("target holds the source, %s", mode)
                << "t/src/a=a;t/src/sub/b=b;t/other/o=o" << script
                << QStringList{"左侧文件夹位于右侧文件夹之内, 不能同步: $T/t/src 在 $T/t 之内", scriptError(script)} << -1
                << "=";
        }
        refused("source holds the target", src + "src/backup/", "sync mirror $T/src $T/src/backup",
                "右侧文件夹位于左侧文件夹之内, 不能同步: $T/src/backup 在 $T/src 之内");
        refused("source holds the target through a link", src + "src/in/;ln->src/in", "sync update $T/src $T/ln",
                "右侧文件夹位于左侧文件夹之内, 不能同步: $T/ln 在 $T/src 之内");
        refused("source inside the target through a link", src + "ln->src/sub", "sync mirror $T/ln $T/src",
                "左侧文件夹位于右侧文件夹之内, 不能同步: $T/ln 在 $T/src 之内");

        // More words than a command takes: a path with a space.
        const QString docs = QStringLiteral("a/My Docs/f=f;a/My/x=x;a/Docs/keep=k;a/backup/");
        refused("sync with a path holding a space", docs, "sync mirror $T/a/My Docs $T/a/backup", kSyncUsage);
        refused("load with a path holding a space", docs, "load $T/a/My Docs $T/a/backup", kLoadUsage);
        QTest::newRow("export with a path holding a space")
            << "L/a=a;R/a=a" << "load $T/L $T/R\nexport text $T/my out.txt"
            << QStringList{"加载: $T/L \u2194 $T/R", "对比完成: 相同=1  不同=0  仅左=0  仅右=0", kExportUsage,
                           "脚本错误 (行 2): export text $T/my out.txt"}
            << -1 << "=";
        refused("load of a missing root", "R/a=a", "load $T/none $T/R", "文件夹不存在: $T/none");

        // A source folder whose path is longer than the system takes is no empty folder.
        const QString deep = longName(QLatin1Char('n'));
        const QString longL = longRoot();
        const QString longScript = "sync mirror " + longL + " $T/R";
        // A source deeper than PATH_MAX lists as it is: nothing on the target is taken for extra.
        QTest::newRow("over-long source lists its entries")
            << QStringLiteral("%1/a/%2/f=f;R/a/%2/f=f").arg(longL.mid(3), deep) << longScript
            << QStringList{"同步计划: 3 项", "同步完成: 全部成功"} << 0 << "=";

        // A folder goes only when it is really empty.
        QTest::newRow("fifo keeps its folder")
            << "L/;R/gone/f=f;R/gone/p!fifo;R/gone/sub/g=g" << "sync mirror $T/L $T/R"
            << QStringList{"同步计划: 4 项",
                           "  [FAIL] gone \u2192 gone: 无法删除目录: $T/R/gone (Directory not empty)",
                           "  [OK] gone/sub \u2192 gone/sub", "  [OK] gone/sub/g \u2192 gone/sub/g",
                           "  [OK] gone/f \u2192 gone/f", "同步完成: 有失败项", scriptError("sync mirror $T/L $T/R")}
            << -1 << "L/;R/gone/p!fifo";
        QTest::newRow("dangling link keeps its folder")
            << "L/;R/old/dl->nowhere;R/old/f=f" << "sync mirror $T/L $T/R"
            << QStringList{"同步计划: 2 项", "  [FAIL] old \u2192 old: 无法删除目录: $T/R/old (Directory not empty)",
                           "  [OK] old/f \u2192 old/f", "同步完成: 有失败项", scriptError("sync mirror $T/L $T/R")}
            << -1 << "L/;R/old/dl->nowhere";
        QTest::newRow("inner folder that stays keeps the outer one")
            << "L/;R/x/y/p!fifo;R/x/y/f=f" << "sync mirror $T/L $T/R"
            << QStringList{"同步计划: 3 项", "  [FAIL] x \u2192 x: 文件夹中仍有未删除的项目: x",
                           "  [FAIL] x/y \u2192 x/y: 无法删除目录: $T/R/x/y (Directory not empty)",
                           "  [OK] x/y/f \u2192 x/y/f", "同步完成: 有失败项", scriptError("sync mirror $T/L $T/R")}
            << -1 << "L/;R/x/y/p!fifo";

        // Filter patterns with "\" as separator.
        QTest::newRow("backslash in a filter pattern")
            << "L/a=a;R/a=a;R/keep/y.cfg=y;R/keep/z.txt=z" << "filter !keep\\*.cfg\nsync mirror $T/L $T/R"
            << QStringList{"文件过滤器: !keep\\*.cfg", "同步计划: 3 项", "  [OK] keep \u2192 keep",
                           "  [OK] keep/z.txt \u2192 keep/z.txt", "同步完成: 全部成功"}
            << 0 << "L/a=a;R/a=a;R/keep/y.cfg=y";

        // Line ends.
        QTest::newRow("lone CR ends a line")
            << "L/a=a;R/" << "log one\rlog two\r\nsync update $T/L $T/R\rlog three"
            << QStringList{"one", "two", "同步计划: 1 项", "  [OK] a \u2192 a", "同步完成: 全部成功", "three"} << 0
            << "L/a=a;R/a=a";
    }

    void scenario()
    {
        QFETCH(QString, before);
        QFETCH(QString, script);
        QFETCH(QStringList, lines);
        QFETCH(int, result);
        QFETCH(QString, after);
        QVERIFY(build(tree(), before));
        const QStringList start = manifest(tree());

        script.replace(QStringLiteral("$T"), tree());
        const QString scriptPath = m_dir.filePath(QStringLiteral("script.txt"));
        QFile file(scriptPath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(script.toUtf8());
        file.close();

        QString output;
        QTextStream stream(&output);
        ScriptRunner runner(&stream);
        const int got = runner.runScript(scriptPath);
        stream.flush();
        output.replace(tree(), QStringLiteral("$T"));
        QStringList printed = output.split(QLatin1Char('\n'));
        if (printed.last().isEmpty())
            printed.removeLast();
        QCOMPARE(printed, lines);
        QCOMPARE(got, result);

        QStringList expected = start;
        if (after != QLatin1String("=")) {
            const QString other = m_dir.filePath(QStringLiteral("expected"));
            QDir(other).removeRecursively();
            QVERIFY(build(other, after));
            expected = manifest(other);
        }
        QCOMPARE(manifest(tree()), expected);
    }
};

QTEST_GUILESS_MAIN(TestScriptScenarios)
#include "tst_scriptscenarios.moc"
