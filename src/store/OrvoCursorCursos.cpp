/*
 * Keeps the store's list of courses in step with their table, where a course is identified by a
 * number and also carries a sigla that other records refer to. Insert, update and delete each
 * validate first, write in one transaction and change memory only once it has succeeded. Because
 * the number stays fixed through an update, the sigla can change without losing the row. A delete
 * also reaches into the open solution, whose classes hold pointers to the course objects.
 */
#include "store/OrvoCursorCursos.h"

#include "db/DbUtil.h"
#include "model/Curso.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/CodigoValidacao.h"
#include "store/ReferenciasRegistos.h"
#include "store/TabHora.h"

OrvoCursorCursos::OrvoCursorCursos(TabHora* tabHora) : OrvoCursor(tabHora, QStringLiteral("Cursos")) {
    m_nCount = static_cast<int>(tabHora->GetCursos().size());
}

CCurso* OrvoCursorCursos::GetActual() const {
    return Elemento(m_pTabHora->GetCursos());
}

// The last callback compares pointers with the course just removed from the list, so it depends on
// running while that object still exists. It also matches by number, which catches a class that
// holds the number without the pointer. With no solution open there are no classes to release.
void OrvoCursorCursos::Apaga() {
    const CCurso* c = GetActual();
    if (!c)
        return;
    const int pos = m_nPosicao;
    const int codigo = c->GetCodigo();
    const QString sigla = c->GetSigla();
    // The check empties the course's plan rows of the open term, inside the same transaction.
    ApagaDaLista<CCurso>(
        m_pTabHora->ListaCursos(), [&] { return m_pTabHora->ValidaApagaCurso(pos); },
        [&] {
            m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM Cursos WHERE Codigo=?"), {codigo});
            // The key holds both the number and the sigla of the course.
            ReferenciasRegistos::Apaga(*m_pTabHora, ReferenciasRegistos::Curso, {codigo, sigla, 0});
        },
        [&](CCurso* curso) {
            // The classes that followed it have no plan row left: they are without a course, as
            // the load leaves such a class.
            if (CSolucaoHorario* solucao = m_pTabHora->GetSolucao())
                for (TurmaHorario* turma : solucao->GetTurmas())
                    if (turma && (turma->GetCurso() == curso || turma->GetCodigoCurso() == codigo))
                        turma->SetCurso(0, nullptr, 0);
        });
}

bool OrvoCursorCursos::Insere(const QString& sigla, const QString& designacao, const QString& codigoXml) {
    if (m_pTabHora->ValidaInsereCurso(sigla, codigoXml) != VALIDACAO_OK)
        return false;
    // Declared outside the transaction because the number found there is needed again to build the
    // object.
    int codigo = 0;
    if (!EmTransaccao([&] {
            // The number is looked up in the same transaction as the insert that uses it. A result
            // below 1 counts as no number, and the insert is given up before anything is written.
            codigo = GetFirstFreeNumber(m_pTabHora->GetDatabase(), QStringLiteral("Cursos"),
                                        QStringLiteral("Codigo"));
            if (codigo < 1)
                return false;
            m_pTabHora->ExecutaSQL(
                QStringLiteral(
                    "INSERT INTO Cursos (Codigo, Sigla, Designacao, CodigoXml) VALUES (?, ?, ?, ?)"),
                {codigo, sigla, designacao, codigoXml});
            return true;
        }))
        return false;
    m_pTabHora->ListaCursos().push_back(std::make_unique<CCurso>(codigo, sigla, designacao, codigoXml));
    AcrescentaActual();
    return true;
}

bool OrvoCursorCursos::Altera(const QString& sigla, const QString& designacao, const QString& codigoXml) {
    CCurso* c = GetActual();
    if (!c)
        return true;
    // Asked before validation, so while an export runs this answer is final: refused when a value
    // differs, true when the three values are equal.
    if (const auto r = AlteracaoDuranteExportacao(
            sigla != c->GetSigla() || designacao != c->GetDesignacao() || codigoXml != c->GetCodigoXml()))
        return *r;
    const int r = m_pTabHora->ValidaAlteraCurso(c, sigla, codigoXml);
    if (r != VALIDACAO_OK && r != VALIDACAO_CHAVE_MODIFICADA)
        return false;
    const QString antiga = c->GetSigla();
    // The row is found by its number, which is not among the columns written. The old sigla serves
    // twice, as the value to compare with and as the name the references still carry.
    if (!EmTransaccao([&] {
            // Only the columns the user changed: what another program saved in the others stays.
            ActualizaColunasAlteradas(m_pTabHora->GetDatabase(), QStringLiteral("Cursos"),
                                      {{QStringLiteral("Codigo"), c->GetCodigo()}},
                                      {{QStringLiteral("Sigla"), antiga},
                                       {QStringLiteral("Designacao"), c->GetDesignacao()},
                                       {QStringLiteral("CodigoXml"), c->GetCodigoXml()}},
                                      {{QStringLiteral("Sigla"), sigla},
                                       {QStringLiteral("Designacao"), designacao},
                                       {QStringLiteral("CodigoXml"), codigoXml}});
            ReferenciasRegistos::Renomeia(*m_pTabHora, ReferenciasRegistos::Curso, antiga, sigla);
            return true;
        }))
        return false;
    // Only now does the object take the new values, so a failed transaction leaves it matching its
    // row. The number is not passed, as it does not change.
    c->Set(sigla, designacao, codigoXml);
    return true;
}

// The record number wins over the sigla, which is tried only when the number names no record. When
// neither matches, the position stays where it was.
bool OrvoCursorCursos::Procura(const QString& numero, const QString& sigla) {
    if (ProcuraNumero(numero))
        return true;
    return !sigla.isEmpty() && ProcuraPrimeiro(m_pTabHora->GetCursos(), [&](const CCurso& c) {
        return MesmaChave(c.GetSigla(), sigla);
    });
}
