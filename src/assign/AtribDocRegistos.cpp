// The records of the class-director, subject-spacing and subject-group forms: each checked first,
// then written in one transaction, then changed in memory.
#include "assign/AtribDoc.h"

#include "assign/CursorEspera.h"
#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/ADORecordset.h"
#include "model/DiscAtrib.h"
#include "model/EspacoDiscEx.h"
#include "model/GrupoDisc.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"
#include "store/CodigoValidacao.h"
#include "store/ReferenciasRegistos.h"
#include "store/TabHora.h"

#include <algorithm>

namespace {

// The four values go into the INSERT statements by position: class, subject, lesson type, division
// number. Both member inserts list their columns in this order, so a change here must be made in
// both. A member with no class gets a null string in the first place instead of a crash on the
// null pointer.
QVariantList ChaveMembro(const DiscAtrib* disc) {
    return {disc->GetTurma() ? disc->GetTurma()->GetNome() : QString(), disc->GetSiglaDisciplina(),
            disc->GetTipoAula().GetSigla(), disc->GetNumDivisao()};
}

// MAX(NumEspaco) + 1 of the term, 1 when it has no rule; a database error reaches the caller.
int ProximoNumEspaco(CADODatabase* db, int numEpoca) {
    CADORecordset rs(db);
    rs.Open(QStringLiteral("SELECT MAX(NumEspaco) AS N FROM EspacamentoDisciplinasEx WHERE NumEpoca=?"),
            {numEpoca});
    int maximo = 0;
    // MAX without GROUP BY gives one row even when no rule matches, with NULL as its value, so the
    // test for an empty result is not enough and a failed read of N also gives 1. With 7 as the
    // highest number the result is 8; gaps left by deleted rules below the maximum are not used
    // again.
    if (rs.IsBof() || !rs.GetFieldValueInt(QStringLiteral("N"), maximo))
        return 1;
    return maximo + 1;
}

// One row per member of a spacing rule: the term and the rule's number, the member's key, then
// the rule's spacing and flags.
void InsereMembrosEspacamento(TabHora* tab, const QVariantList& regra, const std::vector<DiscAtrib*>& discs,
                              const QVariantList& valores) {
    // The three lists joined must give the eleven placeholders in column order: two from regra,
    // four from the member, five from valores. The member's division number lands in the column
    // Turno. An empty discs writes no row at all, and a rule without rows does not exist in the
    // table.
    for (const DiscAtrib* disc : discs)
        tab->ExecutaSQL(
            QStringLiteral("INSERT INTO EspacamentoDisciplinasEx (NumEpoca, NumEspaco, Turma, "
                           "Disciplina, TipoAula, Turno, EspacoDias, EspacoHoras, SoTurma, Almoco, "
                           "MesmaDisciplina) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            regra + ChaveMembro(disc) + valores);
}

// One row per member of a subject group.
void InsereMembrosGrupo(TabHora* tab, int numEpoca, const QString& nome, const std::vector<DiscAtrib*>& discs,
                        bool mesmaSala) {
    // Seven placeholders: term and name, the member's four values, the flag as 1 or 0. The flag is
    // repeated on each row, as the group has no row of its own here.
    for (const DiscAtrib* disc : discs)
        tab->ExecutaSQL(
            QStringLiteral("INSERT INTO AgrupamentoDisciplinas (NumEpoca, NomeGrupo, Turma, Disciplina, "
                           "TipoAula, NumDivisao, MesmaSala) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            QVariantList{numEpoca, nome} + ChaveMembro(disc) + QVariantList{mesmaSala ? 1 : 0});
}

// Used for updates only: a changed key is acceptable there because the old rows are deleted and
// written again. The inserts accept nothing but VALIDACAO_OK.
bool AceitaAlteracao(int codigo) {
    return codigo == VALIDACAO_OK || codigo == VALIDACAO_CHAVE_MODIFICADA;
}

// Deletes the current record of a form's list; the record after it, else the one before, becomes
// current.
template <class T> void ApagaActual(std::vector<T*>& lista, int& actual) {
    // The index must be valid on entry; callers make sure of a non-null current record first. The
    // object is freed here, so a pointer to it that the caller still holds must not be used
    // afterwards.
    delete lista[static_cast<size_t>(actual)];
    lista.erase(lista.begin() + actual);
    // After the erase the same index already points at the following record, so only removal of
    // the last one needs a correction. Three records with index 2 leave two and index 1; a single
    // record leaves an empty list and index -1.
    if (actual == static_cast<int>(lista.size()))
        --actual;
}

} // namespace

// Runs the SQL steps of one record inside an execution object and returns what Termina reports.
// Callers touch the objects in memory only after a true result, so a failed write leaves the
// document as it was. The steps capture locals by reference, which lets them hand values back, as
// the insert of a spacing rule does with its number.
template <class F> bool CAtribDoc::EscreveRegisto(F&& passos) {
    if (!m_pTabHora || !m_Escrita.VerificaGravavel())
        return false;
    CEscritaAtrib::CExecucao execucao(m_Escrita);
    m_Escrita.Escreve(passos);
    return execucao.Termina();
}

// Called by the spacing and group methods once the write has succeeded and before the lists in
// memory change. Saving a class director does not go through here.
void CAtribDoc::AlteracaoRegistos() {
    ClearUndo();
    SetModifiedFlag(false);
}

// Spacing rules ---------------------------------------------------------------------------------

bool CAtribDoc::GetEspacamento(int numero, int& dias, int& horas) const {
    // Rule numbers start at 1, so a negative one, such as the -1 that GetProximoNumEspaco returns
    // on failure, is turned away without a query.
    if (numero < 0 || !m_pTabHora || !m_pTabHora->GetDatabase())
        return false;
    try {
        CADORecordset rs(m_pTabHora->GetDatabase());
        rs.Open(QStringLiteral(
                    "SELECT EspacoDias, EspacoHoras FROM EspacamentoDisciplinasEx WHERE NumEpoca=? AND "
                    "NumEspaco=?"),
                {GetNumEpoca(), numero});
        // The rule's spacing is the same on each member row, so the first row is enough.
        if (rs.IsBof())
            return false;
        // Both fields are read into locals first: an exception between the reads leaves the
        // caller's dias and horas untouched. A field that cannot be read without an exception
        // counts as 0.
        int d = 0;
        int h = 0;
        rs.GetFieldValueInt(QStringLiteral("EspacoDias"), d);
        rs.GetFieldValueInt(QStringLiteral("EspacoHoras"), h);
        dias = d;
        horas = h;
        return true;
    } catch (const CADOException& e) {
        CTrcLogger::Log(3, "Erro em buscar Espaçamento Id: %d. %s", numero,
                        e.GetErrorMessage().toUtf8().constData());
        return false;
    }
}

// The number is only a forecast and is not reserved: InsertEspacamento works out its own inside
// the transaction, and that one may differ if another rule was written in between. A failure shows
// the error and gives -1.
int CAtribDoc::GetProximoNumEspaco() {
    if (!m_pTabHora || !m_pTabHora->GetDatabase())
        return -1;
    try {
        return ProximoNumEspaco(m_pTabHora->GetDatabase(), GetNumEpoca());
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return -1;
    }
}

bool CAtribDoc::InsertEspacamento(const std::vector<DiscAtrib*>& discs, int dias, int horas, bool almoco,
                                  bool soTurma, bool mesmaDisciplina) {
    if (!m_pTabHora || !m_Escrita.VerificaGravavel())
        return false;
    // Validation comes before the transaction is opened, so a refused rule costs no write.
    if (m_pTabHora->ValidaInsereEspacamento(discs, dias, horas) != VALIDACAO_OK)
        return false;
    int numero = -1;
    const bool feito = EscreveRegisto([&] {
        // Taken inside the transaction: no other user can take the same number meanwhile.
        numero = ProximoNumEspaco(m_pTabHora->GetDatabase(), GetNumEpoca());
        // The flags follow the column list, SoTurma before Almoco, which is the reverse of this
        // method's parameters. All are plain integers by now, so a swap would compile and store
        // the wrong rule.
        InsereMembrosEspacamento(m_pTabHora, {GetNumEpoca(), numero}, discs,
                                 {dias, horas, soTurma ? 1 : 0, almoco ? 1 : 0, mesmaDisciplina ? 1 : 0});
    });
    if (!feito)
        return false;
    AlteracaoRegistos();
    // The object takes the number the steps obtained, so later updates and deletes find the rows
    // just written. The new rule becomes the current one.
    m_Espacos.push_back(new EspacoDiscEx(discs, dias, horas, numero, almoco, soTurma, mesmaDisciplina));
    m_nEspacoActual = static_cast<int>(m_Espacos.size()) - 1;
    return true;
}

bool CAtribDoc::UpdateEspacamento(const std::vector<DiscAtrib*>& discs, int dias, int horas, bool almoco,
                                  bool soTurma, bool mesmaDisciplina) {
    EspacoDiscEx* espaco = GetEspacoActual();
    if (!espaco || !m_pTabHora || !m_Escrita.VerificaGravavel())
        return false;
    CCursorEspera espera;
    if (!AceitaAlteracao(m_pTabHora->ValidaAlteraEspacamento(discs, dias, horas)))
        return false;
    // The rule keeps its number through the change. Its rows are deleted and inserted again rather
    // than updated, because the new member list can be longer or shorter than the old: going from
    // three members to two must leave two rows.
    const QVariantList chave{GetNumEpoca(), espaco->GetNumero()};
    const bool feito = EscreveRegisto([&] {
        m_pTabHora->ExecutaSQL(
            QStringLiteral("DELETE FROM [EspacamentoDisciplinasEx] WHERE NumEpoca=? AND NumEspaco=?"), chave);
        if (m_pTabHora->TemLinhas(
                QStringLiteral("SELECT 1 FROM EspacamentoDisciplinasEx WHERE NumEpoca=? AND NumEspaco=?"),
                chave)) {
            ShowErrorBox(QStringLiteral("Registo já existe."), QString(), QString());
            return;
        }
        InsereMembrosEspacamento(m_pTabHora, chave, discs,
                                 {dias, horas, soTurma ? 1 : 0, almoco ? 1 : 0, mesmaDisciplina ? 1 : 0});
    });
    if (!feito)
        return false;
    AlteracaoRegistos();
    espaco->Set(discs, dias, horas, soTurma, almoco, mesmaDisciplina);
    return true;
}

bool CAtribDoc::DeleteEspacamento() {
    EspacoDiscEx* espaco = GetEspacoActual();
    if (!espaco || !m_pTabHora || !m_Escrita.VerificaGravavel())
        return false;
    CCursorEspera espera;
    const bool feito = EscreveRegisto([&] {
        m_pTabHora->ExecutaSQL(
            QStringLiteral("DELETE FROM [EspacamentoDisciplinasEx] WHERE NumEpoca=? AND NumEspaco=?"),
            {GetNumEpoca(), espaco->GetNumero()});
    });
    if (!feito)
        return false;
    AlteracaoRegistos();
    // Must come after the write, whose steps still read the number from the object freed here.
    ApagaActual(m_Espacos, m_nEspacoActual);
    return true;
}

// Subject groups --------------------------------------------------------------------------------

bool CAtribDoc::InsertGrupoDisc(std::vector<DiscAtrib*> discs, const QString& nome, bool mesmaSala) {
    if (!m_pTabHora || !m_Escrita.VerificaGravavel())
        return false;
    // The name is the group's key within the term. Two groups under one name would share their
    // rows, and a later delete by name would remove both.
    if (FindGrupoDiscNome(nome)) {
        ShowErrorBox(QStringLiteral("Violação de chave. "), QStringLiteral("Impossivel inserir: "), nome);
        return false;
    }
    if (m_pTabHora->ValidaInsereGrupoDisc(nome, static_cast<int>(discs.size()), discs) != VALIDACAO_OK)
        return false;
    const bool feito =
        EscreveRegisto([&] { InsereMembrosGrupo(m_pTabHora, GetNumEpoca(), nome, discs, mesmaSala); });
    if (!feito)
        return false;
    AlteracaoRegistos();
    // discs is moved only now, because the insert steps above read it by reference.
    m_Grupos.push_back(new GrupoDisc(std::move(discs), nome, mesmaSala));
    return true;
}

bool CAtribDoc::UpdateGrupoDisc(std::vector<DiscAtrib*> discs, const QString& nome, bool mesmaSala,
                                bool listaAlterada) {
    GrupoDisc* grupo = GetGrupoActual();
    if (!grupo || !m_pTabHora || !m_Escrita.VerificaGravavel())
        return false;
    CCursorEspera espera;
    // Another group of the document under the new name would merge with this one's rows.
    if (nome != grupo->GetNome() && FindGrupoDiscNome(nome)) {
        ShowErrorBox(QStringLiteral("Violação de chave. "), QStringLiteral("Impossivel alterar: "), nome);
        return false;
    }
    // Whether the list changed is told by the caller, while the same-room change is worked out
    // here; both must be known before the group is overwritten by Set.
    const bool mesmaSalaAlterada = mesmaSala != grupo->IsMesmaSala();
    if (!AceitaAlteracao(m_pTabHora->ValidaAlteraGrupoDisc(grupo, nome, static_cast<int>(discs.size()), discs,
                                                           listaAlterada, mesmaSalaAlterada)))
        return false;
    // The rows are still stored under the old name, so the delete uses it while the insert uses
    // the new one. Renaming A to B removes the rows of A and writes those of B in the same
    // transaction.
    const QString antigo = grupo->GetNome();
    const bool feito = EscreveRegisto([&] {
        m_pTabHora->ExecutaSQL(
            QStringLiteral("DELETE FROM [AgrupamentoDisciplinas] WHERE NumEpoca=? AND NomeGrupo=?"),
            {GetNumEpoca(), antigo});
        CADORecordset rs(m_pTabHora->GetDatabase());
        rs.Open(
            QStringLiteral("SELECT NomeGrupo FROM AgrupamentoDisciplinas WHERE NumEpoca=? AND NomeGrupo=?"),
            {GetNumEpoca(), antigo});
        if (!rs.IsBof()) {
            QString restante;
            rs.GetFieldValueString(QStringLiteral("NomeGrupo"), restante);
            ShowErrorBox(QStringLiteral("Registo ainda existe. "), restante, QString());
            return;
        }
        InsereMembrosGrupo(m_pTabHora, GetNumEpoca(), nome, discs, mesmaSala);
    });
    if (!feito)
        return false;
    AlteracaoRegistos();
    grupo->Set(std::move(discs), nome, mesmaSala);
    return true;
}

bool CAtribDoc::DeleteGrupoDisc() {
    GrupoDisc* grupo = GetGrupoActual();
    if (!grupo || !m_pTabHora || !m_Escrita.VerificaGravavel())
        return false;
    CCursorEspera espera;
    const bool feito = EscreveRegisto([&] {
        // The delete goes through ReferenciasRegistos, keyed by name and term, instead of a
        // statement of its own as for spacing rules. The key is built while the group still
        // exists; ApagaActual frees it afterwards.
        ReferenciasRegistos::Apaga(*m_pTabHora, ReferenciasRegistos::GrupoDisciplinas,
                                   ReferenciasRegistos::Chave::Texto(grupo->GetNome(), GetNumEpoca()));
    });
    if (!feito)
        return false;
    AlteracaoRegistos();
    ApagaActual(m_Grupos, m_nGrupoActual);
    return true;
}

// Proposes the first free name for a class: ABCDEFGHI gives VQG_ABCDEFG_001, then 002 and so on.
// Three digits are a minimum width, so 1000 simply becomes longer. An unknown class gives an empty
// string. Nothing is reserved, which is why InsertGrupoDisc checks the name again.
QString CAtribDoc::GetNovoNomeGrupo(const QString& sigla) {
    if (!FindTurmaHorario(sigla) || !m_pTabHora)
        return QString();
    const QString prefixo = QStringLiteral("VQG_%1_").arg(sigla.left(7));
    auto nome = [&prefixo](int n) { return prefixo + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); };
    int n = 1;
    try {
        // A name the term's rows use belongs to a group outside the document (another user's classes).
        while (FindGrupoDiscNome(nome(n)) ||
               m_pTabHora->TemLinhas(
                   QStringLiteral("SELECT 1 FROM AgrupamentoDisciplinas WHERE NumEpoca=? AND NomeGrupo=?"),
                   {GetNumEpoca(), nome(n)}))
            ++n;
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        // Without the database the search goes on from the number at which the query failed, now
        // against the document's groups only.
        while (FindGrupoDiscNome(nome(n)))
            ++n;
    }
    return nome(n);
}

// Class directors -------------------------------------------------------------------------------

bool CAtribDoc::SaveDirectorTurma(const QString& director, const QString& secretario1,
                                  const QString& secretario2, const QString& sala, int ordem) {
    TurmaHorario* turma = GetTurmaDirector();
    if (!turma || !m_pTabHora || !m_Escrita.VerificaGravavel())
        return false;
    CCursorEspera espera;
    ProfessorHorario* pd = FindProfessorPorNome(director);
    ProfessorHorario* p1 = FindProfessorPorNome(secretario1);
    ProfessorHorario* p2 = FindProfessorPorNome(secretario2);
    SalaHorario* salaHorario = sala.isEmpty() ? nullptr : m_pTabHora->GetSalaHorario(sala);
    // A name that matches no teacher gives a null pointer, stored as 0 in the row and passed as
    // null to SetDirector.
    auto numero = [](const ProfessorHorario* p) { return p ? p->GetNumero() : 0; };
    const QVariantList chave{GetNumEpoca(), turma->GetNome()};
    const QVariantList valores{numero(pd), numero(p1), numero(p2),
                               salaHorario ? salaHorario->GetNome() : QString(), ordem};
    const bool feito = EscreveRegisto([&] {
        // A class has one row per term, which may not exist yet. The same two lists serve both
        // statements but in opposite order: the UPDATE has its key in the WHERE clause, after the
        // five values, while the INSERT names the key columns first.
        if (m_pTabHora->TemLinhas(QStringLiteral("SELECT 1 FROM DirectorTurma WHERE NumEpoca=? AND Turma=?"),
                                  chave))
            m_pTabHora->ExecutaSQL(
                QStringLiteral("UPDATE DirectorTurma SET NumDoc=?, [1Sec]=?, [2Sec]=?, Sala=?, "
                               "Ordem=? WHERE NumEpoca=? AND Turma=?"),
                valores + chave);
        else
            m_pTabHora->ExecutaSQL(
                QStringLiteral("INSERT INTO DirectorTurma (NumEpoca, Turma, NumDoc, [1Sec], [2Sec], "
                               "Sala, Ordem) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                chave + valores);
    });
    if (!feito)
        return false;
    // The class in memory takes the pointers found above, not the names typed, so it agrees with
    // the numbers written to the row.
    turma->SetDirector(pd, p1, p2, salaHorario, ordem);
    return true;
}
