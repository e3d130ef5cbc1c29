// Start-up: whole processes, from start to exit, of the editor's start-up
// (every form created, the main window shown and painted) against a bare
// Qt Widgets program that shows one empty main window. Runs alternate so
// that both see the same machine state; medians are compared.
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

Run runOnce(const QString &program)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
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

    std::vector<double> editorMs, bareMs;
    for (int i = 0; i < Runs; ++i) {
        bareMs.push_back(runOnce(bare).ms);
        editorMs.push_back(runOnce(editor).ms);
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
    const bool met = bench::goal(QStringLiteral("start-up"), e, b, 1.5, QStringLiteral("ms"));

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
    return met ? 0 : 1;
}
