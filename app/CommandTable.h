#pragma once

#include <QList>
#include <QString>

// The main window's commands: name, caption, category, hint and icons, as the menus, the
// toolbar and the welcome pictures show them. Icon indexes refer to the 32×32 command set and
// the 16×16 menu set (the two number the OCA and Andreani marks the other way round). The
// menu entry reads as the caption with its access key marked by '&' (unique within its
// menu), and shows the command's keyboard shortcut, where it has one.
struct CommandInfo {
    QString name;
    QString caption;
    QString category;
    QString hint;
    int icon32 = -1; // -1: no icon
    int icon16 = -1;
    QString menuText; // the caption with '&' before its access key
    QString shortcut; // portable text of a QKeySequence; empty: none
};

const QList<CommandInfo>& commandTable();
const CommandInfo& commandInfo(const QString& name);
