/*
 * Keeps a class's subject assignments, with their lesson durations and the class's director row,
 * in step between the database and the model. ValidaInsere adds an assignment; Altera either
 * updates a few columns in place or deletes the assignment and writes it anew; Apaga removes it
 * with its dependent rows. The SQL runs in a transaction, and the matching change to the model,
 * the count and the position waits in DepoisDoCommit callbacks. Two fields follow the current
 * record: m_nPosicao counts within m_nCount, and m_nIndice is the slot GetActual reads, so code
 * that moves one must set the other.
 */
#include "store/OrvoCursorDiscTurma.h"

#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"
#include "store/CodigoValidacao.h"
#include "store/OrvoCursorDiscDoc.h"
#include "store/RegrasCarga.h"
#include "store/TabHora.h"
#include "store/TemposAtribuicao.h"

#include <cmath>

namespace {

// The order of these values must match the placeholders of OndeAtribuicao, with the division last.
// The lesson type is stored as its sigla.
QVariantList Chave(int numEpoca, const QString& turma, const QString& sigla, LessonType tipo, int divisao) {
    return {numEpoca, turma, sigla, tipo.GetSigla(), divisao};
}

// Ends in an open AND because the tables name the division column differently: NumDivisao, Turno
// or NumTurno. Each statement appends its own column and then binds the same Chave.
const char* const OndeAtribuicao = "NumEpoca=? AND Turma=? AND Disciplina=? AND TipoAula=? AND ";

} // namespace

OrvoCursorDiscTurma::OrvoCursorDiscTurma(TabHora* tabHora, TurmaHorario* turma)
    : OrvoCursor(tabHora, QStringLiteral("AtribuicaoDisciplinas")), m_pTurma(nullptr) {
    Liga(turma);
    // The predicate looks at m_pTurma when it is called, so Liga changes the class it covers. It
    // captures this cursor, which is why the registration is a member and ends with it.
    if (tabHora)
        m_pAberto = std::make_unique<CJanelasDetentoras::Registo>(
            tabHora->GetJanelasDetentoras(), CJanelasDetentoras::Atribuicao,
            [this](const TemHorario* horario) { return CJanelasDetentoras::IsDaTurma(horario, m_pTurma); });
}

// Asks the register of open windows whether the assignment may be released for this operation, and
// hands over the cursor's own registration with the question. Altera and Apaga call it before
// asking the user to confirm.
bool OrvoCursorDiscTurma::PodeLibertar(const DiscAtrib* disc, CJanelasDetentoras::Operacao operacao) const {
    return m_pTabHora->GetJanelasDetentoras().ValidaLiberta({disc}, m_pAberto.get(), operacao) ==
           VALIDACAO_OK;
}

// Starts with no current record, even when the class has assignments: GetActual answers null until
// a move to the first or last one, or until the first insertion.
void OrvoCursorDiscTurma::Liga(TurmaHorario* turma) {
    m_pTurma = turma;
    m_nCount = turma ? static_cast<int>(turma->GetDiscAtribs().size()) : 0;
    m_nPosicao = -1;
    m_nIndice = -1;
}

// Reads the slot m_nIndice, not m_nPosicao. The result is null without a class, before the first
// move, past the end of the list and for an empty slot.
DiscAtrib* OrvoCursorDiscTurma::GetActual() const {
    if (!m_pTurma || m_nCount == 0 || m_nIndice < 0 ||
        m_nIndice >= static_cast<int>(m_pTurma->GetDiscAtribs().size()))
        return nullptr;
    return m_pTurma->GetDiscAtribs()[static_cast<size_t>(m_nIndice)];
}

void OrvoCursorDiscTurma::MoveFirst() {
    if (m_nCount == 0) {
        MessageBeep(-1);
        return;
    }
    m_nPosicao = 0;
    m_nIndice = 0;
}

void OrvoCursorDiscTurma::MoveLast() {
    if (m_nCount == 0) {
        MessageBeep(-1);
        return;
    }
    m_nPosicao = m_nCount - 1;
    const auto& discs = m_pTurma->GetDiscAtribs();
    // The index backs over empty slots at the end while the position stays at the last of the
    // count. With three slots and the third one empty, the position is 2 and the index 1.
    m_nIndice = static_cast<int>(discs.size()) - 1;
    while (m_nIndice > 0 && !discs[static_cast<size_t>(m_nIndice)])
        --m_nIndice;
}

