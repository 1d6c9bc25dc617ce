#include "store/OrvoCursorSala.h"

#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/TSala.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/TabHora.h"

OrvoCursorSala::OrvoCursorSala(TabHora* tabHora) : OrvoCursor(tabHora, QStringLiteral("Salas")) {
    m_nCount = static_cast<int>(tabHora->GetSalas().size());
}

Sala* OrvoCursorSala::GetActual() const {
    return Elemento(m_pTabHora->GetSalas());
}

void OrvoCursorSala::Apaga() {
    const Sala* s = GetActual();
    if (!s)
        return;
    const int pos = m_nPosicao;
    const QString sigla = s->GetSigla();
    ApagaDaLista<Sala>(
        m_pTabHora->ListaSalas(), [&] { return m_pTabHora->ValidaApagaSala(pos); },
        [&] {
            m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM Salas WHERE Sigla=?"), {sigla});
            m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM LegendaSalas WHERE Sala=?"), {sigla});
            m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM ProibicaoSalas WHERE Sala=?"), {sigla});
        },
        [&](Sala*) {
            // The room's timetable goes before the record it points at.
            if (SalaHorario* horario = m_pTabHora->GetSalaHorario(sigla))
                m_pTabHora->GetSolucao()->RemoveSalaHorario(horario, true);
        });
}

bool OrvoCursorSala::Procura(const QString& numero, const QString& sigla, const QString& tipo) {
    if (ProcuraNumero(numero))
        return true;
    if (!sigla.isEmpty() &&
        ProcuraPrimeiro(m_pTabHora->GetSalas(), [&](const Sala& s) { return s.GetSigla() == sigla; }))
        return true;
    return !tipo.isEmpty() && ProcuraPrimeiro(m_pTabHora->GetSalas(), [&](const Sala& s) {
        return s.GetTipo() && s.GetTipo()->GetSigla() == tipo;
    });
}
