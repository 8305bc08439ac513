/*
 * Matches a read project file against the MCU catalogue and builds the list of models that loaded
 * data can be switched to. FindProjectCandidates fills g_ProjectModelCandidates with the model
 * names of the matching rows. BuildSwitchModelList fills g_SwitchModels and g_nSwitchModelCount
 * from a fixed series table. Both scan catalogue rows in row order through McuNumber and
 * g_McuTypeCatalog.
 */
#include "app/project/ProjectModels.h"

#include "app/project/ProjectFileFormat.h"

#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/LoadedDataType.h"

#include <algorithm>
#include <vector>

QStringList g_ProjectModelCandidates;
std::array<QString, kSwitchModelCapacity> g_SwitchModels;
int g_nSwitchModelCount = 0;
QString g_strChosenModel;

namespace {

struct SwitchSeries {
    const char* series;
    int family;
    std::vector<int> subtypes;
};

// Each series name selects one family code and those of its subtypes whose catalogue rows join the
// switch list.
const SwitchSeries kSwitchSeries[] = {
    {"U83-Series", 11, {2, 5}},
    {"E53-Series", 11, {1, 3, 4}},
    {"2711-Series", 10, {2, 7, 9}},
    {"2722-Series", 10, {4, 6}},
    {"1301-Series", 12, {4, 11, 14}},
};

constexpr int kScrambledFamily = 18;
const std::vector<int> kScrambledSwitchSubtypes = {1, 2, 3, 4};

bool Contains(const std::vector<int>& values, int value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

void AppendSwitchModels(int family, const std::vector<int>& subtypes)
{
    // Once kSwitchModelCapacity entries (64) are filled, later matching rows are dropped silently,
    // so the list keeps the first 64 in row order.
    for (int row = 0; row < g_nMcuTypeCount; ++row) {
        if (McuNumber(MCU_Class, row) != family || !Contains(subtypes, McuNumber(MCU_SubClass, row)))
            continue;
        if (g_nSwitchModelCount == kSwitchModelCapacity)
            return;
        g_SwitchModels[g_nSwitchModelCount++] = g_McuTypeCatalog.text(MCU_Model, row);
    }
}

}  // namespace

QList<int> FindProjectCandidates(const ProjectFile& file)
{
    // Cleared before any check, so a malformed or unknown-tag file leaves the candidate list
    // empty.
    g_ProjectModelCandidates.clear();
    if (file.check != ProjectFileCheck::Ok)
        return {};
    const bool oldTag = file.tag == QLatin1String(kProjectTagOld);
    QList<int> rows;
    if (!oldTag) {
        for (int row = 0; row < g_nMcuTypeCount; ++row) {
            if (g_McuTypeCatalog.text(MCU_Model, row) == file.model) {
                rows.append(row);
                break;
            }
        }
    }
    // Reached for an old-tag file, or when no row carries the stored model name; an old-tag file
    // ignores the third type code.
    if (rows.isEmpty()) {
        for (int row = 0; row < g_nMcuTypeCount; ++row) {
            if (McuNumber(MCU_Class, row) == file.family && McuNumber(MCU_SubClass, row) == file.subtype
                && (oldTag || McuNumber(MCU_ThirdClass, row) == file.thirdClass))
                rows.append(row);
        }
    }
    for (int row : rows)
        g_ProjectModelCandidates.append(g_McuTypeCatalog.text(MCU_Model, row));
    return rows;
}

void BuildSwitchModelList(const QString& series)
{
    g_nSwitchModelCount = 0;
    for (const SwitchSeries& entry : kSwitchSeries) {
        if (series == QLatin1String(entry.series)) {
            AppendSwitchModels(entry.family, entry.subtypes);
            break;
        }
    }
    // Checked for every series, even one not in the table, so family 18 data gets its models
    // appended after any series models.
    if (g_nDataClass == kScrambledFamily && Contains(kScrambledSwitchSubtypes, g_nDataSubClass))
        AppendSwitchModels(kScrambledFamily, kScrambledSwitchSubtypes);
}