bool OrvoCursorDiscTurma::MoveNext() {
    // A cursor without a current record does not move: straight after Liga the index is -1,
    // GetActual gives null and the call beeps, so a walk has to begin with MoveFirst or MoveLast.
    if (m_nCount > 0 && m_nPosicao < m_nCount - 1 && GetActual()) {
        ++m_nPosicao;
        ++m_nIndice;
        return true;
    }
    MessageBeep(-1);
    return false;
}

bool OrvoCursorDiscTurma::MovePrev() {
    if (m_nCount > 0 && m_nPosicao > 0 && GetActual()) {
        --m_nPosicao;
        --m_nIndice;
        return true;
    }
    MessageBeep(-1);
    return false;
}

bool OrvoCursorDiscTurma::IsConsolidada() const {
    const TEpoca* e = m_pTabHora->GetCurrentEpoca();
    return e && e->IsConsolidada();
}

// The one source of lesson durations, used by GravaDuracoes for the rows and by CriaDiscAtrib for
// the object, so both hold the same values. DuracoesAulas takes the three arguments in the reverse
// order.
std::vector<unsigned> OrvoCursorDiscTurma::Duracoes(int numAulas, double horas, double temposHora) {
    return DuracoesAulas(temposHora, horas, numAulas);
}

// Stops at the first problem and shows it, so one message appears per call. 'excepto' is the
// assignment being altered, which may keep its own key; with null, any assignment with the same
// subject, type and division is refused. The class must be set, as m_pTurma is used untested.
bool OrvoCursorDiscTurma::Verifica(const QString& sigla, int divisao, LessonType tipo, int numAulas,
                                   double horas, int alunos, const DiscAtrib* excepto, const char* prefixo) {
    const QString impossivel = QString::fromUtf8(prefixo);
    if (sigla.isEmpty()) {
        ShowErrorBox(QStringLiteral("Campo necessário está vazio. "), QStringLiteral("Sigla: <Disciplina>"));
        return false;
    }
    if (!m_pTabHora->GetDisciplina(sigla)) {
        ShowErrorBox(QStringLiteral("Registo não existe. "), impossivel, sigla);
        return false;
    }
    // An assignment without a lesson type could never be loaded again, nor removed.
    if (tipo.GetCode() < 1 || tipo.GetCode() > 8) {
        ShowErrorBox(QStringLiteral("Campo necessário está vazio. "), QStringLiteral("<Tipo Aula>"));
        return false;
    }
    const DiscAtrib* existente = m_pTurma->FindDiscNum(sigla, tipo, divisao);
    if (existente && existente != excepto) {
        ShowErrorBox(QStringLiteral("Violação de chave. "), impossivel, sigla);
        return false;
    }
    // The first bad field wins: division -1 with 0 hours reports only <Turnos>. Division 0 and 0
    // students pass, while hours and lessons must be above zero.
    const char* campo = divisao < 0     ? "<Turnos>"
                        : alunos < 0    ? "<Alunos>"
                        : horas <= 0    ? "<Horas-Total>"
                        : numAulas <= 0 ? "<Horas-Aula>"
                                        : nullptr;
    // Nothing the load would leave out: the lessons and hours within the week, each lesson within a
    // day.
    const TEpoca* epoca = m_pTabHora->GetCurrentEpoca();
    // Reached only with positive hours and lessons. Too many lessons and too long a lesson are
    // both reported on <Horas-Aula>.
    if (!campo && epoca) {
        switch (CRegrasCarga::CampoRecusado(numAulas, horas, *epoca)) {
        case CRegrasCarga::ECampo::Horas:
            campo = "<Horas-Total>";
            break;
        case CRegrasCarga::ECampo::NumAulas:
        case CRegrasCarga::ECampo::Duracao:
            campo = "<Horas-Aula>";
            break;
        case CRegrasCarga::ECampo::Nenhum:
            break;
        }
    }
    if (campo) {
        ShowErrorBox(QStringLiteral("Valor impossivel. "), QString::fromUtf8(campo));
        return false;
    }
    return true;
}

