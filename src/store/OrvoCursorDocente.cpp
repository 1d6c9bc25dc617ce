/*
 * Adds, changes, deletes and finds teachers, and stores their extra-hour service, keeping the
 * database and the objects in memory in step. The public inserts and updates resolve the group, by
 * code or by number, and hand over to InsereRegisto or AlteraRegisto, which do the writing. Checks
 * come first, then the SQL inside a transaction, and the objects in memory change only once that
 * has succeeded, so a refusal or a database error leaves them as they were. The work goes through
 * the shared TabHora and the position that the base cursor holds.
 */
#include "store/OrvoCursorDocente.h"

#include "db/DbUtil.h"
#include "model/Categ.h"
#include "model/Epoca.h"
#include "model/GrupoDoc.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/CodigoValidacao.h"
#include "store/ReferenciasRegistos.h"
#include "store/TabHora.h"

#include <algorithm>
#include <cstddef>
#include <set>

namespace {

// A missing term is stored as 0, so callers can pass a null pointer straight to a column or a
// query.
int NumeroEpoca(const TEpoca* e) {
    return e ? e->GetNumEpoca() : 0;
}

} // namespace

// The count comes from the teacher list the store holds, not from a query made here.
OrvoCursorDocente::OrvoCursorDocente(TabHora* tabHora) : OrvoCursor(tabHora, QStringLiteral("Docentes")) {
    m_nCount = static_cast<int>(tabHora->GetProfessores().size());
}

Professor* OrvoCursorDocente::GetActual() const {
    return Elemento(m_pTabHora->GetProfessores());
}

// The base class gets the delete as three steps: the check, the SQL, and the work in memory before
// the record itself is dropped. With no current record nothing happens.
void OrvoCursorDocente::Apaga() {
    const Professor* p = GetActual();
    if (!p)
        return;
    // Position and number are copied out first, so the steps below work from plain values and do
    // not need the record.
    const int pos = m_nPosicao;
    const int numero = p->GetNumero();
    ApagaDaLista<Professor>(
        m_pTabHora->ListaProfessores(), [&] { return m_pTabHora->ValidaApagaDocente(pos); },
        [&] {
            m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM Docentes WHERE Numero=?"), {numero});
            // His marks, notes, support lessons and services go; the classes he directs or is a
            // secretary of lose him, in every term.
            ReferenciasRegistos::Apaga(*m_pTabHora, ReferenciasRegistos::Docente,
                                       ReferenciasRegistos::Chave::Numero(numero));
        },
        [&](Professor*) {
            // A teacher with only extra service has a timetable: it goes before the record it
            // points at.
            if (ProfessorHorario* horario = m_pTabHora->GetProfessorHorario(numero)) {
                // The undo records of timetable edits may hold his support lessons.
                m_pTabHora->LimpaCmdHorario();
                m_pTabHora->GetSolucao()->RemoveProfessorHorario(horario);
            }
        });
}

// The checks run before the group is looked up, so a refused teacher costs no further work. An
// empty code means no group, which is stored as 0.
bool OrvoCursorDocente::Insere(const QString& codigo, const QString& nome, const QString& grau,
                               const QString& categoria, double horas, TEpoca* epocaInicio, TEpoca* epocaFim,
                               double creditos, const QString& codigoGrupo, const QString& email) {
    if (m_pTabHora->ValidaInsereDocente(codigo, categoria, horas) != VALIDACAO_OK)
        return false;
    CGrupoDoc* grupo = codigoGrupo.isEmpty() ? nullptr : m_pTabHora->GetGrupoDocentesPorCodigo(codigoGrupo);
    return InsereRegisto(codigo, nome, grau, categoria, horas, epocaInicio, epocaFim, creditos, grupo, email);
}

bool OrvoCursorDocente::InsereComGrupo(const QString& codigo, const QString& nome, const QString& grau,
                                       const QString& categoria, double horas, TEpoca* epocaInicio,
                                       TEpoca* epocaFim, double creditos, int idGrupo, const QString& email) {
    // Same path as Insere, except that the group comes by number: 0 or a negative number means no
    // group and is not looked up.
    if (m_pTabHora->ValidaInsereDocente(codigo, categoria, horas) != VALIDACAO_OK)
        return false;
    CGrupoDoc* grupo = idGrupo >= 1 ? m_pTabHora->GetGrupoDocentes(idGrupo) : nullptr;
    return InsereRegisto(codigo, nome, grau, categoria, horas, epocaInicio, epocaFim, creditos, grupo, email);
}

