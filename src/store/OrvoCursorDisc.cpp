#include "store/OrvoCursorDisc.h"

#include "model/Disciplina.h"
#include "store/TabHora.h"

OrvoCursorDisc::OrvoCursorDisc(TabHora* tabHora) : OrvoCursor(tabHora, QStringLiteral("Disciplinas")) {
    m_nCount = static_cast<int>(tabHora->GetDisciplinas().size());
}

Disciplina* OrvoCursorDisc::GetActual() const {
    return Elemento(m_pTabHora->GetDisciplinas());
}

void OrvoCursorDisc::Apaga() {
    const Disciplina* d = GetActual();
    if (!d)
        return;
    const int pos = m_nPosicao;
    const QString sigla = d->GetSigla();
    ApagaDaLista<Disciplina>(
        m_pTabHora->ListaDisciplinas(), [&] { return m_pTabHora->ValidaApagaDisciplina(pos); },
        [&] {
            m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM Disciplinas WHERE Sigla=?"), {sigla});
            m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM LegendaDisciplinas WHERE Disciplina=?"),
                                   {sigla});
            m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM ProibicaoDisciplinas WHERE Disciplina=?"),
                                   {sigla});
        });
}

bool OrvoCursorDisc::Procura(const QString& numero, const QString& sigla, const QString& nome) {
    if (ProcuraNumero(numero))
        return true;
    if (!sigla.isEmpty() && ProcuraPrimeiro(m_pTabHora->GetDisciplinas(),
                                            [&](const Disciplina& d) { return d.GetSigla() == sigla; }))
        return true;
    return !nome.isEmpty() && ProcuraPrimeiro(m_pTabHora->GetDisciplinas(), [&](const Disciplina& d) {
        return d.GetNome().startsWith(nome);
    });
}
