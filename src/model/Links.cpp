/*
 * Reads assignments, class and teacher timetables and solutions through pointers that may be null.
 * The functions test the pointer, then forward to the object's own method or give a neutral
 * result: false, 0, an empty string, null or no action. Comparisons are false when either side is
 * null, even when both are, so two lessons without an assignment do not count as the same.
 * Hora::HasAulaDiscSala relies on that.
 */
#include "model/Links.h"

#include "model/DiscAtrib.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/ArmazemModelo.h"
#include "model/solucao/SolucaoHorario.h"

namespace links {

bool IsMesmaDisc(const DiscAtrib* a, const DiscAtrib* b) {
    return a && b && a->IsMesmaDisc(b);
}
bool IsMenorDisc(const DiscAtrib* a, const DiscAtrib* b) {
    // A null ranks neither before nor after anything, so a list sorted with this must hold no
    // nulls.
    return a && b && a->IsMenorDisc(b);
}
QString GetDescricao(const DiscAtrib* disc) {
    return disc ? disc->GetDescricao() : QString();
}
QString GetNomeDisc(const DiscAtrib* disc) {
    return disc ? disc->GetNome() : QString();
}
int GetCorIndex(const DiscAtrib* disc) {
    return disc ? disc->GetCor() : 0;
}
TurmaHorario* GetTurmaDisc(const DiscAtrib* disc) {
    return disc ? disc->GetTurma() : nullptr;
}
TEpoca* GetEpocaDisc(const DiscAtrib* disc) {
    return disc ? disc->GetEpoca() : nullptr;
}
const std::vector<ProfessorHorario*>& GetProfessores(const DiscAtrib* disc,
                                                     std::vector<ProfessorHorario*>& buffer) {
    // With an assignment the result is the list it gives and the buffer is left as it was, so read
    // the returned reference and not the buffer. The buffer gives the null case something to refer
    // to that outlives the call.
    if (disc)
        return disc->GetProfessores();
    buffer.clear();
    return buffer;
}
QString GetSiglaDisciplina(const DiscAtrib* disc) {
    return disc ? disc->GetSiglaDisciplina() : QString();
}
QString GetSiglaTipoAula(const DiscAtrib* disc) {
    return disc ? disc->GetTipoAula().GetSigla() : QString();
}
int GetNumDivisao(const DiscAtrib* disc) {
    return disc ? disc->GetNumDivisao() : 0;
}
void ClearSalaDisc(DiscAtrib* disc, int dia, int hora, SalaHorario* sala) {
    if (disc)
        disc->ClearSala(dia, hora, sala);
}

bool IsMesmaTurma(const TurmaHorario* a, const TurmaHorario* b) {
    return a && b && a->IsMesmaTurma(b);
}
QString GetNomeTurma(const TurmaHorario* turma) {
    return turma ? turma->GetNome() : QString();
}
const GrelhaSemanal* GetGrelhaTurma(const TurmaHorario* turma) {
    return turma ? turma->GetGrelha() : nullptr;
}
void ClearSalaHora(TurmaHorario* turma, int dia, int hora, SalaHorario* sala) {
    if (turma)
        turma->ClearSalaHora(dia, hora, sala);
}
// A null class gives false and leaves the list untouched, the same answer as a class with no fixed
// module there.
bool GetModulosSala(const TurmaHorario* turma, std::vector<Modulo*>& modulos, int dia, int hora, int duracao,
                    const SalaHorario* sala) {
    // The class answers false when one of its fixed modules holds the room there.
    return turma && !turma->GetModulosSala(modulos, sala, dia, hora, duracao);
}

bool IsMesmoProfessor(const ProfessorHorario* a, const ProfessorHorario* b) {
    return a && b && a->IsMesmoProfessor(b);
}
bool IsLessProfessor(const ProfessorHorario* a, const ProfessorHorario* b) {
    return a && b && a->IsLess(b);
}
QString GetCodigoProfessor(const ProfessorHorario* prof) {
    // Both the timetable and the teacher record behind it may be null; without the record the code
    // is empty, while GetNomeProfessor still asks the timetable.
    return (prof && prof->GetProfessor()) ? prof->GetProfessor()->GetCodigo() : QString();
}
QString GetNomeProfessor(const ProfessorHorario* prof) {
    return prof ? prof->GetNome() : QString();
}

TEpoca* GetEpocaCorrente(const CSolucaoHorario* solucao) {
    return (solucao && solucao->GetArmazem()) ? solucao->GetArmazem()->GetEpoca() : nullptr;
}
TEpoca* GetEpocaSolucao(const CSolucaoHorario* solucao) {
    return solucao ? solucao->GetEpoca() : nullptr;
}

} // namespace links