// Opens no transaction of its own; it runs within the one of the method that writes the assignment
// row.
void OrvoCursorDiscTurma::GravaDuracoes(const TEpoca* epoca, const QString& sigla, LessonType tipo,
                                        int divisao, int numAulas, double horas) {
    const QVariantList chave = Chave(epoca->GetNumEpoca(), m_pTurma->GetNome(), sigla, tipo, divisao);
    m_pTabHora->ExecutaSQL(
        QStringLiteral("DELETE FROM DuracaoAulas WHERE %1NumDivisao=?").arg(QLatin1String(OndeAtribuicao)),
        chave);
    if (m_pTabHora->TemLinhas(QStringLiteral("SELECT NumAula FROM DuracaoAulas WHERE %1NumDivisao=?")
                                  .arg(QLatin1String(OndeAtribuicao)),
                              chave))
        return;
    // Lessons are numbered from 1 in the order of the vector: three durations give NumAula 1, 2
    // and 3.
    const std::vector<unsigned> duracoes = Duracoes(numAulas, horas, epoca->GetTempos_Hora());
    for (size_t i = 0; i < duracoes.size(); ++i)
        m_pTabHora->ExecutaSQL(
            QStringLiteral("INSERT INTO DuracaoAulas (NumEpoca, NumAula, Turma, Disciplina, "
                           "TipoAula, NumDivisao, DuracaoAula) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {epoca->GetNumEpoca(), static_cast<int>(i + 1), m_pTurma->GetNome(), sigla, tipo.GetSigla(),
             divisao, static_cast<int>(duracoes[i])});
}

void OrvoCursorDiscTurma::InsereLinhas(const QString& sigla, LessonType tipo, int divisao, int numAulas,
                                       double horas, int alunos, const SalaHorario* sala, const TEpoca* epoca,
                                       bool opcao, const QString& nomeTurno) {
    // HorasDadas is the literal 0 in the text, so the bound values go straight from the hours to
    // the number of lessons. A value added to the list must keep that gap in mind. Without a room
    // the preferred room is an empty name.
    m_pTabHora->ExecutaSQL(
        QStringLiteral(
            "INSERT INTO AtribuicaoDisciplinas (NumEpoca, Turma, Disciplina, TipoAula, NumDivisao, "
            "HorasMax, HorasDadas, NumAulas, AlunosDivisao, Opcao, NomeTurno, SalaPreferencial) VALUES "
            "(?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)"),
        {epoca->GetNumEpoca(), m_pTurma->GetNome(), sigla, tipo.GetSigla(), divisao, horas, numAulas, alunos,
         opcao ? 1 : 0, nomeTurno, sala ? sala->GetNome() : QString()});
    GravaDuracoes(epoca, sigla, tipo, divisao, numAulas, horas);
}

// The memory half of InsereLinhas, run after the commit. It needs a current term and a class,
// which the callers check before they open the transaction.
void OrvoCursorDiscTurma::CriaDiscAtrib(Disciplina* disciplina, LessonType tipo, int divisao, int numAulas,
                                        double horas, int alunos, SalaHorario* sala, bool opcao,
                                        const QString& nomeTurno) {
    const TEpoca* epoca = m_pTabHora->GetCurrentEpoca();
    // GetNumDiscs is read before the assignment joins the class, so the first one gets 0 and the
    // next one 1.
    auto* disc = new DiscAtrib(m_pTabHora->GetSolucao(), disciplina, sala, tipo, divisao, numAulas, horas,
                               alunos, m_pTurma->GetNumDiscs(), epoca->GetNumero_Dias(),
                               epoca->GetNumero_Horas(), m_pTurma, opcao, nomeTurno, 0);
    for (unsigned d : Duracoes(numAulas, horas, epoca->GetTempos_Hora()))
        disc->AddDuracao(d);
    m_pTurma->AddDiscAtrib(disc);
    m_pTabHora->CarregaLinhasDisciplina(disc);
    ++m_nCount;
    // The first assignment of an empty class becomes the current one; otherwise the cursor stays
    // where it was.
    if (m_nPosicao < 0) {
        m_nPosicao = 0;
        m_nIndice = 0;
    }
}

