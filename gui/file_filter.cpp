/*
 * Splits the model's filter text at each bar and walks the fields in pairs, a description and then
 * its patterns, to build one Qt filter per pair.
 */
#include "gui/file_filter.h"

#include <QString>

namespace lumivane::gui {

QStringList QtNameFilters(std::string_view filter) {
  QStringList out;
  if (filter.empty()) return out;
  const QStringList fields =
      QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())).split(QLatin1Char('|'));
  // "Text|*.txt;*.log|All" gives "Text (*.txt *.log)" and then "All (*)", because the last
  // description has no field after it.
  for (qsizetype i = 0; i < fields.size(); i += 2) {
    const QString description = fields[i].trimmed();
    const bool has_patterns = i + 1 < fields.size();
    if (description.isEmpty() && !has_patterns) break;  // a trailing "|" names nothing
    QStringList patterns;
    if (has_patterns) {
      for (const QString& pattern : fields[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!pattern.trimmed().isEmpty()) patterns << pattern.trimmed();
      }
    }
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    const QString joined = patterns.join(QLatin1Char(' '));
    out << (description.isEmpty() ? joined : description + QStringLiteral(" (") + joined + QLatin1Char(')'));
  }
  return out;
}

}  // namespace lumivane::gui
