#include "DemoSchool.h"

bool CDemoSchool::CreateDatabase(const QString&, bool, QString*) const { return false; }
void CDemoSchool::Write(CADODatabase*, bool) const {}
