/*
 * Turns the machine's axis settings into the JSON object kept in a project file beside the rows,
 * and back again. Writing goes from appendMachinePart through machinePart to one line per
 * described axis, added to the finished text of the rows. Reading starts in readProject, which
 * takes the rows and the object's raw text from the file reader and hands that text to
 * readMachinePart. There readEntry collects what an entry says, in whatever order its keys come,
 * and judged decides whether it makes a whole axis. A fault throws an AppError through refuse, so
 * a caller gets complete settings or none.
 */
#include "core/format/MachineFormat.h"

#include "core/format/JsonText.h"
#include "core/record/AppError.h"

// Must stand before the include, since the header reads it there. With the checks off simdjson
// does not report values read out of order, so the loops below have to take each value before
// moving on to the next.
#define SIMDJSON_DEVELOPMENT_CHECKS 0
#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <set>

namespace ProjectFile {

namespace {

namespace od = simdjson::ondemand;

// The words of the unit as the file writes them.
const char *unitWord(AxisUnit u) { return u == AxisUnit::Millimetre ? "mm" : "deg"; }

QByteArray number(double v)
{
    // The shortest form of a double needs at most 24 characters, as in -2.2250738585072014e-308,
    // so 32 are enough and the error code of to_chars is not looked at.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr; // shortest form that reads back
    return QByteArray(buffer, qsizetype(end - buffer));
}

// Keys without a value are left out, not written as null. A linear axis 0 with step angle 1.8,
// division 16 and pitch 5 gives {"axis": 0, "unit": "mm", "stepAngle": 1.8, "division": 16,
// "pitch": 5}; a rotary one has the same field written under "ratio".
QByteArray axisLine(int index, const MachineAxis &a)
{
    QByteArray line = "  {\"axis\": " + QByteArray::number(index);
    if (!a.name.isEmpty())
        line += ", \"name\": " + jsontext::encodeString(a.name);
    if (a.scaled) {
        line += ", \"unit\": \"" + QByteArray(unitWord(a.unit)) + "\"";
        line += ", \"stepAngle\": " + number(a.stepAngle);
        line += ", \"division\": " + QByteArray::number(a.division);
        line += (a.unit == AxisUnit::Millimetre ? ", \"pitch\": " : ", \"ratio\": ") + number(a.pitch);
    }
    // Written only with both ends set, because the reader takes exactly two numbers.
    if (a.travelMin && a.travelMax)
        line += ", \"travel\": [" + number(*a.travelMin) + ", " + number(*a.travelMax) + "]";
    return line + "}";
}

// ---- reading ----

QString shown(std::string_view text)
{
    return quotedPart(QString::fromUtf8(text.data(), qsizetype(text.size())), 40);
}

// Never returns, so the code after a failed check may use the value as checked.
[[noreturn]] void refuse(const QString &what)
{
    throw AppError(QStringLiteral("工程文件的机床设置（\"machine\"）有误：%1").arg(what));
}

// The value's text as the file has it (a number, a string with its quotes,
// or the first character of an array or object).
std::string_view tokenOf(od::value &v) { return jsontext::trimmedEnd(v.raw_json_token()); }

// Arrays and objects are only named, since their token is just the opening bracket; other values
// are shown as the file has them.
QString describe(od::value &v)
{
    od::json_type type;
    if (v.type().get(type))
        return QStringLiteral("无效的值");
    switch (type) {
    case od::json_type::array: return QStringLiteral("数组");
    case od::json_type::object: return QStringLiteral("对象");
    default: return shown(tokenOf(v));
    }
}

// Looks at the type without consuming the value, so it can still be read afterwards. A value whose
// type cannot be told counts as the wrong type.
bool isType(od::value &v, od::json_type wanted)
{
    od::json_type type;
    return !v.type().get(type) && type == wanted;
}

// A key and its value, as the part's objects hold them.
QString keyOf(od::field &f)
{
    const char *open = f.key().raw() - 1; // the opening quote; the reader checked that the key ends
    const char *p = open + 1;
    while (*p != '"')
        p += (*p == '\\') ? 2 : 1;
    return jsontext::decodeString(std::string_view(open, size_t(p + 1 - open))).value_or(QString());
}

double readNumber(od::value &v, const QString &where, const QString &wanted)
{
    if (!isType(v, od::json_type::number))
        refuse(QStringLiteral("%1应为%2，文件中是 %3").arg(where, wanted, describe(v)));
    const std::string_view text = tokenOf(v);
    bool ok = false;
    const double value = QByteArray(text.data(), qsizetype(text.size())).toDouble(&ok);
    // Refuses a number beyond a double's range, such as 1e999.
    if (!ok || !std::isfinite(value))
        refuse(QStringLiteral("%1应为%2，文件中是 %3").arg(where, wanted, shown(text)));
    return value;
}

qint32 readInteger(od::value &v, const QString &where, qint32 least, qint32 most)
{
    const QString wanted = QStringLiteral("%1 到 %2 之间的整数").arg(least).arg(most);
    if (!isType(v, od::json_type::number))
        refuse(QStringLiteral("%1应为%2，文件中是 %3").arg(where, wanted, describe(v)));
    const std::string_view text = tokenOf(v);
    std::int32_t value = 0;
    // The text decides, not the value: 16 is taken, while 16.0 and 1.6e1 are refused although they
    // are whole. The range is compared only once VALUE has been set.
    if (jsontext::readIntegerCell(text, value) != jsontext::IntegerCell::Int32 || value < least || value > most)
        refuse(QStringLiteral("%1应为%2，文件中是 %3").arg(where, wanted, shown(text)));
    return value;
}

QString readString(od::value &v, const QString &where)
{
    if (!isType(v, od::json_type::string))
        refuse(QStringLiteral("%1应为文本，文件中是 %2").arg(where, describe(v)));
    const std::optional<QString> text = jsontext::decodeString(tokenOf(v));
    if (!text)
        refuse(QStringLiteral("%1含有无效的转义序列").arg(where));
    return *text;
}

// What one entry of "axes" says, before it is judged as a whole.
struct AxisEntry
{
    // Optional throughout, so that a missing key differs from a zero. Pitch and ratio stay apart
    // here, though MachineAxis has one field for both, so that judged can tell which was written.
    // A key given twice keeps its later value.
    std::optional<int> axis;
    std::optional<QString> name, unit;
    std::optional<double> stepAngle, pitch, ratio;
    std::optional<qint32> division;
    std::optional<std::pair<double, double>> travel;
};

AxisEntry readEntry(od::value &v, int entry)
{
    const QString where = QStringLiteral("\"axes\" 的第%1项").arg(entry);
    if (!isType(v, od::json_type::object))
        refuse(QStringLiteral("%1应为对象，文件中是 %2").arg(where, describe(v)));
    AxisEntry e;
    od::object fields;
    if (v.get_object().get(fields))
        refuse(QStringLiteral("%1无法读取").arg(where));
    for (auto field : fields) {
        od::field f;
        if (std::move(field).get(f))
            refuse(QStringLiteral("%1无法读取").arg(where));
        const QString key = keyOf(f);
        od::value value = f.value();
        const QString at = QStringLiteral("%1的 %2 ").arg(where, key);
        // This range keeps the number usable as an index into machine.axes.
        if (key == QLatin1String("axis"))
            e.axis = readInteger(value, at, 0, Machine::AxisCount - 1);
        else if (key == QLatin1String("name"))
            e.name = readString(value, at);
        else if (key == QLatin1String("unit"))
            e.unit = readString(value, at);
        else if (key == QLatin1String("stepAngle"))
            e.stepAngle = readNumber(value, at, QStringLiteral("数字"));
        else if (key == QLatin1String("division"))
            e.division = readInteger(value, at, 1, 2147483647);
        else if (key == QLatin1String("pitch"))
            e.pitch = readNumber(value, at, QStringLiteral("数字"));
        else if (key == QLatin1String("ratio"))
            e.ratio = readNumber(value, at, QStringLiteral("数字"));
        else if (key == QLatin1String("travel")) {
            const QString wanted = QStringLiteral("含最小值和最大值两个数字的数组");
            if (!isType(value, od::json_type::array))
                refuse(QStringLiteral("%1应为%2，文件中是 %3").arg(at, wanted, describe(value)));
            std::vector<double> ends;
            od::array items;
            if (value.get_array().get(items))
                refuse(QStringLiteral("%1无法读取").arg(at));
            for (auto item : items) {
                od::value end;
                if (std::move(item).get(end))
                    refuse(QStringLiteral("%1无法读取").arg(at));
                ends.push_back(readNumber(end, at, wanted + QStringLiteral("中的数字")));
            }
            // Counted after the loop so the message can give the real number of items: [0] is
            // refused as having 1. Which end is the larger is not compared here.
            if (ends.size() != 2)
                refuse(QStringLiteral("%1应为%2，文件中是含 %3 项的数组").arg(at, wanted).arg(ends.size()));
            e.travel = std::make_pair(ends[0], ends[1]);
        } else {
            refuse(QStringLiteral("%1有本程序不认识的键 %2").arg(where, QString::fromUtf8(jsontext::encodeString(key))));
        }
    }
    // judged and readMachinePart use the axis number without testing it, so no entry may leave
    // here without one.
    if (!e.axis)
        refuse(QStringLiteral("%1缺少轴号 \"axis\"").arg(where));
    return e;
}

// Builds the axis from an entry whose axis number is set. The unit, step angle, division and pitch
// or ratio come all together or not at all; a name or a travel may stand without them.
MachineAxis judged(const AxisEntry &e)
{
    const QString axis = QStringLiteral("第%1轴").arg(*e.axis);
    MachineAxis a;
    if (e.name) {
        if (e.name->isEmpty())
            refuse(QStringLiteral("%1的名称是空的（没有名称时不写 \"name\"）").arg(axis));
        a.name = *e.name;
    }
    // Tests presence, not value: a step angle of 0 counts as given and makes the other figures
    // necessary.
    const bool anyFigure = e.unit || e.stepAngle || e.division || e.pitch || e.ratio;
    if (anyFigure) {
        if (!e.unit)
            refuse(QStringLiteral("%1有步距角、细分或螺距/传动比，但缺少单位 \"unit\"").arg(axis));
        if (*e.unit != QLatin1String("mm") && *e.unit != QLatin1String("deg"))
            refuse(QStringLiteral("%1的单位 \"unit\" 应为 \"mm\"（直线）或 \"deg\"（旋转），文件中是 %2")
                       .arg(axis, QString::fromUtf8(jsontext::encodeString(*e.unit))));
        a.unit = *e.unit == QLatin1String("mm") ? AxisUnit::Millimetre : AxisUnit::Degree;
        const bool linear = a.unit == AxisUnit::Millimetre;
        const char *wrong = linear ? "ratio" : "pitch";
        // Comes before the check for missing figures, so that "mm" with a "ratio" is told of the
        // wrong key instead of a missing pitch.
        if (linear ? bool(e.ratio) : bool(e.pitch))
            refuse(QStringLiteral("%1的单位是 %2，应给出 %3，而不是 %4")
                       .arg(axis, QLatin1String(unitWord(a.unit)), QLatin1String(linear ? "pitch" : "ratio"),
                            QLatin1String(wrong)));
        const std::optional<double> pitch = linear ? e.pitch : e.ratio;
        if (!e.stepAngle || !e.division || !pitch)
            refuse(QStringLiteral("%1应同时给出 stepAngle、division 和 %2").arg(axis, QLatin1String(linear ? "pitch" : "ratio")));
        a.scaled = true;
        a.stepAngle = *e.stepAngle;
        a.division = *e.division;
        a.pitch = *pitch;
    }
    if (e.travel) {
        a.travelMin = e.travel->first;
        a.travelMax = e.travel->second;
    }
    // Comes last because it judges the axis as filled in, not single keys.
    const QString fault = machine::axisFault(a);
    if (!fault.isEmpty())
        refuse(QStringLiteral("%1的%2").arg(axis, fault));
    return a;
}

} // namespace

// Axes that are not described are skipped, and each line carries its own number: with only axes 0
// and 2 described, two lines are written and both return to their places. With none, the list is
// empty, which readMachinePart accepts.
QByteArray machinePart(const Machine &machine)
{
    QByteArray part = "{\"axes\": [\n";
    bool first = true;
    for (int i = 0; i < Machine::AxisCount; ++i) {
        const MachineAxis &a = machine.axes[std::size_t(i)];
        if (!a.isDescribed())
            continue;
        part += (first ? "" : ",\n") + axisLine(i, a);
        first = false;
    }
    return part + "\n ]}";
}

// Reopens the finished top-level object to add one more key. The last piece must hold the closing
// "}\n" whole, with a member before it for the comma to follow. Call it once, after all rows are
// written: the text ends the same way afterwards, so a second call would add the key again.
void appendMachinePart(QList<QByteArray> &pieces, const Machine &machine)
{
    if (machine.isEmpty() || pieces.isEmpty())
        return;
    QByteArray &last = pieces.last();
    last.chop(2); // "}\n", the end of the file
    last += ",\n \"" + QByteArray(MachineKey) + "\": " + machinePart(machine) + "}\n";
}

QByteArray writeProject(const QList<ProgramRow> &rows, const Machine &machine)
{
    QByteArray out = write(rows);
    QList<QByteArray> pieces{out};
    appendMachinePart(pieces, machine);
    return pieces.first();
}

Machine readMachinePart(std::string_view json)
{
    // simdjson reads somewhat past the end of its input, so the text is copied into a padded
    // block. Tokens point into that block, which must outlive the parsing; the Machine returned
    // holds its own texts.
    const simdjson::padded_string padded(json);
    od::parser parser;
    od::document doc;
    od::object top;
    od::json_type type;
    // The reader has checked the part as JSON already.
    if (parser.iterate(padded).get(doc) || doc.type().get(type))
        refuse(QStringLiteral("无法读取"));
    // Checked before get_object so the message can say what stands there instead; a lone number or
    // text is shown whole.
    if (type != od::json_type::object)
        refuse(QStringLiteral("应为对象，文件中是 %1").arg(type == od::json_type::array ? QStringLiteral("数组")
                                                                                     : shown(jsontext::trimmedEnd(json))));
    if (doc.get_object().get(top))
        refuse(QStringLiteral("无法读取"));
    bool sawAxes = false;
    Machine machine;
    for (auto field : top) {
        od::field f;
        if (std::move(field).get(f))
            refuse(QStringLiteral("无法读取"));
        const QString key = keyOf(f);
        od::value value = f.value();
        if (key != QLatin1String("axes"))
            refuse(QStringLiteral("有本程序不认识的键 %1").arg(QString::fromUtf8(jsontext::encodeString(key))));
        if (!isType(value, od::json_type::array))
            refuse(QStringLiteral("\"axes\" 应为数组，文件中是 %1").arg(describe(value)));
        sawAxes = true;
        // A second "axes" key starts afresh, so the last list counts and repeated axes are looked
        // for within one list only.
        machine = Machine();
        std::set<int> seen;
        od::array items;
        if (value.get_array().get(items))
            refuse(QStringLiteral("无法读取"));
        int entry = 0;
        for (auto item : items) {
            od::value v;
            if (std::move(item).get(v))
                refuse(QStringLiteral("无法读取"));
            const AxisEntry e = readEntry(v, ++entry);
            // Without this a later entry would silently replace an earlier one for the same axis.
            if (!seen.insert(*e.axis).second)
                refuse(QStringLiteral("第%1轴出现了不止一次").arg(*e.axis));
            machine.axes[std::size_t(*e.axis)] = judged(e);
        }
    }
    // An empty list and a missing one both leave an empty machine; only the flag tells them apart,
    // and only the missing one is refused.
    if (!sawAxes)
        refuse(QStringLiteral("缺少轴的列表 \"axes\""));
    return machine;
}

// The rows are read first, so a fault in them is reported before one in the machine settings. A
// file without settings gives a default Machine, while faulty settings refuse the whole project
// even when its rows are good.
std::optional<Project> readProject(const QByteArray &bytes, const Progress &progress)
{
    std::optional<QByteArray> machineText;
    std::optional<QList<ProgramRow>> rows = readWithMachineText(bytes, progress, machineText);
    if (!rows)
        return std::nullopt;
    Project project;
    if (machineText)
        project.machine = readMachinePart(std::string_view(machineText->constData(), size_t(machineText->size())));
    project.rows = std::move(*rows);
    return project;
}

// Dereferenced without a test, on the ground that an empty Progress cannot ask to stop.
Project readProject(const QByteArray &bytes) { return *readProject(bytes, Progress()); }

} // namespace ProjectFile