bool OrvoCursorDocente::InsereRegisto(const QString& codigo, const QString& nomeDado, const QString& grau,
                                      const QString& siglaCategoria, double horas, TEpoca* epocaInicio,
                                      TEpoca* epocaFim, double creditos, CGrupoDoc* grupo,
                                      const QString& email) {
    // The category may not be found: the text given is then written to the row as it stands, while
    // the object in memory has no category.
    Categ* categoria = m_pTabHora->GetCategoria(siglaCategoria);
    const QString nome = nomeDado.trimmed();
    // Declared outside the transaction because the object built after it needs the same number as
    // the row.
    int numero = 0;
    if (!EmTransaccao([&] {
            numero = GetFirstFreeNumber(m_pTabHora->GetDatabase(), QStringLiteral("Docentes"),
                                        QStringLiteral("Numero"));
            // Without a usable number the insert is given up: false ends the transaction as a
            // failure and no object is made.
            if (numero < 1)
                return false;
            return InsereLinha(
                QStringLiteral("SELECT Numero FROM Docentes WHERE Numero=?"), numero,
                QStringLiteral(
                    "INSERT INTO Docentes (Numero, Codigo, Nome, Categoria, Numero_Horas_Contratadas, "
                    "Epoca_Inicio, Epoca_Final, Creditos, Grau_Academico, IDGrupo, Email) VALUES "
                    "(?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)"),
                {numero, codigo, nome, categoria ? categoria->GetSigla() : siglaCategoria, horas,
                 NumeroEpoca(epocaFim), creditos, grau, grupo ? grupo->GetNumero() : 0, email});
        }))
        return false;
    // Memory follows the write. The first term goes into the object although the row gets a
    // literal 0 for it, so it does not survive a reload from the table.
    m_pTabHora->ListaProfessores().push_back(std::make_unique<Professor>(
        numero, codigo, nome, grau, categoria, horas, epocaInicio, epocaFim, creditos, grupo, email));
    // Must come after the push_back, since the new teacher is the last element of the list by
    // then.
    AcrescentaActual();
    return true;
}

// No validation here, unlike Insere: AlteraRegisto does it, because it needs the current record
// and must first know whether anything changed.
bool OrvoCursorDocente::Altera(const QString& codigo, const QString& nome, const QString& grau,
                               const QString& categoria, double horas, TEpoca* epocaInicio, TEpoca* epocaFim,
                               double creditos, const QString& codigoGrupo, const QString& email) {
    CGrupoDoc* grupo = codigoGrupo.isEmpty() ? nullptr : m_pTabHora->GetGrupoDocentesPorCodigo(codigoGrupo);
    return AlteraRegisto(codigo, nome, grau, categoria, horas, epocaInicio, epocaFim, creditos, grupo, email);
}

bool OrvoCursorDocente::AlteraComGrupo(const QString& codigo, const QString& nome, const QString& grau,
                                       const QString& categoria, double horas, TEpoca* epocaInicio,
                                       TEpoca* epocaFim, double creditos, int idGrupo, const QString& email) {
    CGrupoDoc* grupo = idGrupo >= 1 ? m_pTabHora->GetGrupoDocentes(idGrupo) : nullptr;
    return AlteraRegisto(codigo, nome, grau, categoria, horas, epocaInicio, epocaFim, creditos, grupo, email);
}