QString OrvoCursorDiscTurma::NomeTurnoMantido(const DiscAtrib* disc, int divisao) {
    // The form has no field for the name: a replaced assignment keeps the one its division has.
    // A name that only repeats the old division's number follows a new number, and the whole
    // class has none.
    const QString nome = disc->GetNomeTurno();
    // Division 2 named "2" that becomes 3 loses the name; named "A" it keeps it, unless it becomes
    // 0. With the division unchanged, "2" stays "2".
    if (divisao != disc->GetNumDivisao() && (divisao == 0 || nome == QString::number(disc->GetNumDivisao())))
        return QString();
    return nome;
}

// Adds the class's director row only if the term has none, so calling it again changes nothing.
// Altera relies on this, since its deletion removes the row only when the assignment was the
// class's last.
void OrvoCursorDiscTurma::InsereDirector() {
    const int numEpoca = m_pTabHora->GetCurrentEpoca()->GetNumEpoca();
    if (!m_pTabHora->TemLinhas(QStringLiteral("SELECT Turma FROM DirectorTurma WHERE NumEpoca=? AND Turma=?"),
                               {numEpoca, m_pTurma->GetNome()}))
        m_pTabHora->ExecutaSQL(QStringLiteral("INSERT INTO DirectorTurma (NumEpoca, Turma) VALUES (?, ?)"),
                               {numEpoca, m_pTurma->GetNome()});
}

// With the flag the row is written again with teacher number 0, the value that Grava of the
// teacher cursor also writes for a class left without a director.
void OrvoCursorDiscTurma::LimpaDirector(bool mantemLinhaVazia) {
    const int numEpoca = m_pTabHora->GetCurrentEpoca()->GetNumEpoca();
    m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM DirectorTurma WHERE NumEpoca=? AND Turma=?"),
                           {numEpoca, m_pTurma->GetNome()});
    if (mantemLinhaVazia)
        m_pTabHora->ExecutaSQL(
            QStringLiteral("INSERT INTO DirectorTurma (NumEpoca, Turma, NumDoc) VALUES (?, ?, 0)"),
            {numEpoca, m_pTurma->GetNome()});
}

// Checks the values and, once they pass, also writes the assignment. False means a refusal or a
// failed transaction.
bool OrvoCursorDiscTurma::ValidaInsere(const QString& sigla, int divisao, LessonType tipo, int numAulas,
                                       double horas, int alunos, const QString& siglaSala, bool opcao) {
    const TEpoca* epoca = m_pTabHora->GetCurrentEpoca();
    if (!m_pTurma || !epoca)
        return false;
    if (IsConsolidada()) {
        ShowErrorBox(QStringLiteral("Impossivel atribuir. "), QStringLiteral("Época consolidada"));
        return false;
    }
    if (!Verifica(sigla, divisao, tipo, numAulas, horas, alunos, nullptr, "Impossivel inserir: "))
        return false;
    SalaHorario* sala = m_pTabHora->GetSalaHorario(siglaSala);
    Disciplina* disciplina = m_pTabHora->GetDisciplina(sigla);
    return EmTransaccao([&] {
        InsereLinhas(sigla, tipo, divisao, numAulas, horas, alunos, sala, epoca, opcao, QString());
        // The count still has its old value here, because CriaDiscAtrib raises it only after the
        // commit: 0 means this is the class's first assignment, the one that brings the director
        // row.
        if (m_nCount == 0)
            InsereDirector();
        m_pTabHora->DepoisDoCommit([=, this] {
            CriaDiscAtrib(disciplina, tipo, divisao, numAulas, horas, alunos, sala, opcao, QString());
        });
        return true;
    });
}

