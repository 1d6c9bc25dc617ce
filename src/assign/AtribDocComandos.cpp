// The entry points of the assignment commands: each builds one command on the document and runs
// it as one write transaction.
#include "assign/AtribDoc.h"
#include "assign/AtribRegras.h"

#include "assign/CmdAlterarDiscAtribEx.h"
#include "assign/CmdAlterarDiscTurmasEx.h"
#include "assign/CmdApagarDiscAtribEx.h"
#include "assign/CmdApagarDiscTurmasEx.h"
#include "assign/CmdApagarDocenteEx.h"
#include "assign/CmdApagarTurmaEx.h"
#include "assign/CmdAtribuirDocenteDiscAtribEx.h"
#include "assign/CmdCopiarAtribuicaoEx.h"
#include "assign/CmdInserirDiscAtribEx.h"
#include "assign/CmdInserirDiscTurmasEx.h"
#include "assign/CmdInserirDocenteEx.h"
#include "assign/CmdInserirTurmaEx.h"
#include "assign/CmdRetirarDocenteDiscAtribEx.h"
#include "assign/CmdRetirarDocenteDiscTurmaEx.h"
#include "model/DiscTurmas.h"
#include "model/SalaHorario.h"
#include "platform/MessageHandler.h"

// Runs a command that changes values and then brings the buffer into line with them. The raw
// pointer is taken before the move because the command is queried afterwards, so Executa must keep
// the command alive whenever it returns true.
bool CAtribDoc::ExecutaAlteracao(std::unique_ptr<COrvoCommandEx> comando, const SValores& valores) {
    const COrvoCommandEx* feito = comando.get();
    if (!Executa(std::move(comando), ERegra::AcrescentaPrimeiro, CJanelasDetentoras::Alterar))
        return false;
    // Executa can succeed with a command that is not done. The buffer is then left alone, yet the
    // caller still gets true.
    if (feito->IsDone())
        ActualizaBuffer(valores);
    return true;
}

// The same values go to the command and to the buffer, so the two cannot drift apart.
bool CAtribDoc::AlterarDiscAtrib(const QString& descricao, const QString& turma, const SValores& v) {
    return ExecutaAlteracao(std::make_unique<CCmdAlterarDiscAtribEx>(this, descricao, turma, v), v);
}

bool CAtribDoc::AlterarDiscTurmas(const QString& descricao, const SValores& v) {
    return ExecutaAlteracao(std::make_unique<CCmdAlterarDiscTurmasEx>(this, descricao, v), v);
}

bool CAtribDoc::ApagarDiscAtrib(const QString& descricao, const QString& turma) {
    // Dropped before anything else, even if the class turns out not to exist, so that the pointer
    // cannot be left on an assignment the command removes.
    m_pDiscAtribActual = nullptr;
    if (!FindTurmaHorario(turma))
        return false;
    return Executa(std::make_unique<CCmdApagarDiscAtribEx>(this, descricao, turma),
                   ERegra::AcrescentaPrimeiro);
}

// Passes Copiar as the third argument, where most commands here rely on its default and the two
// changing ones pass Alterar.
bool CAtribDoc::CopiarAtribuicao(const QString& origem, const QString& alvo, const OpcoesCopia& opcoes) {
    return Executa(std::make_unique<CCmdCopiarAtribuicaoEx>(this, origem, alvo, opcoes),
                   ERegra::AcrescentaPrimeiro, CJanelasDetentoras::Copiar);
}

bool CAtribDoc::ApagarDiscTurmas(const QString& descricao) {
    return Executa(std::make_unique<CCmdApagarDiscTurmasEx>(this, descricao), ERegra::GuardaSeFeito);
}

// Like its neighbours, it gives the command a key and not a pointer. Objects may be replaced by
// new ones when a step is refused, and a number or name can still be looked up then.
bool CAtribDoc::ApagarDocente(int numero) {
    return Executa(std::make_unique<CCmdApagarDocenteEx>(this, numero), ERegra::GuardaSeFeito);
}

bool CAtribDoc::ApagarTurma(const QString& sigla) {
    return Executa(std::make_unique<CCmdApagarTurmaEx>(this, sigla), ERegra::GuardaSeFeito);
}

bool CAtribDoc::AtribuirDocenteDiscAtrib(int numero, const QString& descricao, const QString& turma) {
    return Executa(std::make_unique<CCmdAtribuirDocenteDiscAtribEx>(this, numero, descricao, turma),
                   ERegra::GuardaSeFeito);
}

