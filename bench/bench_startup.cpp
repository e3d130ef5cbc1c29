// Start-up: whole processes, from start to exit, of the editor's start-up
// (every form created, the main window shown and painted) against a bare
// Qt Widgets program that shows one empty main window, on Qt's offscreen
// platform and, when there is a display (DISPLAY is set), on X. Runs
// alternate so that both see the same machine state; medians are compared.
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>

namespace {

struct Run
{
    double ms = 0;
    QByteArray output;
};

Run runOnce(const QString &program, const QString &platform = QStringLiteral("offscreen"))
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        bench::line(QStringLiteral("  %1 did not end cleanly: %2")
                        .arg(program, QString::fromLocal8Bit(p.readAllStandardError())));
        std::exit(2);
    }
    Run r;
    r.ms = double(t.nsecsElapsed()) / 1e6;
    r.output = p.readAllStandardOutput();
    return r;
}

// The editor's start-up against the bare program's on PLATFORM, RUNS of
// each in turn, against a goal of LIMIT times the bare program.
bool startUpAgainstBare(const QString &editor, const QString &bare, const QString &platform, int runs, double limit)
{
    std::vector<double> editorMs, bareMs;
    for (int i = 0; i < runs; ++i) {
        bareMs.push_back(runOnce(bare, platform).ms);
        editorMs.push_back(runOnce(editor, platform).ms);
    }
    const double e = bench::median(editorMs), b = bench::median(bareMs);
    bench::line(QStringLiteral("  editor, 31 forms created, main window shown: median %1 ms (min %2, max %3)")
                    .arg(e, 0, 'f', 1)
                    .arg(*std::min_element(editorMs.begin(), editorMs.end()), 0, 'f', 1)
                    .arg(*std::max_element(editorMs.begin(), editorMs.end()), 0, 'f', 1));
    bench::line(QStringLiteral("  bare program, one empty main window shown: median %1 ms (min %2, max %3)")
                    .arg(b, 0, 'f', 1)
                    .arg(*std::min_element(bareMs.begin(), bareMs.end()), 0, 'f', 1)
                    .arg(*std::max_element(bareMs.begin(), bareMs.end()), 0, 'f', 1));
    return bench::goal(QStringLiteral("start-up (%1)").arg(platform), e, b, limit, QStringLiteral("ms"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString editor = QStringLiteral(STARTUP_EDITOR);
    const QString bare = QStringLiteral(STARTUP_BARE);
    constexpr int Runs = 31;

    bench::line(QStringLiteral("Start-up (whole process, offscreen platform, median of %1 runs each)").arg(Runs));
    runOnce(bare); // page the libraries in once
    const Run first = runOnce(editor);
    const QByteArray forms = first.output.trimmed();
    if (forms != "forms 31") {
        bench::line(QStringLiteral("  the editor's start-up did not create 31 forms: %1")
                        .arg(QString::fromLatin1(forms)));
        return 2;
    }

    bool met = startUpAgainstBare(editor, bare, QStringLiteral("offscreen"), Runs, 1.5);
    // Where the editor's time goes, inside its process (median of 5 runs).
    std::vector<std::vector<double>> phases(8);
    QByteArray slowest;
    for (int i = 0; i < 5; ++i) {
        const QList<QByteArray> lines = runOnce(QStringLiteral(STARTUP_PHASES)).output.split('\n');
        for (const QByteArray &l : lines) {
            const QList<QByteArray> f = l.trimmed().split(' ');
            if (f.value(0) == "phases" && f.size() >= 11) {
                const int at[8] = {1, 2, 3, 4, 6, 7, 9, 10};
                for (int k = 0; k < 8; ++k)
                    phases[std::size_t(k)].push_back(f.value(at[k]).toDouble());
            } else if (f.value(0) == "slowest") {
                slowest = l.mid(8);
            }
        }
    }
    auto m = [&](int k) { return bench::median(phases[std::size_t(k)]); };
    bench::line(QStringLiteral("  inside the editor's process: application object %1 ms, names and icon %2 ms,"
                               " createForms %3 ms, show to first paint %4 ms")
                    .arg(m(0), 0, 'f', 1).arg(m(1), 0, 'f', 1).arg(m(2), 0, 'f', 1).arg(m(3), 0, 'f', 1));
    bench::line(QStringLiteral("  the same again in a warm process: createForms %1 ms, for comparison drawing all %2"
                               " pictures once takes %3 ms; slowest forms (ms):%4")
                    .arg(m(5), 0, 'f', 1).arg(m(6), 0, 'f', 0).arg(m(7), 0, 'f', 1)
                    .arg(QString::fromLatin1(slowest)));
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        bench::line(QStringLiteral("  on X: no display (DISPLAY is not set), not measured"));
    } else {
        bench::line(QStringLiteral("Start-up on X (display %1, whole process, median of %2 runs each)")
                        .arg(qEnvironmentVariable("DISPLAY")).arg(Runs));
        runOnce(bare, QStringLiteral("xcb"));
        met &= startUpAgainstBare(editor, bare, QStringLiteral("xcb"), Runs, 2.0);
    }
    return met ? 0 : 1;
}