// Two ways to change an assignment. If subject, type, division, hours and lessons are all the
// same, only students, room and option are updated and the object lives on. Any other change
// replaces the assignment, and its placed lessons, durations and teachers go with the old one.
// With no current record or no term it answers true and does nothing.
bool OrvoCursorDiscTurma::Altera(const QString& sigla, int divisao, LessonType tipo, int numAulas,
                                 double horas, int alunos, const QString& siglaSala, bool opcao) {
    DiscAtrib* disc = GetActual();
    const TEpoca* epoca = m_pTabHora->GetCurrentEpoca();
    if (!disc || !epoca)
        return true;
    if (IsConsolidada()) {
        ShowErrorBox(QStringLiteral("Impossivel atribuir. "), QStringLiteral("Época consolidada"));
        return false;
    }
    const int r = m_pTabHora->ValidaAlteraDiscTurma(disc, sigla, divisao, tipo, numAulas, horas, alunos);
    // A changed key is let through because the replacement below handles it; other results end the
    // change.
    if (r != VALIDACAO_OK && r != VALIDACAO_CHAVE_MODIFICADA)
        return false;
    SalaHorario* sala = m_pTabHora->GetSalaHorario(siglaSala);
    if (sigla == disc->GetSiglaDisciplina() && tipo == disc->GetTipoAula() &&
        divisao == disc->GetNumDivisao() && horas == disc->GetHorasMax() && numAulas == disc->GetNumAulas()) {
        // Only this division's row: memory changes only this division too.
        return EmTransaccao([&] {
            // Only the columns the user changed: what another program saved in the others stays.
            const auto colunas = [](int alunosDados, const SalaHorario* salaDada, bool opcaoDada) {
                return ColunasValores{
                    {QStringLiteral("AlunosDivisao"), alunosDados},
                    {QStringLiteral("SalaPreferencial"), salaDada ? salaDada->GetNome() : QString()},
                    {QStringLiteral("Opcao"), opcaoDada ? 1 : 0}};
            };
            // The old values come from memory and the new ones from the arguments, both built by
            // the same lambda so that the columns line up. Going from 24 to 26 students with the
            // same room and option leaves AlunosDivisao as the one column that differs.
            ActualizaColunasAlteradas(
                m_pTabHora->GetDatabase(), QStringLiteral("AtribuicaoDisciplinas"),
                {{QStringLiteral("NumEpoca"), epoca->GetNumEpoca()},
                 {QStringLiteral("Turma"), m_pTurma->GetNome()},
                 {QStringLiteral("Disciplina"), sigla},
                 {QStringLiteral("TipoAula"), tipo.GetSigla()},
                 {QStringLiteral("NumDivisao"), divisao}},
                colunas(disc->GetAlunos(), disc->GetSalaPreferencial(), disc->IsOpcao()),
                colunas(alunos, sala, opcao));
            // The division itself, as its row (the class's SetDiscDadosNum would reach the lower
            // divisions too).
            m_pTabHora->DepoisDoCommit([=] {
                disc->SetSalaPreferencial(sala);
                disc->SetOpcao(opcao);
                disc->SetAlunos(alunos);
            });
            return true;
        });
    }
    // The user's No to the question refuses the change as a check does.
    if (!Verifica(sigla, divisao, tipo, numAulas, horas, alunos, disc, "Impossivel alterar: ") ||
        !PodeLibertar(disc, CJanelasDetentoras::Alterar) || !m_pTabHora->ConfirmaApagaDiscTurma(disc))
        return false;
    Disciplina* disciplina = m_pTabHora->GetDisciplina(sigla);
    // Taken before the transaction, because the old assignment leaves the class once the commit is
    // done.
    const QString nomeTurno = NomeTurnoMantido(disc, divisao);
    if (!EmTransaccao([&] {
            // The deletion comes first. A change of hours alone keeps the same key, and the new
            // row would otherwise meet the old one. Both share this transaction, so a failed
            // insertion does not leave the class without the assignment.
            if (!ApagaDependentesEm(disc))
                return false;
            InsereLinhas(sigla, tipo, divisao, numAulas, horas, alunos, sala, epoca, opcao, nomeTurno);
            InsereDirector();
            m_pTabHora->DepoisDoCommit([=, this] {
                CriaDiscAtrib(disciplina, tipo, divisao, numAulas, horas, alunos, sala, opcao, nomeTurno);
            });
            return true;
        }))
        return false;
    // The old record is gone, so the cursor is set on the last assignment instead of staying at a
    // stale place.
    MoveLast();
    return true;
}