bool OrvoCursorDocente::AlteraRegisto(const QString& codigo, const QString& nomeDado, const QString& grau,
                                      const QString& siglaCategoria, double horas, TEpoca* epocaInicio,
                                      TEpoca* epocaFim, double creditos, CGrupoDoc* grupo,
                                      const QString& email) {
    // With no current record there is nothing to change, and that counts as success.
    Professor* p = GetActual();
    if (!p)
        return true;
    Categ* categoria = m_pTabHora->GetCategoria(siglaCategoria);
    // Trimmed before the comparison, so blanks typed around an unchanged name are not taken for a
    // change.
    const QString nome = nomeDado.trimmed();
    // The first term is held in memory only: it is no part of what the form changes.
    const bool igual = codigo == p->GetCodigo() && nome == p->GetNome() && grau == p->GetGrauAcademico() &&
                       categoria == p->GetCategoria() && horas == p->GetHorasContratadas() &&
                       epocaFim == p->GetEpocaFim() && creditos == p->GetCreditos() &&
                       grupo == p->GetGrupo() && email == p->GetEmail();
    // A value returned here is the final answer and ends the method before any check or write; an
    // empty one lets the change go on.
    if (const auto r = AlteracaoDuranteExportacao(!igual))
        return *r;
    // Two answers let the change through: plain success, and the one saying that the key itself
    // was changed. The others end it here.
    const int r = m_pTabHora->ValidaAlteraDocente(p, codigo, siglaCategoria, horas, epocaFim);
    if (r != VALIDACAO_OK && r != VALIDACAO_CHAVE_MODIFICADA)
        return false;
    // Only the columns the user changed are written (a cleared last term, no group or no credits
    // write 0): what another program saved in the others since stays.
    const auto colunas = [](const QString& codigoDado, const QString& nomeDado, const QString& siglaDada,
                            double horasDadas, const TEpoca* fim, double creditosDados,
                            const QString& grauDado, const CGrupoDoc* grupoDado, const QString& emailDado) {
        // One builder makes both the old and the new list, so the columns and their order agree
        // and the two can be compared pair by pair.
        return ColunasValores{{QStringLiteral("Codigo"), codigoDado},
                              {QStringLiteral("Nome"), nomeDado},
                              {QStringLiteral("Categoria"), siglaDada},
                              {QStringLiteral("Numero_Horas_Contratadas"), horasDadas},
                              {QStringLiteral("Epoca_Final"), NumeroEpoca(fim)},
                              {QStringLiteral("Creditos"), creditosDados},
                              {QStringLiteral("Grau_Academico"), grauDado},
                              {QStringLiteral("IDGrupo"), grupoDado ? grupoDado->GetNumero() : 0},
                              {QStringLiteral("Email"), emailDado}};
    };
    if (!EmTransaccao([&] {
            // The old values come from memory, not from a fresh read. If the user changed the
            // e-mail alone, Email is the one column that differs and the one written.
            ActualizaColunasAlteradas(m_pTabHora->GetDatabase(), QStringLiteral("Docentes"),
                                      {{QStringLiteral("Numero"), p->GetNumero()}},
                                      colunas(p->GetCodigo(), p->GetNome(),
                                              p->GetCategoria() ? p->GetCategoria()->GetSigla() : QString(),
                                              p->GetHorasContratadas(), p->GetEpocaFim(), p->GetCreditos(),
                                              p->GetGrauAcademico(), p->GetGrupo(), p->GetEmail()),
                                      colunas(codigo, nome,
                                              categoria ? categoria->GetSigla() : siglaCategoria, horas,
                                              epocaFim, creditos, grau, grupo, email));
            return true;
        }))
        return false;
    // Still the same object, so pointers to this teacher held elsewhere stay good. The first term
    // is taken over here even though no column was written for it.
    p->Set(codigo, nome, grau, categoria, horas, epocaInicio, epocaFim, creditos, grupo, email);
    return true;
}