bool CAtribDoc::InserirDiscAtrib(const QString& turma, const QString& disciplina, LessonType tipo,
                                 const SValores& v) {
    // The class has that assignment already: a second one needs a division of another name.
    const QString rotulo = RotuloAtribuicao(disciplina, v.nomeTurno, tipo);
    // The search goes by label, which combines subject, division name and lesson type. If the
    // class has the subject with division T1, a second T1 of the same type is refused before any
    // command is built, while T2 goes through.
    if (FindDiscAtrib(rotulo, turma)) {
        ShowErrorBox(QStringLiteral("A disciplina %1 já está atribuída à turma %2.").arg(rotulo, turma),
                     QStringLiteral("Para a atribuir de novo à turma, indique um <Turno> com outro nome."));
        return false;
    }
    return Executa(std::make_unique<CCmdInserirDiscAtribEx>(this, disciplina, turma, tipo, v.nomeTurno,
                                                            v.numAulas, v.horas, v.alunos, v.opcao, v.sala),
                   ERegra::GuardaSeFeito);
}

// Gives a class the assignment that a DiscTurmas describes, inserting the class first if the
// document lacks it. An unknown description, or a class that already has the assignment, returns
// false without a message.
bool CAtribDoc::InserirTurmaDiscTurmas(const QString& turma, const QString& descricao) {
    const DiscTurmas* discTurmas = FindDiscTurmas(descricao);
    if (!discTurmas || FindDiscAtrib(descricao, turma))
        return false;
    // Taken first: a refused step may give memory back in new objects.
    const QString disciplina = discTurmas->GetSiglaDisciplina();
    const LessonType tipo = discTurmas->GetTipoAula();
    const QString nomeTurno = discTurmas->GetNomeTurno();
    const int numAulas = discTurmas->GetNumAulas();
    const double horas = discTurmas->GetHorasMax();
    const int alunos = discTurmas->GetAlunos();
    const bool opcao = discTurmas->IsOpcao();
    const SalaHorario* sala = discTurmas->GetSalaPreferencial();
    // The command takes the room by name, and an empty name stands for no preferred room.
    const QString siglaSala = sala ? sala->GetNome() : QString();
    // The class and its assignment are written in one operation.
    bool inserida = false;
    // UmaOperacao joins both commands, which would otherwise be two separate operations. The
    // lambda returns nothing, so the outcome of the insertion comes out through inserida.
    const bool feita = UmaOperacao([&] {
        // The result of inserting the class is not looked at here; the assignment's own command
        // decides the outcome.
        if (!FindTurmaHorario(turma))
            Executa(std::make_unique<CCmdInserirTurmaEx>(this, turma), ERegra::GuardaSeFeito);
        inserida =
            Executa(std::make_unique<CCmdInserirDiscAtribEx>(this, disciplina, turma, tipo, nomeTurno,
                                                             numAulas, horas, alunos, opcao, siglaSala),
                    ERegra::GuardaSeFeito);
    });
    // Both are needed: inserida tells whether the assignment went in, feita whether the operation
    // as a whole did.
    return feita && inserida;
}

// Takes no class, unlike InserirDiscAtrib, and makes no check for an existing label before running
// the command.
bool CAtribDoc::InserirDiscTurmas(const QString& disciplina, LessonType tipo, const SValores& v) {
    return Executa(std::make_unique<CCmdInserirDiscTurmasEx>(this, disciplina, tipo, v.nomeTurno, v.numAulas,
                                                             v.horas, v.alunos, v.opcao, v.sala),
                   ERegra::GuardaSeFeito);
}

bool CAtribDoc::InserirDocente(int numero) {
    return Executa(std::make_unique<CCmdInserirDocenteEx>(this, numero), ERegra::GuardaSeFeito);
}

// Uses the same command as InserirTurmaDiscTurmas, but here it runs as an operation of its own.
bool CAtribDoc::InserirTurma(const QString& sigla) {
    return Executa(std::make_unique<CCmdInserirTurmaEx>(this, sigla), ERegra::GuardaSeFeito);
}

bool CAtribDoc::RetirarDocenteDiscAtrib(int numero, const QString& descricao, const QString& turma) {
    return Executa(std::make_unique<CCmdRetirarDocenteDiscAtribEx>(this, numero, descricao, turma),
                   ERegra::GuardaSeFeito);
}

// The command receives only the teacher and the description, whereas RetirarDocenteDiscAtrib also
// names the one class concerned.
bool CAtribDoc::RetirarDocenteDiscTurma(int numero, const QString& descricao) {
    return Executa(std::make_unique<CCmdRetirarDocenteDiscTurmaEx>(this, numero, descricao),
                   ERegra::GuardaSeFeito);
}