void OrvoCursorDiscTurma::Apaga() {
    DiscAtrib* disc = GetActual();
    if (!disc)
        return;
    if (IsConsolidada()) {
        ShowErrorBox(QStringLiteral("Impossivel apagar. "), QStringLiteral("Época consolidada."));
        return;
    }
    if (!PodeLibertar(disc, CJanelasDetentoras::Apagar) || !m_pTabHora->ConfirmaApagaDiscTurma(disc))
        return;
    ApagaDependentes(disc);
}

// The deletion in a transaction of its own, with no check of the term's state and no question.
// Altera calls ApagaDependentesEm directly instead, to keep deletion and insertion together.
bool OrvoCursorDiscTurma::ApagaDependentes(DiscAtrib* disc) {
    return disc && EmTransaccao([&] { return ApagaDependentesEm(disc); });
}

// Must run inside an open transaction. The rows go now; the objects and the cursor's fields wait
// for the commit.
bool OrvoCursorDiscTurma::ApagaDependentesEm(DiscAtrib* disc) {
    const TEpoca* epoca = m_pTabHora->GetCurrentEpoca();
    if (!epoca)
        return false;
    const QVariantList chave = Chave(epoca->GetNumEpoca(), m_pTurma->GetNome(), disc->GetSiglaDisciplina(),
                                     disc->GetTipoAula(), disc->GetNumDivisao());
    const QString onde = QLatin1String(OndeAtribuicao);
    m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM AtribuicaoDisciplinas WHERE %1NumDivisao=?").arg(onde),
                           chave);
    m_pTabHora->ExecutaSQL(
        QStringLiteral("DELETE FROM AgrupamentoDisciplinas WHERE %1NumDivisao=?").arg(onde), chave);
    m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM EspacamentoDisciplinasEx WHERE %1Turno=?").arg(onde),
                           chave);
    m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM Aulas WHERE %1NumTurno=?").arg(onde), chave);
    for (const char* tabela : {"DuracaoAulas", "ProibicaoDisciplinas", "LegendaDisciplinas"})
        m_pTabHora->ExecutaSQL(
            QStringLiteral("DELETE FROM %1 WHERE %2NumDivisao=?").arg(QLatin1String(tabela), onde), chave);
    // A second cursor takes the teachers out one by one, because a teacher left with nothing to
    // teach also loses his support lessons, notes and prohibitions. Its callbacks hold no pointer
    // to it, so it may end with this function.
    OrvoCursorDiscDoc docentes(m_pTabHora, m_pTurma);
    // A copy, so that taking a teacher off the assignment cannot disturb the loop.
    const std::vector<ProfessorHorario*> professores = disc->GetProfessores();
    for (ProfessorHorario* p : professores)
        if (!docentes.ApagaDocente(p, disc, true))
            return false;
    // Read while the assignment still belongs to the class, so 1 means that none will remain. The
    // director then goes too, here in the table and below in memory, where the secretaries,
    // meeting room and order are kept.
    const bool ultima = m_pTurma->GetNumDiscs() <= 1;
    if (ultima)
        LimpaDirector(false);
    TabHora* tab = m_pTabHora;
    TurmaHorario* turma = m_pTurma;
    // Uses the cursor's own fields, so the cursor must still exist at the commit. The assignment
    // is dropped from the class last, after its lessons and modules have been dealt with through
    // it.
    m_pTabHora->DepoisDoCommit([this, tab, turma, disc, ultima] {
        tab->ApagaAulasDiscTurma(disc);
        if (ultima)
            turma->SetDirector(nullptr, turma->GetSecretario1(), turma->GetSecretario2(),
                               turma->GetSalaReuniao(), turma->GetOrdem());
        // The solution's module lists share the modules (movable, placed, unplaced): they are
        // dropped together and the solution is rebuilt before the optimiser uses it again.
        if (CSolucaoHorario* solucao = tab->GetSolucao(); solucao && disc->GetNumModulos() > 0) {
            solucao->DeleteModulos();
            solucao->SetBuilt(false);
        }
        turma->RemoveDiscAtrib(disc, true);
        --m_nCount;
        // Deleting at position 2 of 3 leaves a count of 2, and both fields become 1. Deleting the
        // only assignment makes both -1, which is the state of no current record.
        if (m_nPosicao >= m_nCount) {
            m_nPosicao = m_nCount - 1;
            m_nIndice = m_nPosicao;
        }
    });
    return true;
}
