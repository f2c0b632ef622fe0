// korvoctl: the command-line tool of the Korvo configuration utility.
#include <QCoreApplication>

#include "cli/Tool.h"

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    return RunTool(QCoreApplication::arguments().mid(1));
}
