#include "model/Links.h"

#include "optim/model/SolucaoHorario.h"
#include "store/TabHora.h"

// Provisional answers until the assignment, class and teacher timetables and the solution are
// in the library: identity by object, no names, no term.
namespace links {

bool IsMesmaDisc(const DiscAtrib* a, const DiscAtrib* b) {
    return a && b && a == b;
}
bool IsMenorDisc(const DiscAtrib* a, const DiscAtrib* b) {
    return a && b && a < b;
}
QString GetDescricao(const DiscAtrib*) {
    return QString();
}
QString GetNomeDisc(const DiscAtrib*) {
    return QString();
}
int GetCorIndex(const DiscAtrib*) {
    return 0;
}
TurmaHorario* GetTurmaDisc(const DiscAtrib*) {
    return nullptr;
}
TEpoca* GetEpocaDisc(const DiscAtrib*) {
    return nullptr;
}
const std::vector<ProfessorHorario*>& GetProfessores(const DiscAtrib*,
                                                     std::vector<ProfessorHorario*>& buffer) {
    buffer.clear();
    return buffer;
}
QString GetSiglaDisciplina(const DiscAtrib*) {
    return QString();
}
QString GetSiglaTipoAula(const DiscAtrib*) {
    return QString();
}
int GetNumDivisao(const DiscAtrib*) {
    return 0;
}
void ClearSalaDisc(DiscAtrib*, int, int, SalaHorario*) {}

bool IsMesmaTurma(const TurmaHorario* a, const TurmaHorario* b) {
    return a && b && a == b;
}
QString GetNomeTurma(const TurmaHorario*) {
    return QString();
}
const GrelhaSemanal* GetGrelhaTurma(const TurmaHorario*) {
    return nullptr;
}
void ClearSalaHora(TurmaHorario*, int, int, SalaHorario*) {}
bool GetModulosSala(const TurmaHorario*, std::vector<Modulo*>&, int, int, int, const SalaHorario*) {
    return false;
}

bool IsMesmoProfessor(const ProfessorHorario* a, const ProfessorHorario* b) {
    return a && b && a == b;
}
bool IsLessProfessor(const ProfessorHorario* a, const ProfessorHorario* b) {
    return a < b;
}
QString GetCodigoProfessor(const ProfessorHorario*) {
    return QString();
}
QString GetNomeProfessor(const ProfessorHorario*) {
    return QString();
}

TEpoca* GetEpocaCorrente(const CSolucaoHorario*) {
    return nullptr;
}
TEpoca* GetEpocaSolucao(const CSolucaoHorario*) {
    return nullptr;
}

} // namespace links
