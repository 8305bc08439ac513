#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

struct ProjectFile;

// Model names of the project being opened that fit it, in catalogue order.
extern QStringList g_ProjectModelCandidates;

// The catalogue rows that fit a read project file, in row order; their model
// names go to g_ProjectModelCandidates. A file of the old tag fits every row of
// its family code and subtype; a file of the current tag fits the first row of
// its model name, else every row of its three type codes; an unknown tag fits none.
QList<int> FindProjectCandidates(const ProjectFile& file);

// The models that the loaded data can be switched to: g_nSwitchModelCount
// entries of g_SwitchModels; rows beyond the table's size are left out.
inline constexpr int kSwitchModelCapacity = 64;
extern std::array<QString, kSwitchModelCapacity> g_SwitchModels;
extern int g_nSwitchModelCount;
// The model last chosen in the switch dialog.
extern QString g_strChosenModel;

// Rebuilds the switch list: the catalogue models of the series `series`, then
// for loaded data of family 18, subtypes 1 to 4, the models of those subtypes.
void BuildSwitchModelList(const QString& series);
