/*
 * Edits the classes together with the PlanoCursos row that ties a class to a course and a year in
 * one term. Insere and Altera check the values through TabHora, write the class and then its plan
 * within one transaction, and change the list in memory last. GravaPlanoCurso can also be called
 * alone, so it opens a transaction of its own even when it runs inside theirs.
 */
#include "store/OrvoCursorTurma.h"

#include "db/DbUtil.h"
#include "model/Epoca.h"
#include "model/Turma.h"
#include "store/CodigoValidacao.h"
#include "store/ReferenciasRegistos.h"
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
    // Copied out, because the callbacks must not depend on the record being removed.
    const QString sigla = t->GetSigla();
    ApagaDaLista<Turma>(
        m_pTabHora->ListaTurmas(), [&] { return m_pTabHora->ValidaApagaTurma(pos); },
        [&] {
            // The key carries no term: only subject groups are limited to one, so the rows of the
            // class go in all terms.
            m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM Turmas WHERE Sigla=?"), {sigla});
            // Its legend, marks, course plans, class-director row and platform codes go.
            ReferenciasRegistos::Apaga(*m_pTabHora, ReferenciasRegistos::Turma,
                                       ReferenciasRegistos::Chave::Texto(sigla));
        });
}

bool OrvoCursorTurma::Insere(const QString& siglaDada, const QString& titulo, TEpoca* epocaFim,
                             int codigoCurso, int anoCurso, int numEpoca) {
    const QString sigla = siglaDada.trimmed();
    if (m_pTabHora->ValidaInsereTurma(sigla) != VALIDACAO_OK)
        return false;
    // Built before the transaction because GravaPlanoCurso reads the sigla from a Turma. It joins
    // the list only after success; on failure it is simply freed.
    auto turma = std::make_unique<Turma>(sigla, titulo, nullptr, epocaFim);
    if (!EmTransaccao([&] {
            // The plan is written only if the class row went in, and a false from either fails the
            // whole insert. No first term is kept (0 in the table, null in the object), and a null
            // last term is stored as 0.
            return InsereLinha(QStringLiteral("SELECT Sigla FROM Turmas WHERE Sigla=?"), sigla,
                               QStringLiteral("INSERT INTO Turmas (Sigla, Titulo, Epoca_Inicio, Epoca_Fim) "
                                              "VALUES (?, ?, 0, ?)"),
                               {sigla, titulo, epocaFim ? epocaFim->GetNumEpoca() : 0}) &&
                   GravaPlanoCurso(turma.get(), codigoCurso, anoCurso, numEpoca);
        }))
        return false;
    m_pTabHora->ListaTurmas().push_back(std::move(turma));
    AcrescentaActual();
    return true;
}

bool OrvoCursorTurma::Altera(const QString& siglaDada, const QString& titulo, TEpoca* epocaFim,
                             int codigoCurso, int anoCurso, int numEpoca) {
    Turma* t = GetActual();
    if (!t)
        return true;
    const QString sigla = siglaDada.trimmed();
    // The trimmed sigla is compared, so spaces typed around an unchanged sigla do not count as a
    // change.
    if (const auto r = AlteracaoDuranteExportacao(
            !IsIgual(*t, sigla, titulo, epocaFim, codigoCurso, anoCurso, numEpoca)))
        return *r;
    // A modified key is no refusal here: the rename below moves the rows that name the class.
    const int r = m_pTabHora->ValidaAlteraTurma(t, sigla, epocaFim);
    if (r != VALIDACAO_OK && r != VALIDACAO_CHAVE_MODIFICADA)
        return false;
    const QString antiga = t->GetSigla();
    // A stand-alone copy with the new values: GravaPlanoCurso needs the new sigla while the listed
    // record must keep the old one until the transaction has succeeded.
    const Turma nova(sigla, titulo, nullptr, epocaFim);
    if (!EmTransaccao([&] {
            // Only the columns the user changed (a cleared last term is written as 0): what another
            // program saved in the others stays.
            ActualizaColunasAlteradas(
                m_pTabHora->GetDatabase(), QStringLiteral("Turmas"), {{QStringLiteral("Sigla"), antiga}},
                {{QStringLiteral("Sigla"), antiga},
                 {QStringLiteral("Titulo"), t->GetTitulo()},
                 {QStringLiteral("Epoca_Fim"), t->GetEpocaFim() ? t->GetEpocaFim()->GetNumEpoca() : 0}},
                {{QStringLiteral("Sigla"), sigla},
                 {QStringLiteral("Titulo"), titulo},
                 {QStringLiteral("Epoca_Fim"), epocaFim ? epocaFim->GetNumEpoca() : 0}});
            // The plan rows of every term follow the class before the term's plan is written.
            ReferenciasRegistos::Renomeia(*m_pTabHora, ReferenciasRegistos::Turma, antiga, sigla);
            // After the rename the plan row already bears the new sigla, so it is found and
            // updated. If 7A becomes 7B, the row of 7A is now that of 7B; written before the
            // rename, a second row would be inserted for 7B.
            return GravaPlanoCurso(&nova, codigoCurso, anoCurso, numEpoca);
        }))
        return false;
    t->Set(sigla, titulo, nullptr, epocaFim);
    return true;
}

bool OrvoCursorTurma::IsIgual(const Turma& t, const QString& sigla, const QString& titulo,
                              const TEpoca* epocaFim, int codigoCurso, int anoCurso, int numEpoca) const {
    // The last term is compared by pointer, so the caller must pass the same TEpoca object that
    // the class holds.
    if (sigla != t.GetSigla() || titulo != t.GetTitulo() || epocaFim != t.GetEpocaFim())
        return false;
    const TEpoca* corrente = m_pTabHora->GetCurrentEpoca();
    if (!corrente || corrente->GetNumEpoca() != numEpoca)
        return true;
    int codigo = 0, ano = 0;
    m_pTabHora->GetCursoTurma(t.GetSigla(), codigo, ano);
    // Without a course the year does not matter: code 0 with year 5 equals a class that has no
    // plan. With one, both must match: course 12 year 2 differs from course 12 year 3.
    return codigoCurso < 1 ? codigo < 1 : codigo == codigoCurso && ano == anoCurso;
}

bool OrvoCursorTurma::Procura(const QString& numero, const QString& sigla) {
    if (ProcuraNumero(numero))
        return true;
    // Reached only when the number found nothing; an empty sigla matches no class.
    return !sigla.isEmpty() && ProcuraPrimeiro(m_pTabHora->GetTurmas(), [&](const Turma& t) {
        return MesmaChave(t.GetSigla(), sigla);
    });
}

bool OrvoCursorTurma::GravaPlanoCurso(const Turma* turma, int codigoCurso, int anoCurso, int numEpoca) {
    // True although nothing is written, so that a class can still be saved when there is no
    // current term.
    if (!turma || !m_pTabHora->GetCurrentEpoca())
        return true;
    const QString sigla = turma->GetSigla();
    return EmTransaccao([&] {
        // The term and the sigla identify the plan row. Code 0 deletes it; code 12 with year 7
        // inserts it if the term has none for the class; a later 12 with year 8 updates that same
        // row. The term used is numEpoca, while the current term only has to exist.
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
