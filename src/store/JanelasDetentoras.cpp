/*
 * Answers whether a command may free, rename or replace something that an open window still holds.
 * Each registration puts its own address in m_Registos and takes it off again when it goes.
 * Questions by kind of record go through Valida, which looks only at which windows are open.
 * Questions about a timetable go through Detentor, which asks the windows' callbacks afresh each
 * time, so what a window holds is not cached here. The Valida methods end a refusal in Recusa,
 * which shows one box and gives the error code.
 */
#include "store/JanelasDetentoras.h"

#include "model/DiscAtrib.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "platform/MessageHandler.h"
#include "store/CodigoValidacao.h"

#include <algorithm>

namespace {

using R = ReferenciasRegistos;

// The reason a window gives for what it holds.
QString Motivo(CJanelasDetentoras::Janela janela) {
    switch (janela) {
    case CJanelasDetentoras::Atribuicao:
        return QStringLiteral("Atribuição aberta.");
    case CJanelasDetentoras::PlanoReunioes:
        return QStringLiteral("Plano de reuniões aberto.");
    case CJanelasDetentoras::Horario:
        break;
    }
    return QStringLiteral("Horário aberto numa janela.");
}

// Apagar leaves the switch by break and shares the last return with a value outside the enum, so
// each path gives a text.
QString Impossivel(CJanelasDetentoras::Operacao operacao) {
    switch (operacao) {
    case CJanelasDetentoras::Copiar:
        return QStringLiteral("Impossivel Copiar. ");
    case CJanelasDetentoras::Alterar:
        return QStringLiteral("Impossivel Alterar. ");
    case CJanelasDetentoras::Anular:
        return QStringLiteral("Impossivel Anular. ");
    case CJanelasDetentoras::Apagar:
        break;
    }
    return QStringLiteral("Impossivel Apagar. ");
}

// Showing the box and returning the code are one step, so a check can return this result directly
// and does not refuse without a message.
int Recusa(const QString& operacao, CJanelasDetentoras::Janela janela) {
    ShowErrorBox(operacao, Motivo(janela), QString());
    return VALIDACAO_ERRO;
}

// Whether the window holds records of the kind against a delete (apagar) or a rename. The
// document's timetables point at every kind of reference record; a rename only changes the
// record they share. A plan names its rooms by sigla and writes them back when it is saved. A
// timetable window holds timetables, not records: the timetable rule answers for it.
bool Detem(CJanelasDetentoras::Janela janela, R::Tipo tipo, bool apagar) {
    switch (janela) {
    case CJanelasDetentoras::Atribuicao:
        return apagar && tipo != R::Epoca;
    case CJanelasDetentoras::PlanoReunioes:
        // apagar is not looked at here: a plan finds its rooms by sigla, so a rename would lose
        // them as a delete would.
        return tipo == R::Sala;
    case CJanelasDetentoras::Horario:
        break;
    }
    return false;
}

} // namespace

// The list keeps this object's address, so a registration must stay where it was built. detem may
// be empty; Detentor then passes over the window.
CJanelasDetentoras::Registo::Registo(CJanelasDetentoras& janelas, Janela janela, DetemHorario detem)
    : m_pJanelas(&janelas), m_Janela(janela), m_Detem(std::move(detem)) {
    m_pJanelas->m_Registos.push_back(this);
}

CJanelasDetentoras::Registo::~Registo() {
    if (!m_pJanelas)
        return;
    auto& registos = m_pJanelas->m_Registos;
    registos.erase(std::remove(registos.begin(), registos.end(), this), registos.end());
}

// The registrations belong to their windows and are not freed here; a null m_pJanelas tells their
// destructors that there is no list left to leave.
CJanelasDetentoras::~CJanelasDetentoras() {
    for (Registo* r : m_Registos)
        r->m_pJanelas = nullptr;
}

bool CJanelasDetentoras::IsAberta(Janela janela) const {
    return std::any_of(m_Registos.begin(), m_Registos.end(),
                       [janela](const Registo* r) { return r->m_Janela == janela; });
}

