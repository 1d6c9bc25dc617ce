#include "store/OrvoCursorTurma.h"

#include "db/DbUtil.h"
#include "model/Epoca.h"
#include "model/Turma.h"
#include "store/CodigoValidacao.h"
#include "store/TabHora.h"

OrvoCursorTurma::OrvoCursorTurma(TabHora* tabHora) : OrvoCursor(tabHora, QStringLiteral("Turmas")) {
    m_nCount = static_cast<int>(tabHora->GetTurmas().size());
}

Turma* OrvoCursorTurma::GetActual() const {
    return Elemento(m_pTabHora->GetTurmas());
}

void OrvoCursorTurma::Apaga() {
    const Turma* t = GetActual();
    if (!t)
        return;
    const int pos = m_nPosicao;
    const QString sigla = t->GetSigla();
    ApagaDaLista<Turma>(
        m_pTabHora->ListaTurmas(), [&] { return m_pTabHora->ValidaApagaTurma(pos); },
        [&] {
            m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM Turmas WHERE Sigla=?"), {sigla});
            m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM LegendaTurmas WHERE Turma=?"), {sigla});
            m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM ProibicaoTurmas WHERE Turma=?"), {sigla});
            m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM PlanoCursos WHERE SiglaTurma=?"), {sigla});
        });
}

void OrvoCursorTurma::Insere(const QString& siglaDada, const QString& titulo, TEpoca* epocaFim,
                             int codigoCurso, int anoCurso, int numEpoca) {
    const QString sigla = siglaDada.trimmed();
    if (m_pTabHora->ValidaInsereTurma(sigla) != VALIDACAO_OK)
        return;
    auto turma = std::make_unique<Turma>(sigla, titulo, nullptr, epocaFim);
    if (!EmTransaccao([&] {
            return InsereLinha(QStringLiteral("SELECT Sigla FROM Turmas WHERE Sigla=?"), sigla,
                               QStringLiteral("INSERT INTO Turmas (Sigla, Titulo, Epoca_Inicio, Epoca_Fim) "
                                              "VALUES (?, ?, 0, ?)"),
                               {sigla, titulo, epocaFim ? epocaFim->GetNumEpoca() : 0}) &&
                   GravaPlanoCurso(turma.get(), codigoCurso, anoCurso, numEpoca);
        }))
        return;
    m_pTabHora->ListaTurmas().push_back(std::move(turma));
    AcrescentaActual();
}

void OrvoCursorTurma::Altera(const QString& siglaDada, const QString& titulo, TEpoca* epocaFim,
                             int codigoCurso, int anoCurso, int numEpoca) {
    Turma* t = GetActual();
    if (!t)
        return;
    const QString sigla = siglaDada.trimmed();
    const int r = m_pTabHora->ValidaAlteraTurma(t, sigla, epocaFim);
    if (r != VALIDACAO_OK && r != VALIDACAO_CHAVE_MODIFICADA)
        return;
    const QString antiga = t->GetSigla();
    const Turma nova(sigla, titulo, nullptr, epocaFim);
    if (!EmTransaccao([&] {
            // A cleared last term is written as 0.
            m_pTabHora->ExecutaSQL(
                QStringLiteral("UPDATE Turmas SET Sigla=?, Titulo=?, Epoca_Fim=? WHERE Sigla=?"),
                {sigla, titulo, epocaFim ? epocaFim->GetNumEpoca() : 0, antiga});
            return GravaPlanoCurso(&nova, codigoCurso, anoCurso, numEpoca);
        }))
        return;
    t->Set(sigla, titulo, nullptr, epocaFim);
}

bool OrvoCursorTurma::Procura(const QString& numero, const QString& sigla) {
    if (ProcuraNumero(numero))
        return true;
    return !sigla.isEmpty() && ProcuraPrimeiro(m_pTabHora->GetTurmas(), [&](const Turma& t) {
        return MesmaChave(t.GetSigla(), sigla);
    });
}

bool OrvoCursorTurma::GravaPlanoCurso(const Turma* turma, int codigoCurso, int anoCurso, int numEpoca) {
    if (!turma || !m_pTabHora->GetCurrentEpoca())
        return true;
    const QString sigla = turma->GetSigla();
    return EmTransaccao([&] {
        if (codigoCurso < 1)
            m_pTabHora->ExecutaSQL(
                QStringLiteral("DELETE FROM PlanoCursos WHERE NumEpoca=? AND SiglaTurma=?"),
                {numEpoca, sigla});
        else if (!m_pTabHora->TemLinhas(
                     QStringLiteral("SELECT SiglaTurma FROM PlanoCursos WHERE NumEpoca=? AND SiglaTurma=?"),
                     {numEpoca, sigla}))
            m_pTabHora->ExecutaSQL(
                QStringLiteral("INSERT INTO PlanoCursos (NumEpoca, CodigoCurso, SiglaTurma, "
                               "AnoCurso) VALUES (?, ?, ?, ?)"),
                {numEpoca, codigoCurso, sigla, anoCurso});
        else
            m_pTabHora->ExecutaSQL(QStringLiteral("UPDATE PlanoCursos SET CodigoCurso=?, AnoCurso=? WHERE "
                                                  "NumEpoca=? AND SiglaTurma=?"),
                                   {codigoCurso, anoCurso, numEpoca, sigla});
        return true;
    });
}
