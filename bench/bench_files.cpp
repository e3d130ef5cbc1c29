// Files at scale: opening and saving a project of 100,000 rows (or the count
// given as the first argument, 1,000,000 for the large run; "zeros" opens the
// largest valid file instead, 1 GiB in the temporary folder) of mixed
// kinds the way the editor does it (openProjectFile: read the file, check
// and convert every row, replace the table the grid shows; saveProjectFile:
// write every row, then the safe write beside the target and the rename),
// against the floors: reading the bytes, parsing them as JSON and nothing
// more (Qt's parse, and simdjson's On-Demand walk over every value), writing
// the same bytes.
#include "app/Startup.h"
#include "BenchSupport.h"
#include "core/files/SafeSave.h"
#include "core/files/SafeSaveOs.h"
#include "core/format/ProjectFile.h"
#include "mainwindow/ProjectActions.h"
#include "SampleRows.h"
#include "ShownEditor.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <cstdlib>
#include <simdjson.h>

namespace {

int Rows = 100000;
int Runs = 21;

using bench::require;
using bench::settle;

QByteArray readAll(const QString &path)
{
    QFile f(path);
    require(f.open(QIODevice::ReadOnly), "open for reading");
    return f.readAll();
}

// The same bytes through the same safe write the editor's save uses:
// written, synced, closed, then renamed over the old file.
void safeWrite(const QString &path, const QByteArray &bytes)
{
    require(!safesave::replaceFile(path, bytes), "safe write");
}

// A plain write leaves its bytes for the system to write back later; that
// writeback would compete with the next timed sync, so it is pushed through
// untimed (FINISH) once the write is timed.
void plainWrite(QFile &f, const QByteArray &bytes)
{
    require(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "open for writing");
    require(f.write(bytes) == bytes.size(), "write");
    f.flush();
}

void finishPlainWrite(QFile &f)
{
    require(safesave::os::syncToDisk(f.handle()).isEmpty(), "sync the plain write");
    f.close();
}

// Heap bytes the rows hold: the list's slots and each caption's own block.
qint64 countedBytes(const QList<ProgramRow> &rows)
{
    qint64 bytes = qint64(rows.capacity()) * qint64(sizeof(ProgramRow));
    for (const ProgramRow &r : rows)
        if (!r.CmdCaption.isEmpty())
            bytes += 16 + (r.CmdCaption.capacity() + 1) * 2; // block header and UTF-16 text
    return bytes;
}

// simdjson's On-Demand walk over every value of a document, each number
// and string taken (strings unescaped): the floor an open stands on. Returns
// how many scalars it took.
namespace od = simdjson::ondemand;

qint64 walkValue(od::value v)
{
    switch (v.type().value()) {
    case od::json_type::array: {
        qint64 n = 0;
        for (auto item : v.get_array())
            n += walkValue(item.value());
        return n;
    }
    case od::json_type::object: {
        qint64 n = 0;
        for (auto field : v.get_object())
            n += walkValue(field.value());
        return n;
    }
    case od::json_type::number: {
        od::number n;
        return v.get_number().get(n) ? 0 : 1;
    }
    case od::json_type::string: {
        std::string_view text;
        return v.get_string().get(text) ? 0 : 1;
    }
    case od::json_type::boolean: {
        bool b = false;
        return v.get_bool().get(b) ? 0 : 1;
    }
    case od::json_type::null: {
        bool isNull = false;
        return v.is_null().get(isNull) || !isNull ? 0 : 1;
    }
    }
    return 0;
}

qint64 simdjsonWalk(od::parser &parser, const simdjson::padded_string &json)
{
    od::document doc = parser.iterate(json).value();
    qint64 n = 0;
    for (auto field : doc.get_object())
        n += walkValue(field.value());
    return n;
}

// The largest file the editor opens, valid and made of nothing it reads: a
// later version's key holding [0,0,0,…] up to the open limit, written in
// pieces into PATH. Its size.
qint64 writeZerosFile(const QString &path)
{
    QFile f(path);
    require(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "open the file of zeros");
    const QByteArray head = ProjectFile::write({}).replace("\"rows\": []}", "\"rows\": [], \"zeros\": [0");
    const QByteArray tail = "]}\n";
    const QByteArray piece = QByteArray(",0").repeated(8 * 1024 * 1024);
    qint64 size = f.write(head);
    while (size + piece.size() + tail.size() <= ProjectFile::MaxBytes)
        size += f.write(piece);
    const qint64 rest = (ProjectFile::MaxBytes - size - tail.size()) / 2 * 2;
    size += f.write(piece.left(rest));
    size += f.write(tail);
    f.close();
    require(size <= ProjectFile::MaxBytes, "the file of zeros within the open limit");
    return size;
}

// Opens that file once, in a process of its own so that its peak is the
// open's: the time and the peak memory against 3 x the file.
int benchZerosFile(TMainFrm &main, const QString &path)
{
    const qint64 size = writeZerosFile(path);
    const qint64 peakBefore = bench::procStatusKb("VmHWM");
    const qint64 rssBefore = bench::procStatusKb("VmRSS");
    const double ms = bench::timeMs([&] { require(openProjectFile(&main, main.flow(), path), "open the file of zeros"); });
    const qint64 peakAfter = bench::procStatusKb("VmHWM");
    QFile::remove(path);
    bench::line(QStringLiteral("The largest valid file (%1 bytes, a later version's key holding [0,0,0,...], no rows): opened in %2 ms")
                    .arg(size).arg(ms, 0, 'f', 0));
    if (peakAfter <= 0)
        return 0;
    return bench::goal(QStringLiteral("peak while opening against 3 x the file"),
                       double(qMax(peakAfter, peakBefore) - rssBefore) * 1024, 3.0 * double(size), 1.0,
                       QStringLiteral("bytes"))
        ? 0
        : 1;
}

} // namespace