int CJanelasDetentoras::ValidaApaga(ReferenciasRegistos::Tipo tipo) const {
    return Valida(tipo, true);
}

int CJanelasDetentoras::ValidaRenomeia(ReferenciasRegistos::Tipo tipo) const {
    return Valida(tipo, false);
}

// The first window that holds the kind gives the reason. With both open, deleting a room says
// "Atribuição aberta."; renaming it passes the assignment document and is refused by the plan.
// Horario is not asked, as Detem answers false for it.
int CJanelasDetentoras::Valida(ReferenciasRegistos::Tipo tipo, bool apagar) const {
    for (const Janela janela : {Atribuicao, PlanoReunioes})
        if (IsAberta(janela) && Detem(janela, tipo, apagar))
            return Recusa(apagar ? Impossivel(Apagar) : QStringLiteral("Impossivel Gravar. "), janela);
    return VALIDACAO_OK;
}

// A null pedinte skips no registration, so each window with a callback is asked, in order of
// registration.
const CJanelasDetentoras::Registo* CJanelasDetentoras::Detentor(const TemHorario* horario,
                                                                const Registo* pedinte) const {
    if (!horario)
        return nullptr;
    for (const Registo* r : m_Registos)
        if (r != pedinte && r->m_Detem && r->m_Detem(horario))
            return r;
    return nullptr;
}

// Stops at the first timetable held, so the user sees one box however many are held. An empty list
// passes, and null entries count as free.
int CJanelasDetentoras::ValidaLiberta(const std::vector<const TemHorario*>& horarios, const Registo* pedinte,
                                      Operacao operacao) const {
    for (const TemHorario* horario : horarios)
        if (const Registo* r = Detentor(horario, pedinte))
            return Recusa(Impossivel(operacao), r->m_Janela);
    return VALIDACAO_OK;
}

bool CJanelasDetentoras::IsDetido(const TemHorario* horario, const Registo* pedinte) const {
    return Detentor(horario, pedinte) != nullptr;
}

int CJanelasDetentoras::ValidaNovoProfessor(int numero) const {
    for (const Registo* r : m_Registos)
        if (r->m_Retidos && r->m_Retidos(numero))
            return Recusa(QStringLiteral("Impossivel Gravar. "), r->m_Janela);
    return VALIDACAO_OK;
}

// Without the null test, an assignment with no class would match a null turma. The class is cast
// to TemHorario so that both sides compare as the same base pointer.
bool CJanelasDetentoras::IsDaTurma(const TemHorario* horario, const TemHorario* turma) {
    if (!horario || !turma)
        return false;
    const auto* disc = dynamic_cast<const DiscAtrib*>(horario);
    return horario == turma || (disc && static_cast<const TemHorario*>(disc->GetTurma()) == turma);
}

// Each window appends to the same list, in order of registration. Nothing takes out repeats or
// nulls, so callers test each pointer, as GetTurmaHorario does.
std::vector<TurmaHorario*> CJanelasDetentoras::GetTurmasForaDaSolucao() const {
    std::vector<TurmaHorario*> turmas;
    for (const Registo* r : m_Registos)
        if (r->m_Turmas)
            r->m_Turmas(turmas);
    return turmas;
}

std::vector<ProfessorHorario*> CJanelasDetentoras::GetProfessoresForaDaSolucao() const {
    std::vector<ProfessorHorario*> professores;
    for (const Registo* r : m_Registos)
        if (r->m_Professores)
            r->m_Professores(professores);
    return professores;
}

TurmaHorario* CJanelasDetentoras::GetTurmaHorario(const QString& sigla) const {
    for (TurmaHorario* turma : GetTurmasForaDaSolucao())
        if (turma && turma->GetNome() == sigla)
            return turma;
    return nullptr;
}

// The list is built anew for each look-up, and the first match in order of registration is given.
ProfessorHorario* CJanelasDetentoras::GetProfessorHorario(int numero) const {
    for (ProfessorHorario* professor : GetProfessoresForaDaSolucao())
        if (professor && professor->GetNumero() == numero)
            return professor;
    return nullptr;
}
