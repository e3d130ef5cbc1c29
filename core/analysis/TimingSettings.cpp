/*
 * Converts the assumed seconds of a timing calculation to and from pairs of text. Writing gives
 * each array element a key of its own, a name and its index from 0; reading builds the same keys,
 * looks them up and replaces a default only when the stored text parses. A negative number is
 * written as an empty text, which reading takes back as -1 for homing alone.
 */
#include "core/analysis/TimingSettings.h"

#include <cmath>

namespace {

QString key(const char *name, std::size_t i) { return QString::fromLatin1(name) + QString::number(i); }

} // namespace

QString timingSettingsSection() { return QStringLiteral("RunTimeFrm_Assumptions"); }

QString secondsSetting(double seconds)
{
    // Twelve significant digits hide binary rounding: 0.1 + 0.2 is written as "0.3".
    return seconds < 0 ? QString() : QString::number(seconds, 'g', 12);
}

std::optional<double> parseSecondsSetting(const QString &text, bool emptyAllowed)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return emptyAllowed ? std::optional<double>(-1) : std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0)
        return std::nullopt;
    return v;
}

QList<QPair<QString, QString>> timingSettingsEntries(const TimingAssumptions &a)
{
    QList<QPair<QString, QString>> out;
    for (std::size_t i = 0; i < a.homingSeconds.size(); ++i)
        out.append({key("Homing", i), secondsSetting(a.homingSeconds[i])});
    for (std::size_t i = 0; i < a.switchWaitSeconds.size(); ++i)
        out.append({key("SwitchWait", i), secondsSetting(a.switchWaitSeconds[i])});
    for (std::size_t i = 0; i < a.inputWaitSeconds.size(); ++i)
        out.append({key("InputWait", i), secondsSetting(a.inputWaitSeconds[i])});
    return out;
}

TimingAssumptions timingSettingsFrom(const QHash<QString, QString> &stored)
{
    TimingAssumptions a;
    const auto read = [&](const char *name, std::size_t i, double &value, bool emptyAllowed) {
        // "Homing0" is looked up as "homing0"; keys stored with capitals would never match.
        const auto it = stored.constFind(key(name, i).toLower());
        if (it == stored.constEnd())
            return;
        if (const std::optional<double> v = parseSecondsSetting(*it, emptyAllowed))
            value = *v;
    };
    for (std::size_t i = 0; i < a.homingSeconds.size(); ++i)
        read("Homing", i, a.homingSeconds[i], true);
    for (std::size_t i = 0; i < a.switchWaitSeconds.size(); ++i)
        read("SwitchWait", i, a.switchWaitSeconds[i], false);
    for (std::size_t i = 0; i < a.inputWaitSeconds.size(); ++i)
        read("InputWait", i, a.inputWaitSeconds[i], false);
    return a;
}
