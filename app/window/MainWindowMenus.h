#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

// Menu 133: popups with their entries; command 0 is a separator.
struct MenuEntry {
    int command;
    QString text;
};
struct MenuPopup {
    QString title;
    QList<MenuEntry> entries;
};
const QList<MenuPopup>& MainMenu();

// Toolbar 205 in button order; command 0 is a separator.
struct ToolbarButton {
    int command;
    QString text;
};
const QList<ToolbarButton>& MainToolbar();

// Accelerator table 133.
struct Accelerator {
    QKeySequence key;
    int command;
};
const QList<Accelerator>& MainAccelerators();

// Prompt of a command from the string table ("prompt\nshort name"): the tool tip and status tip.
QString CommandPrompt(int command);