int main(int argc, char **argv)
{
    bench::preferOffscreen();
    const bool zeros = argc > 1 && qstrcmp(argv[1], "zeros") == 0;
    if (argc > 1 && std::atoi(argv[1]) > 0) {
        Rows = std::atoi(argv[1]);
        Runs = Rows > 200000 ? 5 : 21;
    }
    TCorvaneApplication app(argc, argv);
    const bench::ShownEditor editor;
    TMainFrm &main = editor.main();
    if (zeros)
        return benchZerosFile(main, editor.scratch.filePath(QStringLiteral("zeros.bvx")));

    const QString project = editor.scratch.filePath(QStringLiteral("big.bvx"));
    const QString copy = editor.scratch.filePath(QStringLiteral("copy.bvx"));
    const QString plainCopy = editor.scratch.filePath(QStringLiteral("plain.bvx"));
    const QList<ProgramRow> sample = bench::sampleRows(main, Rows);
    const QByteArray bytes = ProjectFile::write(sample);
    safeWrite(project, bytes);

    bench::line(QStringLiteral("Files at scale (%1 rows of %2 kinds, %3 bytes, median of %4 runs)")
                    .arg(Rows).arg(bench::kindsReadyForOk(main).size()).arg(bytes.size()).arg(Runs));

    // Memory first, before the timing rounds have grown the heap: what the
    // table holds once the project is open, and the peak while it opens.
    const qint64 rssBefore = bench::procStatusKb("VmRSS");
    const qint64 peakBefore = bench::procStatusKb("VmHWM");
    require(openProjectFile(&main, main.flow(), project), "first open");
    settle();
    const qint64 rssAfter = bench::procStatusKb("VmRSS");
    const qint64 peakAfter = bench::procStatusKb("VmHWM");
    require(main.document().Mem_Main().rows() == sample, "the rows read back differ from the rows written");

    // The reading side in rounds, one of each per round, so that every
    // figure sees the heap in the same state; each open starts from an empty
    // table (releasing the old rows is not the open's work).
    std::vector<double> readRuns, parseRuns, walkRuns, readParseRuns, convertRuns, openRuns, replaceRuns;
    const simdjson::padded_string json(bytes.constData(), size_t(bytes.size()));
    od::parser walker;
    const qint64 scalars = qint64(Rows) * 7 + 9; // the rows' cells, then format, version and the columns
    for (int round = 0; round <= Runs; ++round) {
        const double read = bench::timeMs([&] { require(readAll(project).size() == bytes.size(), "read"); });
        const double parse = bench::timeMs([&] { require(QJsonDocument::fromJson(bytes).isObject(), "parse"); });
        const double walk = bench::timeMs([&] { require(simdjsonWalk(walker, json) == scalars, "walk"); });
        const double readParse = bench::timeMs([&] { require(QJsonDocument::fromJson(readAll(project)).isObject(), "parse"); });
        // The rows read are freed after the clock stops: freeing them is not the read's work.
        QList<ProgramRow> converted;
        const double convert = bench::timeMs([&] { converted = ProjectFile::read(bytes); });
        require(converted.size() == Rows, "convert");
        converted = {};
        main.document().Mem_Main().replaceAll({});
        settle();
        const double open = bench::timeMs([&] {
            require(openProjectFile(&main, main.flow(), project), "open");
            settle();
        });
        main.document().Mem_Main().replaceAll({});
        settle();
        QList<ProgramRow> rows = ProjectFile::read(bytes);
        const double replace = bench::timeMs([&] {
            main.document().Mem_Main().replaceAll(std::move(rows));
            settle();
        });
        if (round == 0)
            continue; // warming up
        readRuns.push_back(read);
        parseRuns.push_back(parse);
        walkRuns.push_back(walk);
        readParseRuns.push_back(readParse);
        convertRuns.push_back(convert);
        openRuns.push_back(open);
        replaceRuns.push_back(replace);
    }
    const double readMs = bench::median(readRuns), parseMs = bench::median(parseRuns), walkMs = bench::median(walkRuns),
                 readParseMs = bench::median(readParseRuns), convertMs = bench::median(convertRuns),
                 openMs = bench::median(openRuns), replaceMs = bench::median(replaceRuns);
    require(openProjectFile(&main, main.flow(), project), "open");
    settle();

    // The writing side in rounds as well.
    std::vector<double> safeRuns, plainRuns, serialiseRuns, saveRuns;
    for (int round = 0; round <= Runs; ++round) {
        const double safe = bench::timeMs([&] { safeWrite(copy, bytes); });
        QFile plainFile(plainCopy);
        const double plain = bench::timeMs([&] { plainWrite(plainFile, bytes); });
        finishPlainWrite(plainFile);
        const double serialise = bench::timeMs([&] { require(ProjectFile::writeTable(main.document().Mem_Main()).size() == bytes.size(), "serialise"); });
        const double save = bench::timeMs([&] { require(saveProjectFile(&main, main.document().Mem_Main(), copy), "save"); });
        if (round == 0)
            continue;
        safeRuns.push_back(safe);
        plainRuns.push_back(plain);
        serialiseRuns.push_back(serialise);
        saveRuns.push_back(save);
    }
    const double writeSafeMs = bench::median(safeRuns), writePlainMs = bench::median(plainRuns),
                 serialiseMs = bench::median(serialiseRuns), saveMs = bench::median(saveRuns);
    require(readAll(copy) == bytes, "the saved file differs");

    bench::line(QStringLiteral("  floors: read the bytes %1 ms, QJsonDocument::fromJson alone %2 ms, both %3 ms;"
                               " write the same bytes safely (written, synced, renamed) %4 ms, plainly (QFile) %5 ms")
                    .arg(readMs, 0, 'f', 2).arg(parseMs, 0, 'f', 2).arg(readParseMs, 0, 'f', 2)
                    .arg(writeSafeMs, 0, 'f', 2).arg(writePlainMs, 0, 'f', 2));
    bench::line(QStringLiteral("  parts: ProjectFile::read %1 ms, ProjectFile::writeTable %2 ms; replaceAll into the shown table %3 ms")
                    .arg(convertMs, 0, 'f', 2).arg(serialiseMs, 0, 'f', 2).arg(replaceMs, 0, 'f', 2));
    // The goals for a million rows are tighter than those for 100,000.
    const bool million = Rows >= 1000000;
    const double openGoal = million ? 0.5 : 2.0, saveGoal = million ? 1.5 : 2.0;
    bool met = bench::goal(QStringLiteral("open (openProjectFile, grid shown) against the bare parse"), openMs, parseMs, openGoal, QStringLiteral("ms"));
    bench::line(QStringLiteral("  open against reading the bytes and parsing them: %1 x").arg(openMs / readParseMs, 0, 'f', 2));
    met &= bench::goal(QStringLiteral("open (openProjectFile, grid shown) against simdjson's On-Demand walk over every value"),
                       openMs, walkMs, 3.0, QStringLiteral("ms"));
    met &= bench::goal(QStringLiteral("save (saveProjectFile) against writing the same bytes safely"), saveMs, writeSafeMs, saveGoal, QStringLiteral("ms"));
    bench::line(QStringLiteral("  save against writing the same bytes plainly: %1 x").arg(saveMs / writePlainMs, 0, 'f', 2));

    if (rssAfter > 0) {
        bench::line(QStringLiteral("  memory: resident set grew by %1 bytes per row with the project open; peak while opening %2 bytes per row above the start")
                        .arg(double(rssAfter - rssBefore) * 1024 / Rows, 0, 'f', 0)
                        .arg(double(qMax(peakAfter, peakBefore) - rssBefore) * 1024 / Rows, 0, 'f', 0));
    }
    const qint64 rowsBytes = countedBytes(main.document().Mem_Main().rows());
    if (rssAfter > 0 && million)
        met &= bench::goal(QStringLiteral("peak while opening against 1.5 x the file plus the rows' own memory"),
                           double(qMax(peakAfter, peakBefore) - rssBefore) * 1024,
                           1.5 * double(bytes.size()) + double(rowsBytes), 1.0, QStringLiteral("bytes"));
    bench::line(QStringLiteral("  memory: the rows hold %1 bytes per row by count (%2 in the list slot, the rest the caption); the file %3 bytes per row")
                    .arg(double(rowsBytes) / Rows, 0, 'f', 0)
                    .arg(sizeof(ProgramRow))
                    .arg(double(bytes.size()) / Rows, 0, 'f', 0));
    return met ? 0 : 1;
}
