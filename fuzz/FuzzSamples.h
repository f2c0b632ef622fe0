#pragma once
// Sample configurations from which the fuzz seeds are built.
#include <QString>
#include <QStringList>

#include "profile/Db_profilecontent.h"

// A script that uses every kind of macro line.
QString SampleMacroScript();

// Four profiles with every class of button assignment, macros included; the
// macro buttons name "sample.mac", whose script is SampleMacroScript().
SdbProfileSet SampleProfileSet();
