#pragma once
// What a running simulated mouse can be told from outside (korvo-devsim ctl):
//   switch-profile N   a profile button on the mouse: input report to the host
//   unplug, plug       the cable
//   fault FAULT         see SimFaults.h
//   save-image FILE    its memory, 73,728 bytes, into FILE (an absolute path)
//   log                its log of exchanges, one line each
//   violations         its departures from the protocol noted so far
#include <QString>
#include <QStringList>

class SimMouse;

struct SimCommandResult {
    bool ok = false;
    QString text;
};

// Carries out a command on the mouse.
SimCommandResult ExecuteSimCommand(SimMouse& mouse, const QStringList& words);

// Sends a command to the simulator named `name` in `folder` and returns its
// answer; not ok, with a message, when no such simulator answers.
SimCommandResult SendSimCommand(const QString& folder, const QString& name, const QStringList& words);
