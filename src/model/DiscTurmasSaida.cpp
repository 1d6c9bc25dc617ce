#include "model/DiscTurmas.h"

DiscTurmas::~DiscTurmas() {
    // The export worker reads this timetable: it ends before any part goes.
    StopExport();
}

bool DiscTurmas::GetTextoHora(int, int, QString& text, bool) const {
    return !text.isEmpty();
}
