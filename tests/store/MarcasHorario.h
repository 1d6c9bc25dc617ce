#pragma once

#include "model/TemHorario.h"

#include <QString>
#include <QStringList>

// What a timetable's window shows of its stored marks: each forbidden or preferred hour,
// "day.hour=level" (0 forbidden), then its legend place and printed flag, "x,y flag".
inline QString MarcasHorario(const TemHorario* h) {
    if (!h)
        return QStringLiteral("sem horário");
    QStringList m;
    for (int d = 1; d <= h->GetNumDias(); ++d)
        for (int g = 1; g <= h->GetNumHoras(); ++g)
            if (h->IsProibida(d, g) || h->GetEscolha(d, g))
                m << QStringLiteral("%1.%2=%3")
                         .arg(d)
                         .arg(g)
                         .arg(h->IsProibida(d, g) ? 0 : h->GetEscolha(d, g));
    int px = 0;
    int py = 0;
    h->GetPosicaoLegenda(px, py);
    m << QStringLiteral("%1,%2 %3").arg(px).arg(py).arg(h->IsAlterado() ? 1 : 0);
    return m.join(QStringLiteral("; "));
}