// Works in three stages: compare with what memory shows, replace the rows in one transaction, then
// rebuild the list in the timetable. The two vectors run in parallel, chaves[i] with cargas[i].
bool OrvoCursorDocente::GravaServico(Professor* professor, const std::vector<int>& chaves,
                                     const std::vector<double>& cargas) {
    if (!professor)
        return true;
    const TEpoca* epoca = m_pTabHora->GetCurrentEpoca();
    const int numEpoca = NumeroEpoca(epoca);
    // The shorter vector sets the number of pairs, so neither is read past its end: 3 keys with 2
    // loads give 2 services.
    const size_t n = std::min(chaves.size(), cargas.size());
    // The form shows the services memory holds for him: when they are the ones given, the user
    // changed none and nothing is written. Otherwise only the rows of the extra hours shown or
    // given are replaced: a row memory never took (an extra hour the term does not name) stays.
    const ProfessorHorario* mostrado = m_pTabHora->GetProfessorHorarioEmUso(professor->GetNumero());
    std::vector<unsigned> chavesAntes;
    std::vector<double> cargasAntes;
    if (mostrado) {
        chavesAntes = mostrado->GetServicoChaves();
        cargasAntes = mostrado->GetServicoHoras();
    }
    // The sizes are tested first because std::equal walks the given vectors without knowing their
    // end. Order counts too: the same services in another order are written again.
    if (chavesAntes.size() == n && cargasAntes.size() == n &&
        std::equal(chavesAntes.begin(), chavesAntes.end(), chaves.begin(),
                   [](unsigned a, int b) { return static_cast<int>(a) == b; }) &&
        std::equal(cargasAntes.begin(), cargasAntes.end(), cargas.begin()))
        return true;
    // A service gives the teacher a timetable: not while an open window keeps his old one aside
    // (the assignment editor's undo list, after its delete of him), which would come back beside it.
    if (n > 0 &&
        m_pTabHora->GetJanelasDetentoras().ValidaNovoProfessor(professor->GetNumero()) != VALIDACAO_OK)
        return false;
    // The union of the keys given and those shown before. With 4 and 7 in memory and 7 and 9
    // given, the rows of 4, 7 and 9 are deleted and 7 and 9 inserted. Key 9 is included because
    // the table may hold a row that memory never took.
    std::set<int> substituidas(chaves.begin(), chaves.begin() + static_cast<std::ptrdiff_t>(n));
    for (unsigned chave : chavesAntes)
        substituidas.insert(static_cast<int>(chave));
    if (!EmTransaccao([&] {
            for (int chave : substituidas)
                m_pTabHora->ExecutaSQL(
                    QStringLiteral(
                        "DELETE FROM ServicoDocente WHERE NumEpoca=? AND NumDoc=? AND NumHoraExtra=?"),
                    {numEpoca, professor->GetNumero(), chave});
            for (size_t i = 0; i < n; ++i)
                m_pTabHora->ExecutaSQL(
                    QStringLiteral("INSERT INTO ServicoDocente (NumEpoca, NumDoc, NumHoraExtra, "
                                   "CargaHoraria) VALUES (?, ?, ?, ?)"),
                    {numEpoca, professor->GetNumero(), chaves[i], cargas[i]});
            return true;
        }))
        return false;
    // An open window (the assignment document) may hold his timetable out of the solution. A load
    // of the term builds no timetable for a teacher with nothing in it: nor does this.
    ProfessorHorario* horario = n == 0 ? m_pTabHora->GetProfessorHorarioEmUso(professor->GetNumero())
                                       : m_pTabHora->ObtemProfessorHorario(professor);
    // Reached with no services given and no timetable in use: there is no list to empty.
    if (!horario)
        return true;
    // Emptied first, because the new pairs are added one by one and the old ones would otherwise
    // stay among them.
    horario->ClearHorasDisc();
    for (size_t i = 0; i < n; ++i)
        horario->AddHorasDisc(static_cast<unsigned>(chaves[i]), cargas[i]);
    return true;
}

// The criteria are tried in turn and the first hit ends the search, so a later one matters only
// when those before it were empty or found nothing.
bool OrvoCursorDocente::Procura(const QString& numero, const QString& codigo, const QString& categoriaDada,
                                const QString& nomeDado) {
    const QString categoria = categoriaDada.trimmed();
    const QString nome = nomeDado.trimmed();
    if (ProcuraNumero(numero))
        return true;
    const auto& lista = m_pTabHora->GetProfessores();
    if (!codigo.isEmpty() &&
        ProcuraPrimeiro(lista, [&](const Professor& p) { return MesmaChave(p.GetCodigo(), codigo); }))
        return true;
    // QString::contains tells upper from lower case and matches anywhere in the name: "costa" does
    // not find "Costa", but "ost" does.
    if (!nome.isEmpty() &&
        ProcuraPrimeiro(lista, [&](const Professor& p) { return p.GetNome().contains(nome); }))
        return true;
    // The last resort, so its result is the method's answer. Teachers without a category are
    // passed over before the code is read.
    return !categoria.isEmpty() && ProcuraPrimeiro(lista, [&](const Professor& p) {
        return p.GetCategoria() && MesmaChave(p.GetCategoria()->GetSigla(), categoria);
    });
}
