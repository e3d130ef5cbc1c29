// Any bytes as a project file: the reader ends in rows or in a refusal with
// a message; rows it accepts save and read back equal; and it calls JSON
// valid exactly where simdjson's own strict parser does.
#include "core/format/MachineFormat.h"
#include "core/format/ProjectFile.h"
#include "core/record/AppError.h"

#include "FuzzCheck.h"

#include <simdjson.h>

#include <cstdint>

namespace {

// The reference: simdjson's DOM parser, which checks the whole document.
// It knows no byte-order mark, and it refuses what RFC 8259 leaves to each
// reader and ours accepts: a \u escape of a lone surrogate, and numbers
// beyond a double or 64 bits. Those give no verdict.
enum class Verdict { Valid, Invalid, None };

Verdict reference(const QByteArray &bytes)
{
    QByteArray json = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    const simdjson::error_code e = parser.parse(json.constData(), size_t(json.size())).get(root);
    switch (e) {
    case simdjson::SUCCESS: return Verdict::Valid;
    case simdjson::STRING_ERROR:
    case simdjson::NUMBER_ERROR:
    case simdjson::DEPTH_ERROR:
    case simdjson::MEMALLOC:
    case simdjson::EMPTY: return Verdict::None;
    default: return Verdict::Invalid;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    bool accepted = false;
    bool jsonRefused = false;
    try {
        const ProjectFile::Project project = ProjectFile::readProject(bytes);
        accepted = true;
        const ProjectFile::Project again =
            ProjectFile::readProject(ProjectFile::writeProject(project.rows, project.machine));
        fuzzCheck(again.rows == project.rows, "accepted rows do not read back equal");
        fuzzCheck(again.machine == project.machine, "an accepted machine does not read back equal");
    } catch (const AppError &e) {
        fuzzCheck(!e.message().isEmpty(), "a refusal without a message");
        jsonRefused = e.message().contains(QStringLiteral("不是有效的 JSON"));
        // Limits each parser sets for itself (RFC 8259 leaves them open):
        // nesting, and numbers beyond what a double holds.
        if (e.message().contains(QStringLiteral("嵌套层数过多"))
            || e.message().contains(QStringLiteral("数字超出范围")))
            return 0;
    }
    const Verdict verdict = reference(bytes);
    if (verdict == Verdict::Valid)
        fuzzCheck(!jsonRefused, "valid JSON refused as invalid");
    if (verdict == Verdict::Invalid)
        fuzzCheck(!accepted && jsonRefused, "invalid JSON not refused as invalid");
    return 0;
}
